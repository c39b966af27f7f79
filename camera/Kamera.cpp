/*
 * Turns each frame's mouse or touch input into press, drag, tap and pinch events, and moves or
 * zooms a camera to match. perFrame picks one input path; both paths feed OnClick, OnSwipe and
 * OnPinch, which raise their event before touching the camera. isTouching_ carries a gesture from
 * frame to frame, and cameraControlEnabled, cleared by CancelCamera, comes back when the gesture
 * ends. afterFrame then pulls the view back inside the bounds, so panning and zooming need not
 * know about them.
 */
#include "Kamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"

namespace roket {

namespace {

// Shorter movements are the jitter of a finger at rest, not a drag.
bool nonZero(Vec2 movement) { return movement.squaredLength() >= 1e-10f; }

// The lower limit is tested first, so a range turned inside out gives its lower limit.
float clampLowFirst(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace

Camera* Kamera::camera() const {
    SceneObject* o = cam.get();
    return o ? o->get<Camera>() : nullptr;
}

Camera* Kamera::cameraToMove() {
    if (Camera* c = camera()) return c;
    Camera* main = engine().mainCamera();
    // The found camera is kept in cam, so later calls, and CameraInBounds, which looks only there,
    // work on it too.
    if (main) cam = &main->object();
    return main;
}

double Kamera::gameClock() const { return engine().clock().time(); }

bool Kamera::IsPointerOverUIObject() const {
    // The pointer is the mouse, or on a touch screen the touch as the platform reports it.
    return engine().pointerOverInterface(engine().input().pointerPosition());
}

void Kamera::beforeFirstFrame() {
    // Decided once, before the first frame: a mouse attached later is not noticed here, and
    // Android and iOS take the touch path even with a mouse present.
    const DevicePlatform p = engine().platform();
    if (p == DevicePlatform::Android || p == DevicePlatform::IOS)
        canUseMouse = false;
    else
        canUseMouse = engine().input().mousePresent();
}

void Kamera::perFrame() {
    if (useMouse && canUseMouse)
        UpdateWithMouse();
    else
        UpdateWithTouch();
}

void Kamera::afterFrame() { CameraInBounds(); }

void Kamera::UpdateWithMouse() {
    const Input& input = engine().input();
    const Vec2 mouse = input.mousePosition();

    if (input.mouseButtonWentDown() && (ignoreUI || !IsPointerOverUIObject())) {
        // Start and last position are set together, so the held branch below sees zero movement on
        // the press frame and raises no swipe.
        touch0StartPosition = mouse;
        touch0LastPosition = mouse;
        touch0StartClock_ = gameClock();
        touch0StartTime = static_cast<float>(touch0StartClock_);
        isTouching_ = true;
        onStartTouch.raise(mouse);
    }
    if (input.mouseButtonHeld() && isTouching_) {
        const Vec2 movement = mouse - touch0LastPosition;
        touch0LastPosition = mouse;
        if (nonZero(movement)) OnSwipe(movement);
    }
    if (input.mouseButtonWentUp() && isTouching_) {
        // Both limits are inclusive: with the default 40 pixels, a press at (100, 100) released at
        // (124, 132) has moved exactly 40 and still counts as a tap.
        if (gameClock() - touch0StartClock_ <= maxDurationForTap &&
            (mouse - touch0StartPosition).length() <= maxDistanceForTap)
            OnClick(mouse);
        onEndTouch.raise(mouse);
        isTouching_ = false;
        cameraControlEnabled = true;
    }
    const float scroll = input.mouseScroll();
    // The wheel is a pinch from distance 1: at speed 2, scrolling up passes 2 and halves an
    // orthographic size of 5 to 2.5, scrolling down passes 0.5 and doubles it to 10.
    if (scroll != 0.0f) OnPinch(mouse, 1.0f, scroll > 0.0f ? mouseScrollSpeed : 1.0f / mouseScrollSpeed);
}

void Kamera::UpdateWithTouch() {
    const auto& touches = engine().input().touches();
    if (touches.size() == 2) {
        const Touch& a = touches[0];
        const Touch& b = touches[1];
        // The frame a finger lifts would otherwise read as a sudden pinch.
        if (a.phase == TouchPhase::Ended || b.phase == TouchPhase::Ended) return;
        // Set without onStartTouch, so the finger left after a pinch can carry on as a drag.
        isTouching_ = true;
        const float oldDistance = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).length();
        const float newDistance = (a.position - b.position).length();
        if (oldDistance == newDistance) return;
        OnPinch((a.position + b.position) * 0.5f, oldDistance, newDistance);
        return;
    }
    if (touches.size() == 1) {
        const Touch& t = touches[0];
        switch (t.phase) {
            case TouchPhase::Began:
                if (ignoreUI || !IsPointerOverUIObject()) {
                    touch0StartPosition = t.position;
                    touch0LastPosition = t.position;
                    touch0StartClock_ = gameClock();
                    touch0StartTime = static_cast<float>(touch0StartClock_);
                    isTouching_ = true;
                    onStartTouch.raise(t.position);
                }
                break;
            case TouchPhase::Moved:
                touch0LastPosition = t.position;
                if (nonZero(t.deltaPosition) && isTouching_) OnSwipe(t.deltaPosition);
                break;
            case TouchPhase::Ended:
                if (gameClock() - touch0StartClock_ <= maxDurationForTap &&
                    (t.position - touch0StartPosition).length() <= maxDistanceForTap && isTouching_)
                    OnClick(t.position);
                onEndTouch.raise(t.position);
                isTouching_ = false;
                cameraControlEnabled = true;
                break;
            // A cancelled touch makes no tap; the gesture stays open until a later frame without
            // touches closes it below.
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
        return;
    }
    // No finger, or more than a pinch uses: whatever was going on is over.
    if (isTouching_) {
        // There is no single touch to ask for a position here, so the last one seen is reported.
        onEndTouch.raise(touch0LastPosition);
        isTouching_ = false;
    }
    cameraControlEnabled = true;
}

void Kamera::OnClick(Vec2 position) {
    // The interface is tested again at release, so a press that began beside it and ended over it
    // is no tap.
    if (onTap.hasSubscribers() && (ignoreUI || !IsPointerOverUIObject())) onTap.raise(position);
}

void Kamera::OnSwipe(Vec2 deltaPosition) {
    // Raised first, so a subscriber that calls CancelCamera stops this very movement from reaching
    // the camera.
    onSwipe.raise(deltaPosition);
    if (!controlCamera || !cameraControlEnabled) return;
    Camera* c = cameraToMove();
    if (!c) return;
    const Vec2 screen = engine().screenSize();
    // For an orthographic camera this is the world distance the finger covered, so the content
    // under it follows it; a perspective camera at depth 0 sees one point and stays put.
    const Vec3 moved =
        c->screenToWorld(deltaPosition, 0.0f, screen) - c->screenToWorld({0.0f, 0.0f}, 0.0f, screen);
    SceneObject& o = c->object();
    o.setPosition(o.position() - moved);
}

void Kamera::OnPinch(Vec2 center, float oldDistance, float newDistance) {
    onPinch.raise(oldDistance, newDistance);
    if (!controlCamera || !cameraControlEnabled) return;
    Camera* c = cameraToMove();
    if (!c) return;
    // A pinch to nothing (or a wheel at speed 0) has no zoom to give; a negative wheel factor
    // does, and the size's floor of 0.1 takes it.
    if (newDistance == 0.0f || !std::isfinite(newDistance)) return;
    if (c->orthographic) {
        const Vec2 screen = engine().screenSize();
        const Vec3 before = c->screenToWorld(center, 0.0f, screen);
        c->orthographicSize = std::max(0.1f, c->orthographicSize * oldDistance / newDistance);
        const Vec3 after = c->screenToWorld(center, 0.0f, screen);
        SceneObject& o = c->object();
        // Zooming shifts the world point under the centre; this shift is taken back so the point
        // stays under the fingers. With the camera at x 0 and size 5 halved, a point at x 4 gives
        // way to x 2, so the camera moves by +2.
        o.setPosition(o.position() - (after - before));
    } else {
        c->fieldOfView = std::clamp(c->fieldOfView * oldDistance / newDistance, 0.1f, 179.9f);
    }
}

void Kamera::CameraInBounds() {
    if (!controlCamera || !useBounds) return;
    Camera* c = camera();
    if (!c || !c->orthographic) return;
    const Vec2 screen = engine().screenSize();
    const int w = static_cast<int>(screen.x);
    const int h = static_cast<int>(screen.y);
    // The width limit below divides by w, so an empty screen must leave here.
    if (w <= 0 || h <= 0) return;
    // The size is half the view's height, so it is capped by half the bounds' height, then by
    // their width. With bounds of 300 by 300 on an 800 by 450 screen the caps are 149.999 and
    // 84.374; the smaller wins.
    c->orthographicSize = std::min(c->orthographicSize, (boundMaxY - boundMinY) * 0.5f - 0.001f);
    c->orthographicSize =
        std::min(c->orthographicSize,
                 (boundMaxX - boundMinX) * static_cast<float>(h) / static_cast<float>(2 * w) - 0.001f);
    // Half the view's extent in world units, measured after the size is capped; the camera's
    // centre must stay this far from each edge.
    const Vec3 e =
        c->screenToWorld({static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f}, 0.0f, screen) -
        c->screenToWorld({0.0f, 0.0f}, 0.0f, screen);
    SceneObject& o = c->object();
    const Vec3 p = o.position();
    o.setPosition({clampLowFirst(p.x, boundMinX + e.x, boundMaxX - e.x),
                   clampLowFirst(p.y, boundMinY + e.y, boundMaxY - e.y), p.z});
}

const OperationTable* Kamera::operations() const {
    static const Operations<Kamera> ops{
        {"CancelCamera", &Kamera::CancelCamera},
    };
    return &ops;
}

}  // namespace roket

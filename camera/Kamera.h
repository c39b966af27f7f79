#pragma once
// A general touch and mouse camera controller: recognises presses, taps, drags and pinches (and
// the mouse wheel), raises an event for each, and unless told otherwise pans and zooms a camera
// with them, keeping an orthographic view inside a rectangle of the world.
//
// Screen positions are pixels from the lower-left corner, y up, as the input reports them.
#include <string_view>

#include "camera/GestureEvent.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Script.h"

namespace roket {

class Camera;

class Kamera : public Script {
public:
    const char* className() const override { return "Kamera"; }

    GestureEvent<Vec2> onStartTouch;     // screen position where a press or touch starts
    GestureEvent<Vec2> onEndTouch;       // screen position where it ends
    GestureEvent<Vec2> onTap;            // screen position of a tap
    GestureEvent<Vec2> onSwipe;          // this frame's drag movement, in pixels
    GestureEvent<float, float> onPinch;  // old distance, new distance
    float maxDistanceForTap = 40.0f;     // pixels
    float maxDurationForTap = 0.4f;      // seconds of the game clock
    bool useMouse = true;
    float mouseScrollSpeed = 2.0f;
    bool controlCamera = true;
    // The object carrying the camera moved; a pan or zoom that finds it empty (or gone) fills it
    // with the scene's main camera.
    ObjectHandle cam;
    bool ignoreUI = false;  // false: presses and taps over the interface are ignored
    bool useBounds = false;
    float boundMinX = -150.0f;
    float boundMaxX = 150.0f;
    float boundMinY = -150.0f;
    float boundMaxY = 150.0f;

    Vec2 touch0StartPosition{};
    Vec2 touch0LastPosition{};
    float touch0StartTime = 0.0f;
    bool cameraControlEnabled = true;
    bool canUseMouse = false;

    bool isTouching() const { return isTouching_; }
    Vec2 touchPosition() const { return touch0LastPosition; }
    bool IsPointerOverUIObject() const;
    // Leaves the camera alone (events still come) until the current press or touch ends.
    void CancelCamera() { cameraControlEnabled = false; }
    // The camera in `cam`, or nullptr when it holds none.
    Camera* camera() const;

    void beforeFirstFrame() override;
    void perFrame() override;
    void afterFrame() override;
    const OperationTable* operations() const override;

private:
    void UpdateWithMouse();
    void UpdateWithTouch();
    void CameraInBounds();
    void OnClick(Vec2 position);
    void OnSwipe(Vec2 deltaPosition);
    void OnPinch(Vec2 center, float oldDistance, float newDistance);
    Camera* cameraToMove();
    // Held times are measured in double, so the tap limit stays sharp however long the game has run.
    double gameClock() const;

    bool isTouching_ = false;
    double touch0StartClock_ = 0.0;  // touch0StartTime before it was rounded to float
};

}  // namespace roket

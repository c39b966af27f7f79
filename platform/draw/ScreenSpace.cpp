/*
 * Converts positions between SDL's window coordinates, the game's screen pixels and the camera's
 * world units. Mouse positions are first reduced to fractions of the window and then take the
 * finger path, so both kinds of input share one clamp and one flip. For drawing, a WorldView is
 * built from the camera, and its mapping applies centre, roll and scale before the y flip.
 */
#include "platform/draw/ScreenSpace.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"

namespace roket {

Vec2 fromSdlPixel(Vec2 sdl, Vec2 screen) { return {sdl.x, screen.y - sdl.y}; }
Vec2 toSdlPixel(Vec2 game, Vec2 screen) { return {game.x, screen.y - game.y}; }
Rect toSdlRect(Rect r, Vec2 screen) { return {r.x, screen.y - (r.y + r.height), r.width, r.height}; }

bool fingerToScreen(float nx, float ny, Vec2 screen, Vec2& out) {
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (!std::isfinite(nx) || !std::isfinite(ny) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) return false;
    const Vec2 sdl{std::clamp(nx, 0.0f, 1.0f) * screen.x, std::clamp(ny, 0.0f, 1.0f) * screen.y};
    out = fromSdlPixel(sdl, screen);
    return true;
}

bool pointsToScreen(Vec2 points, Vec2 windowPoints, Vec2 screen, Vec2& out) {
    if (!(windowPoints.x > 0.0f) || !(windowPoints.y > 0.0f)) return false;
    return fingerToScreen(points.x / windowPoints.x, points.y / windowPoints.y, screen, out);
}

WorldView WorldView::of(const Camera& camera, Vec2 screen) {
    WorldView v;
    const Vec3 p = camera.object().position();
    v.centre = {p.x, p.y};
    v.screen = screen;
    v.rotation = camera.object().rotation();
    float halfHeight = camera.orthographicSize;
    if (!camera.orthographic)  // a perspective camera draws the world plane z = 0
        halfHeight = std::fabs(p.z) * std::tan(camera.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    // With a screen 800 pixels high and a half height of 5 units this gives 400 / 5 = 80 pixels
    // per unit.
    v.pixelsPerUnit = halfHeight > 0.0f ? screen.y * 0.5f / halfHeight : 1.0f;
    return v;
}

Vec2 WorldView::toScreen(Vec2 world) const {
    Vec2 d = world - centre;
    if (rotation != 0.0f) {
        // The picture turns against the camera's roll, hence the minus sign.
        const float a = -rotation * 3.14159265358979f / 180.0f;
        const float c = std::cos(a), s = std::sin(a);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return {screen.x * 0.5f + d.x * pixelsPerUnit, screen.y * 0.5f + d.y * pixelsPerUnit};
}

Vec2 WorldView::toSdl(Vec2 world) const { return toSdlPixel(toScreen(world), screen); }

}  // namespace roket

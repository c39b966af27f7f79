#pragma once
// Conversions at the window's edge: SDL counts pixels from the upper-left corner with y down,
// the game from the lower-left corner with y up; SDL reports fingers as fractions of the window
// and the mouse in window points, the game wants drawable pixels. And the camera's view as the
// renderer draws it, world units to pixels.
#include "platform/core/Math.h"

namespace roket {

class Camera;

// SDL pixel to the game's screen pixel and back (the same flip both ways).
Vec2 fromSdlPixel(Vec2 sdl, Vec2 screen);
Vec2 toSdlPixel(Vec2 game, Vec2 screen);
// A rectangle with a lower-left origin to one with an upper-left origin.
Rect toSdlRect(Rect r, Vec2 screen);

// A finger at (nx, ny), fractions of the window from its upper-left corner, to a screen pixel.
// A finger dragged outside the window is held at the edge; false when the position is not a
// number or the screen has no area (nothing to touch).
bool fingerToScreen(float nx, float ny, Vec2 screen, Vec2& out);
// A mouse position in window points to a screen pixel, with the window's size in points (they
// differ from pixels on high-density screens); held inside the screen.
bool pointsToScreen(Vec2 points, Vec2 windowPoints, Vec2 screen, Vec2& out);

// The main camera's view on the screen: where a world point is drawn.
struct WorldView {
    Vec2 centre;  // world point at the screen's centre
    float pixelsPerUnit = 1.0f;
    float rotation = 0.0f;  // the camera's roll, degrees
    Vec2 screen;

    static WorldView of(const Camera& camera, Vec2 screen);
    Vec2 toScreen(Vec2 world) const;  // lower-left origin
    Vec2 toSdl(Vec2 world) const;     // upper-left origin
};

}  // namespace roket

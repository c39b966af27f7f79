#pragma once
// What the engine and scene objects ask of the drawing part (platform/draw), which defines these:
// the core knows cameras and sprites only by name, so it reaches them through these calls.
#include <vector>

#include "platform/core/Math.h"

namespace roket {

class Camera;
class Component;
class SceneObject;
class SpriteRenderer;
enum class AnimatedProperty;

// The component as a sprite or a camera, or nullptr when it is not one.
SpriteRenderer* asSpriteRenderer(Component* c);
Camera* asCamera(Component* c);

// The camera marked as the scene's main one.
bool isMainCamera(const Camera& camera);
// What the camera sees, in world units, on a screen of that size.
Rect cameraView(const Camera& camera, Vec2 screen);
// Records whether any of the views sees the sprite; true when it was seen and no longer is.
bool updateSeenByCamera(SpriteRenderer& sprite, const std::vector<Rect>& views);

// An animated value on the object's first sprite (alpha, offset); other properties are left alone.
void animateSprite(SceneObject& target, AnimatedProperty property, float value);

}  // namespace roket

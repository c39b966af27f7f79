#pragma once
// Small helpers for building scenes in code, as a scene editor would.
#include <stdexcept>
#include <string>

#include "platform/core/Math.h"
#include "platform/interface/Ui.h"

namespace roket {

class Scene;
class SceneObject;
class Script;

SceneObject& makeCanvas(Scene& scene, const std::string& name, int sortingOrder,
                        SceneObject* parent = nullptr);
UiImage& makePanel(Scene& scene, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 offset,
                   Vec2 size, Color color, const std::string& image = "");
TextLabel& makeLabel(Scene& scene, SceneObject* parent, const std::string& name, const std::string& text,
                     Vec2 anchor, Vec2 offset, Vec2 size, float fontSize);
Button& makeButton(Scene& scene, SceneObject* parent, const std::string& name, const std::string& caption,
                   const std::string& image, Vec2 anchor, Vec2 offset, Vec2 size);
Toggle& makeToggle(Scene& scene, SceneObject* parent, const std::string& name, const std::string& caption,
                   Vec2 anchor, Vec2 offset, Vec2 size);

// Thrown while a scene is built when a control is bound to an operation its script class does not
// declare; the message names the class and the operation.
struct UnknownOperation : std::logic_error {
    using std::logic_error::logic_error;
};

// Binds a button or toggle to a public operation of a script, as the editor's event list does
// ("Class.Operation"), one of the operations its class declares; throws
// UnknownOperation when the class has no such operation.
void bind(Button& button, Script& script, const std::string& operation);
void bind(Toggle& toggle, Script& script, const std::string& operation);

// Checks every event of every animator's clips in `scene` against the scripts on the animator's
// object, as a button's binding is checked: an event that no script there declares would fire into
// nothing, so the built scene is refused (UnknownOperation) naming the object, the clip and the
// event. Called once a scene is built, when every script is in place.
void requireAnimationEvents(Scene& scene);

}  // namespace roket

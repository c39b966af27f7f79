/*
 * Creates interface objects in a scene and ties controls to script operations by name. Each make
 * function adds one object carrying one element and returns a reference for the caller to finish.
 * Names are checked while the scene is being built, not at the first press: bind checks at once,
 * so its script must already exist, while requireAnimationEvents has to wait until the scripts are
 * all in place.
 */
#include "Interface.h"

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

namespace roket {

// Returns the object rather than its Canvas, because callers pass it on as the parent of panels
// and buttons.
SceneObject& makeCanvas(Scene& scene, const std::string& name, int sortingOrder, SceneObject* parent) {
    SceneObject& o = scene.create(name, parent);
    o.add<Canvas>().sortingOrder = sortingOrder;
    return o;
}

// Fields without a parameter keep the element's defaults; a picture that should let presses
// through needs blocksPointer cleared by the caller.
UiImage& makePanel(Scene& scene, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 offset,
                   Vec2 size, Color color, const std::string& image) {
    SceneObject& o = scene.create(name, parent);
    auto& p = o.add<UiImage>();
    p.anchor = anchor;
    p.offset = offset;
    p.size = size;
    p.color = color;
    p.image = image;
    return p;
}

TextLabel& makeLabel(Scene& scene, SceneObject* parent, const std::string& name, const std::string& text,
                     Vec2 anchor, Vec2 offset, Vec2 size, float fontSize) {
    SceneObject& o = scene.create(name, parent);
    auto& l = o.add<TextLabel>();
    l.text = text;
    l.anchor = anchor;
    l.offset = offset;
    l.size = size;
    l.fontSize = fontSize;
    return l;
}

Button& makeButton(Scene& scene, SceneObject* parent, const std::string& name, const std::string& caption,
                   const std::string& image, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = scene.create(name, parent);
    auto& b = o.add<Button>();
    b.caption = caption;
    b.image = image;
    b.anchor = anchor;
    b.offset = offset;
    b.size = size;
    return b;
}

Toggle& makeToggle(Scene& scene, SceneObject* parent, const std::string& name, const std::string& caption,
                   Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = scene.create(name, parent);
    auto& t = o.add<Toggle>();
    t.caption = caption;
    t.anchor = anchor;
    t.offset = offset;
    t.size = size;
    return t;
}

namespace {
// A control bound to an operation its class does not have would do nothing when pressed: the scene
// refuses to build instead, naming both.
void requireOperation(const Script& script, const std::string& operation) {
    if (!script.hasOperation(operation))
        throw UnknownOperation(std::string(script.className()) + " has no operation \"" + operation +
                               "\" to bind a control to");
}
}  // namespace

// The check comes first, so a refused binding leaves the button as it was.
void bind(Button& button, Script& script, const std::string& operation) {
    requireOperation(script, operation);
    button.binding = std::string(script.className()) + "." + operation;
    Script* target = &script;
    // The name is captured by copy since the caller's string may be gone by the first press; the
    // script is held by address and must outlive the button's use. Binding again replaces the
    // earlier callback.
    button.onClick = [target, operation] { target->invoke(operation); };
}

void bind(Toggle& toggle, Script& script, const std::string& operation) {
    requireOperation(script, operation);
    toggle.binding = std::string(script.className()) + "." + operation;
    Script* target = &script;
    // The new state is not passed along; an operation that needs it has to read the toggle.
    toggle.onChanged = [target, operation] { target->invoke(operation); };
}

void requireAnimationEvents(Scene& scene) {
    for (SceneObject* object : scene.objects()) {
        Animator* animator = object->animator();
        if (!animator) continue;
        for (const AnimationClip& clip : animator->clips())
            for (const AnimationEvent& event : clip.events) {
                // One script on the animator's own object is enough, and scripts elsewhere do not
                // count: "YeniOyunOlustur" in the clip "Gecis" must be declared on "AnaMenu"
                // itself.
                bool heard = false;
                for (const Script* script : object->scripts())
                    heard = heard || script->hasOperation(event.operation);
                // Throws at the first unheard event, so later ones surface only once this is put
                // right.
                if (!heard)
                    throw UnknownOperation("the animation event \"" + event.operation + "\" of clip \"" +
                                           clip.name + "\" on \"" + object->name() +
                                           "\" calls no operation of the scripts there");
            }
    }
}

}  // namespace roket

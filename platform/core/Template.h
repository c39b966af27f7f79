#pragma once
// A template: a named recipe for a scene object tree, of which copies are placed in a scene.
#include <functional>
#include <string>

namespace roket {

class SceneObject;

struct Template {
    std::string name;
    // Fills in a fresh root object (components, children, own scale). Placement is set afterwards.
    std::function<void(SceneObject& root)> build;
};

}  // namespace roket

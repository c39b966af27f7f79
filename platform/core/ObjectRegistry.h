#pragma once
// An engine's live scene objects by id, and the next id to give. Shared with the handles that
// refer to its objects, so that a handle outliving its engine (a class-wide value of a test that
// made a new engine) reads as empty instead of reaching a freed engine.
#include <cstdint>
#include <unordered_map>

namespace roket {

class SceneObject;

struct ObjectRegistry {
    std::unordered_map<std::uint64_t, SceneObject*> live;
    std::uint64_t nextId = 1;
};

}  // namespace roket

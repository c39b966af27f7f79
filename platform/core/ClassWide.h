#pragma once
// A script class's class-wide values, declared once with their values at launch. The fresh-launch
// reset, the state dump's classWide section and the test that every value resets all read the
// same list, so a value added to a class cannot be missed by any of them.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/ObjectHandle.h"

namespace roket {

class Engine;
class SceneObject;

// A class-wide value as the dump shows it: a handle to a scene object reads as the object's name,
// or monostate when it holds nothing.
using ClassWideValue = std::variant<std::monostate, std::int32_t, float, std::string>;

struct ClassWideEntry {
    std::string field;                     // "uzaklikY"; the dump's key is "Class.field"
    std::function<ClassWideValue()> read;  // the value as the dump shows it
    std::function<void()> reset;           // back to the value at launch
    std::function<bool()> atLaunch;        // holds its value at launch
    // For tests: moves the value away from its value at launch. `engine` and `object` are a
    // running game's, for values that hold a scene object or one of the engine's services.
    std::function<void(Engine& engine, const SceneObject& object)> disturb;
    bool dumped = true;  // listed in the state dump
    // Sets a plain value (an integer or a float) from what `read` gave; empty for values that hold
    // an object or a service, which a scene load leaves pointing at nothing of the new scene.
    std::function<void(const ClassWideValue&)> write = nullptr;
    // The value as it is now, kept: calling the result puts it back (a second engine in the same
    // program, the ghost's, runs between the frames of the first with values of its own).
    std::function<std::function<void()>()> keep;
};

class ClassWideList {
public:
    explicit ClassWideList(std::string className) : className_(std::move(className)) {}

    ClassWideList& value(std::string field, std::int32_t& v, std::int32_t atLaunch);
    ClassWideList& value(std::string field, float& v, float atLaunch);
    // A handle to a placed copy; empty at launch.
    ClassWideList& handle(std::string field, ObjectHandle& h);
    ClassWideList& custom(ClassWideEntry entry);
    // The value declared last is kept out of the state dump.
    ClassWideList& notDumped();

    void reset() const;
    const std::string& className() const { return className_; }
    const std::vector<ClassWideEntry>& entries() const { return entries_; }

private:
    std::string className_;
    std::vector<ClassWideEntry> entries_;
};

}  // namespace roket

#pragma once
// A script class's public operations, declared once as a list of names and member functions. A
// button's "Class.Operation", an animation event and a scenario's `call` all reach the class
// through this list, and a binding to a name the list lacks fails when the scene is built.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roket {

class Script;

class OperationTable {
public:
    virtual ~OperationTable() = default;
    // Runs the operation `name` on `script` (an instance of the table's class); false when the
    // class has no such operation.
    virtual bool call(Script& script, std::string_view name) const = 0;
    virtual bool has(std::string_view name) const = 0;
    virtual std::vector<std::string> names() const = 0;
};

template <class T>
class Operations final : public OperationTable {
public:
    using Member = void (T::*)();
    using Action = std::function<void(T&)>;

    Operations(std::initializer_list<std::pair<const char*, Member>> members) {
        for (const auto& [name, member] : members) add(name, member);
    }

    Operations& add(std::string name, Member member) {
        return add(std::move(name), Action([member](T& self) { (self.*member)(); }));
    }
    // An operation that is not a plain member call: one of a family ("K3eBasildi" for the third).
    Operations& add(std::string name, Action action) {
        ops_.emplace_back(std::move(name), std::move(action));
        return *this;
    }

    bool call(Script& script, std::string_view name) const override {
        for (const auto& [n, action] : ops_)
            if (n == name) {
                action(static_cast<T&>(script));
                return true;
            }
        return false;
    }
    bool has(std::string_view name) const override {
        for (const auto& op : ops_)
            if (op.first == name) return true;
        return false;
    }
    std::vector<std::string> names() const override {
        std::vector<std::string> v;
        for (const auto& op : ops_) v.push_back(op.first);
        return v;
    }

private:
    std::vector<std::pair<std::string, Action>> ops_;
};

}  // namespace roket

/*
 * Builds the list of a class's static values as entries of closures that read, reset, test,
 * disturb, write and keep each one. The typed helpers fill in the closures and pass through
 * custom(), which checks the entry before storing it. Entries hold pointers to the variables, not
 * copies, so the variables must outlive the list.
 */
#include "platform/core/ClassWide.h"

#include <stdexcept>

#include "platform/core/SceneObject.h"

namespace roket {

ClassWideList& ClassWideList::value(std::string field, std::int32_t& v, std::int32_t atLaunch) {
    std::int32_t* p = &v;
    // Disturbing adds 17, so the result differs from the launch value: 0 becomes 17 and atLaunch
    // turns false until reset. The keep closure copies *p when it is called, not when the entry is
    // declared.
    return custom({std::move(field), [p] { return ClassWideValue{*p}; }, [p, atLaunch] { *p = atLaunch; },
                   [p, atLaunch] { return *p == atLaunch; },
                   [p, atLaunch](Engine&, const SceneObject&) { *p = atLaunch + 17; }, true,
                   [p](const ClassWideValue& value) {
                       if (const auto* i = std::get_if<std::int32_t>(&value)) *p = *i;
                   },
                   [p]() -> std::function<void()> { return [p, kept = *p] { *p = kept; }; }});
}

ClassWideList& ClassWideList::value(std::string field, float& v, float atLaunch) {
    float* p = &v;
    return custom({std::move(field), [p] { return ClassWideValue{*p}; }, [p, atLaunch] { *p = atLaunch; },
                   [p, atLaunch] { return *p == atLaunch; },
                   [p, atLaunch](Engine&, const SceneObject&) { *p = atLaunch + 17.5f; }, true,
                   [p](const ClassWideValue& value) {
                       // A value of another type, monostate included, leaves the variable as it
                       // is.
                       if (const auto* f = std::get_if<float>(&value)) *p = *f;
                   },
                   [p]() -> std::function<void()> { return [p, kept = *p] { *p = kept; }; }});
}

ClassWideList& ClassWideList::handle(std::string field, ObjectHandle& h) {
    ObjectHandle* p = &h;
    return custom({std::move(field),
                   [p]() -> ClassWideValue {
                       if (SceneObject* o = p->get()) return o->name();
                       return std::monostate{};
                   },
                   [p] { p->reset(); }, [p] { return p->id() == 0; },
                   [p](Engine&, const SceneObject& object) { *p = ObjectHandle(&object); }, true, nullptr,
                   [p]() -> std::function<void()> { return [p, kept = *p] { *p = kept; }; }});
}

ClassWideList& ClassWideList::custom(ClassWideEntry entry) {
    // `keep` is the last member of the aggregate, so an initialiser list that stops short still
    // compiles and leaves it empty; this catches it.
    if (!entry.keep)
        throw std::logic_error("class-wide value " + className_ + "." + entry.field + " cannot be kept");
    for (const ClassWideEntry& e : entries_)
        if (e.field == entry.field)
            throw std::logic_error("class-wide value " + className_ + "." + entry.field +
                                   " is declared twice");
    entries_.push_back(std::move(entry));
    return *this;
}

ClassWideList& ClassWideList::notDumped() {
    // Acts on the newest entry, so it must directly follow that declaration; on an empty list it
    // does nothing.
    if (!entries_.empty()) entries_.back().dumped = false;
    return *this;
}

void ClassWideList::reset() const {
    for (const ClassWideEntry& e : entries_) e.reset();
}

}  // namespace roket

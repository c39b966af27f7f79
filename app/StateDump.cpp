/*
 * Turns the engine's present state into one JSON tree, and cuts such a tree down to the part a
 * replay has to match. stateDump walks the scene's objects once, filling the object list and the
 * tables keyed by object name, then calls helpers that build the sections for records, interface,
 * world and progress. Keys keep their insertion order, so the order of the assignments is the
 * order of the printed text. runWorld filters a finished dump but learns which names to drop from
 * the live scene, so the scene the dump describes must still be loaded when it is called.
 */
#include "StateDump.h"

#include <map>
#include <set>

#include "common/Ilerleme.h"
#include "content/Scenes.h"
#include "gameflow/Hayalet.h"
#include "gameflow/IlerlemeTakibi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Light.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {

// The entry comes in by value, so a caller can pass a braced list of pairs; the four numbers then
// follow the caller's own keys in the output.
Json rectJson(Json entry, const Rect& r) {
    entry["x"] = r.x;
    entry["y"] = r.y;
    entry["w"] = r.width;
    entry["h"] = r.height;
    return entry;
}

// Starting from an explicit array makes an empty record print as [] rather than null. Only effects
// the engine still keeps are listed; stateDump writes the number dropped separately.
Json effectsDump(const Engine& engine) {
    Json list = Json::array();
    for (const PlayedEffect& e : engine.effects()) list.push_back({{"frame", e.frame}, {"clip", e.clip}});
    return list;
}

Json hapticsDump(const Engine& engine) {
    Json list = Json::array();
    for (const Vibration& v : engine.vibrations())
        list.push_back({{"frame", v.frame}, {"what", v.what}, {"ms", v.milliseconds}});
    return list;
}

// The first cast that succeeds decides, so a type derived from another one tested here has to be
// tested before its base. An element of none of these types is still listed, under the plain kind.
const char* elementKind(const UiElement& e) {
    if (dynamic_cast<const Button*>(&e)) return "button";
    if (dynamic_cast<const Toggle*>(&e)) return "toggle";
    if (dynamic_cast<const TextLabel*>(&e)) return "label";
    if (dynamic_cast<const UiImage*>(&e)) return "image";
    return "element";
}

// Every interface element that is drawn (active, inside a canvas), with its screen rectangle in
// pixels from the lower-left corner, so layout rules can be checked on any screen size.
Json interfaceDump(const Engine& engine) {
    Json list = Json::array();
    const Vec2 screen = engine.screenSize();
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        auto* e = o->get<UiElement>();
        if (!e) continue;
        // The search starts at the object itself and stops at the nearest canvas, so an element
        // nested under two canvases takes its order and its shown test from the inner one alone.
        const SceneObject* canvas = nullptr;
        int canvasOrder = 0;
        for (const SceneObject* p = o; p && !canvas; p = p->parent())
            if (auto* c = p->get<Canvas>()) {
                canvas = p;
                canvasOrder = c->sortingOrder;
            }
        if (!canvas || !canvas->get<Canvas>()->shown) continue;
        // Ancestors that carry no element are passed over, so plain grouping objects are not named
        // as parents. Null means that no element stands above this one.
        const SceneObject* parent = nullptr;
        for (const SceneObject* p = o->parent(); p && !parent; p = p->parent())
            if (p->get<UiElement>()) parent = p;
        // An element without a colour of its own counts as opaque. The figure is the element's own
        // alpha, not multiplied by that of its ancestors.
        float alpha = 1.0f;
        if (auto* image = dynamic_cast<UiImage*>(e)) alpha = image->color.a;
        if (auto* label = dynamic_cast<TextLabel*>(e)) alpha = label->color.a;
        if (auto* button = dynamic_cast<Button*>(e)) alpha = button->color.a;
        list.push_back(rectJson({{"name", o->name()},
                                 {"kind", elementKind(*e)},
                                 {"parent", parent ? Json(parent->name()) : Json(nullptr)},
                                 {"canvas", canvas->name()},
                                 {"canvasOrder", canvasOrder},
                                 {"order", e->order},
                                 {"alpha", alpha},
                                 {"blocksPointer", e->blocksPointer}},
                                e->screenRect(screen)));
    }
    return list;
}

// Every world object the main camera draws, with its picture's screen rectangle.
Json worldDump(const Engine& engine) {
    Json list = Json::array();
    const Camera* camera = engine.mainCamera();
    // With no camera there is no way from world to screen, so the section is an empty array rather
    // than absent.
    if (!camera) return list;
    const Vec2 screen = engine.screenSize();
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        auto* r = o->get<SpriteRenderer>();
        if (!r || !r->visible || r->tiled) continue;
        // Two opposite corners are enough for the rectangle: corners that land on (100, 200) and
        // (180, 260) give x 100, y 200, w 80, h 60.
        const Rect b = r->worldBounds();
        const Vec2 low = camera->worldToScreen({b.x, b.y, 0.0f}, screen);
        const Vec2 high = camera->worldToScreen({b.x + b.width, b.y + b.height, 0.0f}, screen);
        const Rect s{low.x, low.y, high.x - low.x, high.y - low.y};
        // Strict comparisons keep a picture that only touches an edge: with x -50 and w 50 the
        // right side is at 0, which is not below 0, so it stays; at x -51 it is dropped.
        if (s.x > screen.x || s.y > screen.y || s.x + s.width < 0.0f || s.y + s.height < 0.0f) continue;
        list.push_back(rectJson({{"name", o->name()}, {"tag", o->tag()}}, s));
    }
    return list;
}

// The player's badges and statistics as the store holds them, and what the run under way has
// done toward them.
Json progressDump(Engine& engine) {
    const Store& store = engine.store();
    Json badges = Json::object();
    // Badges not yet earned are written as false rather than left out, so the set of keys is the
    // same for a new player and an old one.
    for (int i = 0; i < ilerleme::kRozetSayisi; ++i)
        badges[ilerleme::anahtar(ilerleme::rozet(i))] = ilerleme::kazanildi(store, ilerleme::rozet(i));
    const ilerleme::Istatistik s = ilerleme::istatistik(store);
    Json progress = {{"badges", badges},
                     {"statistics",
                      {{"runs", s.oyun},
                       {"totalHeight", s.toplamYukseklik},
                       {"coins", s.coin},
                       {"meteorsDodged", s.meteor},
                       {"bestRun", s.enIyi},
                       {"averageOfLastTen", s.sonOnOrtalama}}}};
    // The "run" key exists only while the scene holds this object with its tracker component; a
    // reader has to test for it before using it.
    if (SceneObject* o = engine.scene().find("IlerlemeTakibi"))
        if (auto* t = o->get<IlerlemeTakibi>()) {
            Json earned = Json::array();
            for (ilerleme::Rozet r : t->kosununRozetleri()) earned.push_back(ilerleme::anahtar(r));
            progress["run"] = {{"meteorsDodged", t->kacilanMeteor()}, {"coinGroupsPassed", t->gecilenGrup()},
                               {"coinGroupsMissed", t->kacanGrup()},  {"passedBest", t->rekorGecildi()},
                               {"bestAtStart", t->oncekiRekor()},     {"badgesEarned", earned}};
        }
    return progress;
}

}  // namespace

Json stateDump(Engine& engine, const std::vector<DumpSection>& extra) {
    Json root = Json::object();
    Scene& scene = engine.scene();
    root["frame"] = engine.clock().frameCount();
    root["scene"] = scene.name();
    root["buildIndex"] = scene.buildIndex();
    root["timeScale"] = engine.timeScale();

    // Both start as objects so that an empty store prints {} and not null. Integers and floats
    // stay apart, so a key used with both types keeps both values.
    Json ints = Json::object(), floats = Json::object();
    for (const auto& [k, v] : engine.store().ints()) ints[k] = v;
    for (const auto& [k, v] : engine.store().floats()) floats[k] = v;
    root["store"] = Json{{"int", ints}, {"float", floats}};

    Json classWide = Json::object();
    for (const auto& [k, v] : classWideValues()) {
        // A value that holds nothing is kept as null, so its key still shows. The last branch
        // relies on text being the one type left: std::get throws if the variant holds anything
        // else, so a new type needs its own branch before it.
        if (std::holds_alternative<std::monostate>(v))
            classWide[k] = nullptr;
        else if (auto* i = std::get_if<std::int32_t>(&v))
            classWide[k] = *i;
        else if (auto* f = std::get_if<float>(&v))
            classWide[k] = *f;
        else
            classWide[k] = std::get<std::string>(v);
    }
    root["classWide"] = classWide;

    Json objects = Json::array();
    // These tables are keyed by object name, so when two objects share a name the later one in
    // scene order overwrites the earlier; the objects array keeps both.
    Json labels = Json::object(), toggles = Json::object(), animators = Json::object(),
         audio = Json::object(), lights = Json::object();
    for (SceneObject* o : scene.objects()) {
        // Inactive objects stay in the dump, marked by their two active flags, unlike in the
        // interface and world sections, which skip them.
        if (o->destroyPending()) continue;
        Json scripts = Json::array();
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Script*>(c.get())) scripts.push_back(s->className());
        const Vec3 p = o->position();
        const Vec3 s = o->worldScale();
        Json entry = {{"name", o->name()},
                      {"parent", o->parent() ? Json(o->parent()->name()) : Json(nullptr)},
                      {"tag", o->tag()},
                      {"template", o->templateName().empty() ? Json(nullptr) : Json(o->templateName())},
                      {"scripts", scripts},
                      {"active", o->activeSelf()},
                      {"activeInScene", o->activeInScene()},
                      {"x", p.x},
                      {"y", p.y},
                      {"z", p.z},
                      {"sx", s.x},
                      {"sy", s.y}};
        // Has to come before the entry is moved into the list. Objects without a sprite get no
        // "image" key at all.
        if (auto* r = o->get<SpriteRenderer>()) entry["image"] = r->image;
        objects.push_back(std::move(entry));
        if (auto* l = o->get<TextLabel>()) labels[o->name()] = l->text;
        if (auto* t = o->get<Toggle>()) toggles[o->name()] = t->isOn();
        if (auto* a = o->get<Animator>()) {
            Json params = Json::object();
            for (const auto& [k, v] : a->parameters()) params[k] = v;
            animators[o->name()] =
                Json{{"enabled", a->enabled()}, {"clip", a->currentClip()}, {"parameters", params}};
        }
        if (auto* a = o->get<AudioSource>()) audio[o->name()] = AudioSource::stateName(a->state());
        if (auto* l = o->get<Light>()) lights[o->name()] = l->intensity;
    }
    root["objects"] = std::move(objects);
    root["labels"] = std::move(labels);
    root["toggles"] = std::move(toggles);
    root["animators"] = std::move(animators);
    root["audio"] = std::move(audio);
    root["lights"] = std::move(lights);
    root["effects"] = effectsDump(engine);
    root["haptics"] = hapticsDump(engine);
    root["shares"] = Json::array();
    for (const std::string& line : engine.shares()) root["shares"].push_back(line);
    // Entries older than those kept, so that a reader of a long session's dump knows the lists
    // begin part way.
    root["recordsDropped"] = {{"effects", engine.effects().dropped()},
                              {"haptics", engine.vibrations().dropped()},
                              {"shares", engine.shares().dropped()}};
    root["ui"] = interfaceDump(engine);
    {
        const UiElement* focused = engine.keyFocus();
        root["focus"] = Json{{"control", focused ? Json(focused->object().name()) : Json(nullptr)},
                             {"ring", engine.keyFocusRingShown()}};
    }
    root["world"] = worldDump(engine);
    root["progress"] = progressDump(engine);
    // Run last and in the order given, each on the same root, so a section can read what is
    // already there and would replace a key that it reuses.
    for (const auto& section : extra) section(root);
    return root;
}

Json runWorld(Engine& engine, const Json& dump) {
    // A dump's entries carry names and no link to their objects, so the filter works by name: a
    // world object that shares its name with something under a canvas is dropped as well. The
    // upward walk begins at the object itself, which puts the canvas in the set along with what it
    // holds.
    std::set<std::string> interfaceNames;
    for (const SceneObject* o : engine.scene().objects())
        for (const SceneObject* up = o; up; up = up->parent())
            if (up->get<Canvas>()) {
                interfaceNames.insert(o->name());
                break;
            }
    // The ghost a run races is drawn beside it, never part of it (a --verify draws none).
    for (const SceneObject* o : engine.scene().objects())
        if (o->compareTag(Hayalet::kTag)) interfaceNames.insert(o->name());
    auto onInterface = [&](const std::string& name) { return interfaceNames.count(name) > 0; };
    Json out = Json::object();
    Json objects = Json::array();
    // Indexing a constant Json with a key it lacks is undefined, hence the test before each read.
    // A dump without this section still yields an empty array, and the entries kept stay in their
    // order.
    if (dump.contains("objects"))
        for (const Json& o : dump["objects"])
            if (!onInterface(o["name"].get<std::string>())) objects.push_back(o);
    out["objects"] = std::move(objects);
    Json animators = Json::object();
    if (dump.contains("animators"))
        for (auto it = dump["animators"].begin(); it != dump["animators"].end(); ++it)
            if (!onInterface(it.key())) animators[it.key()] = it.value();
    out["animators"] = std::move(animators);
    // Lights are copied whole, without the name filter, and the key stays absent if the dump has
    // none.
    if (dump.contains("lights")) out["lights"] = dump["lights"];
    // The interstitial advert in hand, like the other adverts, belongs to the process.
    Json classWide = Json::object();
    // rfind with position 0 can match only at the start, so this is a prefix test: a key that
    // begins with the text gives 0 and is dropped, while one that has it further in gives npos and
    // is kept.
    if (dump.contains("classWide"))
        for (auto it = dump["classWide"].begin(); it != dump["classWide"].end(); ++it)
            if (it.key().rfind("GoogleAdsOlumArasi.", 0) != 0) classWide[it.key()] = it.value();
    out["classWide"] = std::move(classWide);
    return out;
}

}  // namespace roket

#include "StateDump.h"

#include "content/Scenes.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace roket {

Json stateDump(Engine& engine, const std::vector<DumpSection>& extra) {
    Json root = Json::object();
    Scene& scene = engine.scene();
    root["frame"] = engine.clock().frameCount();
    root["scene"] = scene.name();
    root["buildIndex"] = scene.buildIndex();
    root["timeScale"] = engine.timeScale();

    Json ints = Json::object(), floats = Json::object();
    for (const auto& [k, v] : engine.store().ints()) ints[k] = v;
    for (const auto& [k, v] : engine.store().floats()) floats[k] = v;
    root["store"] = Json{{"int", ints}, {"float", floats}};

    Json classWide = Json::object();
    for (const auto& [k, v] : classWideValues()) {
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
    Json labels = Json::object(), toggles = Json::object(), animators = Json::object(),
         audio = Json::object(), lights = Json::object();
    for (SceneObject* o : scene.objects()) {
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
    for (const auto& section : extra) section(root);
    return root;
}

}  // namespace roket

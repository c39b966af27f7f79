#include "Scenes.h"

#include "camera/YeniKameraTakip.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
#include "content/Interface.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "course/Meteor.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/IlkOyunRehberi.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "menus/AnaMenu.h"
#include "menus/PaylasilanKosu.h"
#include "online/GoogleAdsOlumArasi.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/SceneObject.h"

namespace roket {

void registerScenes(Engine& engine, ContentChoices choices) {
    engine.registerScene(kGirisBuildIndex, "Giris", [](Scene& scene) {
        buildGirisScene(scene);
        addTapSounds(scene);
        addRefusals(scene);
        requireAnimationEvents(scene);
    });
    engine.registerScene(kOyunBuildIndex, "Oyun", [choices](Scene& scene) {
        buildOyunScene(scene, choices);
        addTapSounds(scene);
        addRefusals(scene);
        requireAnimationEvents(scene);
    });
    // The daily course is seeded as the game scene starts loading, ahead of everything it draws
    // from the random source; the menu ends the choice.
    engine.setBeforeSceneLoad(
        [&engine](int buildIndex) { GunlukParkur::sahneYukleniyor(engine, buildIndex == kOyunBuildIndex); });
    engine.registerClassOperation("GoogleAdsOlumArasi.RequestInterstitial",
                                  [&engine] { GoogleAdsOlumArasi::RequestInterstitial(engine); });
}

const std::vector<const ClassWideList*>& classWideLists() {
    // In the order of the state dump's classWide section.
    static const std::vector<const ClassWideList*> lists = {
        &AnaMenu::classWide(),         &GoogleAdsOlumArasi::classWide(), &FizikAlgoritma3::classWide(),
        &Meteor::classWide(),          &OyunYoneticisi::classWide(),     &OyununFizigi::classWide(),
        &YeniKameraTakip::classWide(), &YuksekSkor::classWide(),         &GunlukParkur::classWide(),
        &IlkOyunRehberi::classWide(),
    };
    return lists;
}

std::vector<std::pair<std::string, ClassWideValue>> classWideValues() {
    std::vector<std::pair<std::string, ClassWideValue>> v;
    // Values are read at the time of the call; entries not marked dumped are skipped.
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            if (e.dumped) v.emplace_back(list->className() + "." + e.field, e.read());
    return v;
}

std::function<void()> keepClassWideValues() {
    std::vector<std::function<void()>> kept;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) kept.push_back(e.keep());
    return [kept = std::move(kept)] {
        for (const auto& putBack : kept) putBack();
    };
}

void resetClassWideValues() {
    for (const ClassWideList* list : classWideLists()) list->reset();
    // The offer of a shared run is the application's, never part of a run's replay.
    PaylasilanKosu::classWide().reset();
    setLanguage(Language::Turkish);  // the texts' language at launch, until the application chooses
}

}  // namespace roket

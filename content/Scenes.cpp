#include "Scenes.h"

#include "camera/YeniKameraTakip.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "course/Meteor.h"
#include "gameflow/IlkOyunRehberi.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "menus/AnaMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/SceneObject.h"
#include "services/GoogleAdsOlumArasi.h"

namespace roket {

namespace {
ClassWideValue handleValue(const ObjectHandle& h) {
    if (SceneObject* o = h.get()) return o->name();
    return std::monostate{};
}
}  // namespace

void registerScenes(Engine& engine, ContentChoices choices) {
    engine.registerScene(kGirisBuildIndex, "Giris", [](Scene& scene) {
        buildGirisScene(scene);
        addTapSounds(scene);
        addRefusals(scene);
    });
    engine.registerScene(kOyunBuildIndex, "Oyun", [choices](Scene& scene) {
        buildOyunScene(scene, choices);
        addTapSounds(scene);
        addRefusals(scene);
    });
    engine.registerClassOperation("GoogleAdsOlumArasi.RequestInterstitial",
                                  [&engine] { GoogleAdsOlumArasi::RequestInterstitial(engine); });
}

std::vector<std::pair<std::string, ClassWideValue>> classWideValues() {
    std::vector<std::pair<std::string, ClassWideValue>> v;
    v.emplace_back("AnaMenu.AnaMenuyeDonBasildi", AnaMenu::AnaMenuyeDonBasildi);
    v.emplace_back("AnaMenu.MenuDegiskeni", AnaMenu::menuDegiskeni());
    // An advert reads as its format and number ("interstitial 3"), or null before the first request.
    if (const auto& ad = GoogleAdsOlumArasi::olumArasi)
        v.emplace_back("GoogleAdsOlumArasi.olumArasi",
                       std::string(adFormatName(ad->format())) + " " + std::to_string(ad->id()));
    else
        v.emplace_back("GoogleAdsOlumArasi.olumArasi", std::monostate{});
    v.emplace_back("FizikAlgoritma3.uzaklikY", FizikAlgoritma3::uzaklikY);
    v.emplace_back("FizikAlgoritma3.sagdakiXNoktasi", FizikAlgoritma3::sagdakiXNoktasi);
    v.emplace_back("FizikAlgoritma3.soldakiXNoktasi", FizikAlgoritma3::soldakiXNoktasi);
    v.emplace_back("FizikAlgoritma3.soldakiYNoktasi", FizikAlgoritma3::soldakiYNoktasi);
    v.emplace_back("FizikAlgoritma3.oyundaToplananCoinMiktari", FizikAlgoritma3::oyundaToplananCoinMiktari);
    v.emplace_back("FizikAlgoritma3.destroyClonea", handleValue(FizikAlgoritma3::destroyClonea));
    v.emplace_back("FizikAlgoritma3.destroyCloneb", handleValue(FizikAlgoritma3::destroyCloneb));
    v.emplace_back("FizikAlgoritma3.destroyClonec", handleValue(FizikAlgoritma3::destroyClonec));
    v.emplace_back("FizikAlgoritma3.destroyCloned", handleValue(FizikAlgoritma3::destroyCloned));
    v.emplace_back("FizikAlgoritma3.destroyClonee", handleValue(FizikAlgoritma3::destroyClonee));
    v.emplace_back("FizikAlgoritma3.destroyClonef", handleValue(FizikAlgoritma3::destroyClonef));
    v.emplace_back("Meteor.meteorKlon", handleValue(Meteor::meteorKlon));
    v.emplace_back("Meteor.meteorX", Meteor::meteorX);
    v.emplace_back("Meteor.meteorOlustuMu", Meteor::meteorOlustuMu);
    v.emplace_back("OyunYoneticisi.AnaMenuyeDon", OyunYoneticisi::AnaMenuyeDon);
    v.emplace_back("OyunYoneticisi.arkaPlanRandom", OyunYoneticisi::arkaPlanRandom);
    v.emplace_back("OyunYoneticisi.sesVerisi", OyunYoneticisi::sesVerisi);
    v.emplace_back("OyunYoneticisi.CanvasDurum", OyunYoneticisi::CanvasDurum);
    v.emplace_back("OyununFizigi.uzaklikY", OyununFizigi::uzaklikY);
    v.emplace_back("OyununFizigi.soldakiYNoktasi", OyununFizigi::soldakiYNoktasi);
    v.emplace_back("OyununFizigi.e", OyununFizigi::e);
    v.emplace_back("OyununFizigi.clone", handleValue(OyununFizigi::clone));
    v.emplace_back("YeniKameraTakip.speed", YeniKameraTakip::speed);
    v.emplace_back("YuksekSkor.skor", YuksekSkor::skor);
    v.emplace_back("YuksekSkor.yuksekSkor", YuksekSkor::yuksekSkor);
    v.emplace_back("IlkOyunRehberi.yakalananZiplama", IlkOyunRehberi::yakalananZiplama);
    return v;
}

void resetClassWideValues() {
    AnaMenu::resetClassWide();
    FizikAlgoritma3::resetClassWide();
    Meteor::resetClassWide();
    GoogleAdsOlumArasi::resetClassWide();
    OyunYoneticisi::resetClassWide();
    OyununFizigi::resetClassWide();
    YeniKameraTakip::resetClassWide();
    YuksekSkor::resetClassWide();
    IlkOyunRehberi::resetClassWide();
    setLanguage(Language::Turkish);  // the texts' language at launch, until the application chooses
}

}  // namespace roket

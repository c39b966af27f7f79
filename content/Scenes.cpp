#include "Scenes.h"

#include "camera/YeniKameraTakip.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "menus/AnaMenu.h"
#include "platform/Engine.h"
#include "services/GoogleAdsOlumArasi.h"

namespace roket {

void registerScenes(Engine& engine) {
    engine.registerScene(kGirisBuildIndex, "Giris", buildGirisScene);
    engine.registerScene(kOyunBuildIndex, "Oyun", buildOyunScene);
    engine.registerClassOperation("GoogleAdsOlumArasi.RequestInterstitial",
                                  [] { GoogleAdsOlumArasi::RequestInterstitial(); });
}

std::vector<std::pair<std::string, ClassWideValue>> classWideValues() {
    std::vector<std::pair<std::string, ClassWideValue>> v;
    v.emplace_back("AnaMenu.AnaMenuyeDonBasildi", AnaMenu::AnaMenuyeDonBasildi);
    v.emplace_back("AnaMenu.MenuDegiskeni", AnaMenu::menuDegiskeni());
    v.emplace_back("OyunYoneticisi.AnaMenuyeDon", OyunYoneticisi::AnaMenuyeDon);
    v.emplace_back("OyunYoneticisi.arkaPlanRandom", OyunYoneticisi::arkaPlanRandom);
    v.emplace_back("OyunYoneticisi.sesVerisi", OyunYoneticisi::sesVerisi);
    v.emplace_back("OyunYoneticisi.CanvasDurum", OyunYoneticisi::CanvasDurum);
    v.emplace_back("YeniKameraTakip.speed", YeniKameraTakip::speed);
    v.emplace_back("YuksekSkor.skor", YuksekSkor::skor);
    v.emplace_back("YuksekSkor.yuksekSkor", YuksekSkor::yuksekSkor);
    return v;
}

void resetClassWideValues() {
    AnaMenu::resetClassWide();
    GoogleAdsOlumArasi::resetClassWide();
    OyunYoneticisi::resetClassWide();
    YeniKameraTakip::resetClassWide();
    YuksekSkor::resetClassWide();
}

}  // namespace roket

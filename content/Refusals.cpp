// Presses that cannot act, answered: a buy button without the coins to cover the price shakes, plays
// the refusal sound and shows how many coins are missing; any button pressed while it is not
// interactable shakes (when it has a shake) and plays the refusal sound. Applied last to a built
// scene, outside the tap sound, so a refused press does not also click.
#include <cmath>
#include <string>

#include "common/Karakterler.h"
#include "common/StoreKeys.h"
#include "content/Interface.h"
#include "content/LookValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "menus/BasisReddi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/device/AdService.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {

constexpr float kShake = 0.3f;

// The shake around the button's own place, raised through "Bos".
Animator& addShake(Button& button) {
    const float x = button.offset.x;
    auto& a = button.object().add<Animator>();
    a.declare("Bos");
    a.unscaledTime = true;
    a.addClip({"BosBasis",
               "Bos",
               0.5f,
               false,
               kShake,
               false,
               {{AnimatedProperty::UiOffsetX,
                 {{0.0f, x},
                  {kShake * 0.2f, x - 10.0f},
                  {kShake * 0.4f, x + 10.0f},
                  {kShake * 0.6f, x - 6.0f},
                  {kShake * 0.8f, x + 4.0f},
                  {kShake, x}},
                 ""}},
               {}});
    return a;
}

// The character a "K<n>SatinAlButonu" buys, or 0.
int characterBoughtBy(const std::string& name) {
    for (std::int32_t n = 2; n <= karakter::kSayi; ++n)
        if (name == std::string(karakter::karakter(n).ad) + "SatinAlButonu") return n;
    return 0;
}

std::string coinsShort(long long missing) {
    std::string line = text(Text::CoinsShort);
    const auto at = line.find("{n}");
    if (at != std::string::npos) line.replace(at, 3, std::to_string(missing));
    return line;
}

// The gift asks for an advert, which takes a moment to load: from the tap on, its caption says it
// is loading and the gift breathes, until the advert shows. When none can be loaded, the press has
// done nothing else the player can see: the button answers as a refused press, with the reason.
// Another tap meanwhile asks again, as it always has.
class HediyeReddi : public Script {
public:
    const char* className() const override { return "HediyeReddi"; }
    BasisReddi* cevap = nullptr;
    Button* buton = nullptr;
    Animator* sallama = nullptr;
    TextLabel* yazi = nullptr;  // the gift's caption
    std::string bekleMetni;     // while the advert loads
    // A service that never answers is not waited on for ever.
    static constexpr float kEnUzunBekleme = 10.0f;
    static constexpr float kSoluk = 0.8f;  // seconds of one breath

    void basildi() {
        if (AdService* ads = engine().ads()) izlenen_ = ads->records().size();
        if (!bekliyor_) {
            bekliyor_ = true;
            if (yazi) asilMetin_ = yazi->text;
            asilSaydamlik_ = buton->color.a;
        }
        beklenen_ = 0.0f;
        goster();
    }
    void perFrame() override {
        if (bekliyor_) {
            beklenen_ += engine().clock().unscaledFrameTime();
            if (beklenen_ >= kEnUzunBekleme) bitir();
        }
        AdService* ads = engine().ads();
        if (!ads || izlenen_ == kYok) {
            if (bekliyor_) goster();
            return;
        }
        const auto& records = ads->records();
        for (std::size_t i = izlenen_; i < records.size(); ++i) {
            const AdRecord& r = records[i];
            if (r.format != AdFormat::Rewarded || r.adUnit != ads->units().rewardedMenu) continue;
            if (r.event == "load-failed") cevap->reddet(*buton, sallama, text(Text::NoAdvert));
            if (r.event == "load-failed" || r.event == "load" || r.event == "show") {
                izlenen_ = kYok;
                bitir();
                return;
            }
        }
        izlenen_ = records.size();
        if (bekliyor_) goster();
    }

private:
    void goster() {
        if (yazi) yazi->text = bekleMetni;
        const float t = std::fmod(beklenen_, kSoluk) / kSoluk;
        buton->color.a = asilSaydamlik_ * (0.55f + 0.45f * std::abs(std::cos(t * 3.14159265f)));
    }
    void bitir() {
        if (!bekliyor_) return;
        bekliyor_ = false;
        if (yazi) yazi->text = asilMetin_;
        buton->color.a = asilSaydamlik_;
    }
    static constexpr std::size_t kYok = static_cast<std::size_t>(-1);
    std::size_t izlenen_ = kYok;
    bool bekliyor_ = false;
    float beklenen_ = 0.0f;
    std::string asilMetin_;
    float asilSaydamlik_ = 1.0f;
};

bool offline(const Button& b) {
    return b.object().scene().engine().reachability() == Reachability::NotReachable;
}

// The double-coins offer says on its button that it needs the internet while there is none.
class InternetGerekli : public Script {
public:
    const char* className() const override { return "InternetGerekli"; }
    Button* buton = nullptr;
    std::string yazi;  // the button's own caption
    void perFrame() override { buton->caption = offline(*buton) ? text(Text::NeedsInternet) : yazi; }
};

}  // namespace

void addRefusals(Scene& scene) {
    SceneObject& canvas = makeCanvas(scene, "RetCanvas", 90);
    UiImage& backing = makePanel(scene, &canvas, "RetNedeni", {0.0f, 0.0f}, {}, {300.0f, 36.0f},
                                 {0.04f, 0.05f, 0.14f, 0.92f}, "ui/panel");
    backing.blocksPointer = false;
    TextLabel& reason =
        makeLabel(scene, &backing.object(), "RetNedeniYazi", "", {0.5f, 0.5f}, {}, {284.0f, 30.0f}, 20.0f);
    reason.color = look::kGold;
    backing.object().setActive(false);

    auto& refusals = scene.create("BasisReddi").add<BasisReddi>();
    refusals.retSesi = &scene.create("efekt_refuse").add<AudioSource>("sounds/refuse", false, false);
    BasisReddi* answer = &refusals;

    std::vector<Button*> buttons;
    for (SceneObject* o : scene.objects())
        if (auto* b = o->get<Button>()) buttons.push_back(b);
    for (Button* b : buttons) {
        if (b->object().name() == "HediyeButonu" && !b->object().animator()) {
            auto& watch = scene.create("HediyeReddi").add<HediyeReddi>();
            watch.cevap = answer;
            watch.buton = b;
            watch.sallama = &addShake(*b);
            if (SceneObject* caption = scene.find("HediyeYazisi")) watch.yazi = caption->get<TextLabel>();
            watch.bekleMetni = text(Text::Loading);
            HediyeReddi* w = &watch;
            auto inner = b->onClick;
            // The gift is an advert: without the internet there is none to ask for.
            b->onClick = [answer, b, w, inner] {
                if (offline(*b)) {
                    answer->reddet(*b, w->sallama, text(Text::NeedsInternet));
                    return;
                }
                w->basildi();
                if (inner) inner();
            };
            b->onRefused = [answer, b, w] { answer->reddet(*b, w->sallama, ""); };
            continue;
        }
        if (b->object().name() == "buton" && b->object().parent() && b->object().parent()->name() == "menu") {
            auto& says = b->object().add<InternetGerekli>();
            says.buton = b;
            says.yazi = b->caption;
            auto inner = b->onClick;
            b->onClick = [answer, b, inner] {
                if (offline(*b)) {
                    answer->reddet(*b, nullptr, text(Text::NeedsInternet));
                    return;
                }
                if (inner) inner();
            };
            b->onRefused = [answer, b] { answer->reddet(*b, nullptr, ""); };
            continue;
        }
        const int character = characterBoughtBy(b->object().name());
        Animator* shake = nullptr;
        if (character) shake = &addShake(*b);
        b->onRefused = [answer, b, shake] { answer->reddet(*b, shake, ""); };
        if (!character) continue;
        auto inner = b->onClick;
        b->onClick = [answer, b, shake, character, inner] {
            const long long coins = b->object().scene().engine().store().getInt(keys::kCoinDegeri);
            const long long price = karakter::karakter(character).fiyat;
            if (coins < price) {
                answer->reddet(*b, shake, coinsShort(price - coins));
                return;
            }
            if (inner) inner();
        };
    }
    refusals.neden = &reason;
    refusals.nedenArkasi = &backing;
}

}  // namespace roket

// The game scene's online parts: the connectivity overlay, the double-coins offer on the game-over
// screen and the interstitial between runs.
#include "content/Interface.h"
#include "content/OnlineContent.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "online/GoogleADs.h"
#include "online/GoogleAdsOlumArasi.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

namespace {

constexpr float kSlideIn = 0.25f;  // seconds

// The offer sits on the game-over screen (content/OyunGameOverScreen.cpp). Its script is on the
// offer's own panel `menu`, with the button `buton` inside it: once the offer is hidden (a run
// without coins, or a credited reward) the script stops with it, so the offer stays closed for the rest of
// this game over instead of coming back on the next frame.
void buildDoubleCoinsOffer(OyunParts& parts) {
    SceneObject& menu = *parts.offer;
    auto& offer = menu.add<GoogleADs>();
    offer.buton = &parts.offerButton->object();
    offer.menu = &menu;
    bind(*parts.offerButton, offer, "CreateAndLoadRewardedAd");

    // Slides in from the right when the game-over screen comes up. It also keeps the offer out of
    // sight on that first frame, before the script has had its first look at the run's coins.
    auto& slide = menu.add<Animator>();
    slide.unscaledTime = true;
    slide.addClip({"IkiKatGiris",
                   "",
                   0.5f,
                   false,
                   kSlideIn,
                   false,
                   {{AnimatedProperty::UiOffsetX, {{0.0f, 520.0f}, {kSlideIn, 0.0f}}, ""}},
                   {}});
}

}  // namespace

void buildOyunServices(Scene& scene, OyunParts& parts) {
    buildDoubleCoinsOffer(parts);
    scene.create("GoogleAdsOlumArasi").add<GoogleAdsOlumArasi>();
    // The offline band: along the foot of the screen, under the direction buttons, where it hides
    // nothing of the course.
    buildConnectivityOverlay(scene, {{0.5f, 0.0f}, {0.0f, 15.0f}, {430.0f, 26.0f}});
}

}  // namespace roket

// The game scene's services: the connectivity overlay, the double-coins offer on the game-over
// screen and the interstitial between runs.
#include "content/Build.h"
#include "content/SceneParts.h"
#include "content/ServicesContent.h"
#include "content/Texts.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "services/GoogleADs.h"
#include "services/GoogleAdsOlumArasi.h"

namespace roket {

namespace {

constexpr float kOfferY = -12.0f;  // between the run's figures and the restart button of the game-over panel
constexpr float kSlideIn = 0.25f;  // seconds

// The offer sits on the game-over screen. Its script is on the offer's own panel `menu`, with the
// button `buton` inside it: once the offer is hidden (a run without coins, or a credited reward)
// the script stops with it, so the offer stays closed for the rest of this game over instead of
// coming back on the next frame.
void buildDoubleCoinsOffer(Scene& scene, OyunParts& parts) {
    UiImage& panel = makePanel(scene, parts.overScreen, "menu", {0.5f, 0.5f}, {0.0f, kOfferY},
                               {320.0f, 116.0f}, {0.16f, 0.2f, 0.42f, 0.96f}, "ui/panel");
    panel.order = 1;
    SceneObject& menu = panel.object();
    TextLabel& heading = makeLabel(scene, &menu, "IkiKatBaslik", text(Text::DoubleCoins), {0.5f, 1.0f},
                                   {0.0f, -26.0f}, {300.0f, 32.0f}, 24.0f);
    heading.color = {1.0f, 0.86f, 0.3f, 1.0f};
    heading.order = 2;
    Button& button = makeButton(scene, &menu, "buton", text(Text::WatchAd), "ui/button", {0.5f, 0.0f},
                                {0.0f, 38.0f}, {270.0f, 56.0f});
    button.order = 2;
    UiImage& tv = makePanel(scene, &button.object(), "IkiKatIkon", {0.0f, 0.5f}, {24.0f, 0.0f},
                            {28.0f, 28.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, "ui/tv");
    tv.blocksPointer = false;
    tv.order = 3;

    parts.offer = &menu;
    parts.offerHeading = &heading;

    auto& offer = menu.add<GoogleADs>();
    offer.buton = &button.object();
    offer.menu = &menu;
    bind(button, offer, "CreateAndLoadRewardedAd");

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
    buildDoubleCoinsOffer(scene, parts);
    scene.create("GoogleAdsOlumArasi").add<GoogleAdsOlumArasi>();
    // The offline band: along the foot of the screen, under the direction buttons, where it hides
    // nothing of the course.
    buildConnectivityOverlay(scene, {{0.5f, 0.0f}, {0.0f, 15.0f}, {430.0f, 26.0f}});
}

}  // namespace roket

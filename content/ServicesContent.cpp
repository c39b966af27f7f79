// The connectivity overlay: three layers, opened one after the other while the device is offline
// and closed in the reverse order once it is back.
//
// The gate sets the layers' animator parameters; the animations call the gate back at their ends:
//   back fade opened  -> ArkaFadeAcildi     back fade closed  -> ArkaFadeKapandi
//   front fade opened -> OnFadeAcildi       front fade closed -> ArkaFadeAcildi
//   logo opened       -> LogoAcildi         logo closed       -> OnFadeAcildi
// A clip starts when its parameter crosses 0.5. The gate never clears "KapanB" and "KapanP", so
// a layer also closes when its opening parameter falls back to 0 (the gate clears that one in
// the same rule): otherwise the second loss of the network would leave the overlay up for good.
// A layer's animator starts afresh when the gate shows the layer, so an opening parameter left
// at 1 (the network back in the very frame the logo finished opening) still opens it next time;
// the opening clip comes last in each list, so it wins over a closing parameter left at 1.
// The animators run on unscaled time, since a game over or a pause stops the clock.
//
// Presses are held back by one invisible full-screen element under the back fade, shown by the
// back fade's opening and hidden at the end of its closing. A back fade that is closed already
// while the gate still waits for it (the network lost and found again while it was closing)
// then leaves nothing in the way of the screen beneath.
#include "content/ServicesContent.h"

#include "content/Build.h"
#include "content/Texts.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "services/Network.h"

namespace roket {

namespace {

// Animation events call scripts on the animator's own object; each layer hands them on to the gate.
class AnimationEventRelay : public Script {
public:
    explicit AnimationEventRelay(Script& target) : target_(&target) {}
    const char* className() const override { return "AnimationEventRelay"; }
    bool invoke(std::string_view name) override { return target_->invoke(name); }

private:
    Script* target_;
};

constexpr float kBackAlpha = 0.93f;
constexpr float kOpen = 0.35f;  // seconds
constexpr float kClose = 0.3f;
constexpr float kLogoY = -150.0f;  // from the top: where the menu has its own logo
constexpr float kCardY = -20.0f;

Animator& layerAnimator(SceneObject& layer, Network& gate) {
    layer.add<AnimationEventRelay>(gate);
    auto& a = layer.add<Animator>();
    a.unscaledTime = true;
    a.restartOnActivation = true;
    return a;
}

AnimationTrack alpha(float from, float to, float length, const char* child = "") {
    return {AnimatedProperty::Alpha, {{0.0f, from}, {length, to}}, child};
}

}  // namespace

Network& buildConnectivityOverlay(Scene& scene) {
    SceneObject& root = makeCanvas(scene, "Network", kConnectivityOverlayOrder);
    auto& gate = root.add<Network>();

    // The back fade darkens the whole screen.
    UiImage& back = makePanel(scene, &root, "arkaFade", {0.5f, 0.5f}, {}, {4000.0f, 4000.0f},
                              {0.02f, 0.03f, 0.09f, 0.0f});
    back.blocksPointer = false;
    SceneObject& blocker = scene.create("arkaFadeEngel", &back.object());
    auto& wall = blocker.add<UiElement>();
    wall.size = {4000.0f, 4000.0f};
    blocker.setActive(false);
    Animator& backAnimator = layerAnimator(back.object(), gate);
    backAnimator.declare("AcilB");
    backAnimator.declare("KapanB");
    const AnimationClip backOpen{
        "AcilB",
        "AcilB",
        0.5f,
        false,
        kOpen,
        false,
        {alpha(0.0f, kBackAlpha, kOpen), {AnimatedProperty::Visible, {{0.0f, 1.0f}}, "arkaFadeEngel"}},
        {{kOpen, "ArkaFadeAcildi"}}};
    AnimationClip backClose{"KapanB",
                            "KapanB",
                            0.5f,
                            false,
                            kClose,
                            false,
                            {alpha(kBackAlpha, 0.0f, kClose),
                             {AnimatedProperty::Visible,
                              {{0.0f, 1.0f}, {kClose * 0.999f, 1.0f}, {kClose, 0.0f}},
                              "arkaFadeEngel"}},
                            {{kClose, "ArkaFadeKapandi"}}};
    backAnimator.addClip(backClose);
    backClose.name = "AcilB-bitti";
    backClose.parameter = "AcilB";
    backClose.whenBelow = true;
    backAnimator.addClip(backClose);
    backAnimator.addClip(backOpen);

    // The front fade: the message card, sliding up as it fades in.
    UiImage& front = makePanel(scene, &root, "onFade", {0.5f, 0.5f}, {0.0f, kCardY}, {360.0f, 230.0f},
                               {0.14f, 0.18f, 0.42f, 0.0f}, "ui/panel");
    front.order = 1;
    front.blocksPointer = false;
    UiImage& icon = makePanel(scene, &front.object(), "onFadeIkon", {0.5f, 1.0f}, {0.0f, -62.0f},
                              {84.0f, 84.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, "ui/wifi_off");
    icon.blocksPointer = false;
    icon.order = 2;
    // Inside the card's frame with a margin: a line too long for its box is set smaller to fit.
    TextLabel& title = makeLabel(scene, &front.object(), "onFadeBaslik", text(Text::NoInternet), {0.5f, 0.0f},
                                 {0.0f, 78.0f}, {300.0f, 36.0f}, 18.0f);
    title.color = {1.0f, 1.0f, 1.0f, 0.0f};
    title.order = 2;
    TextLabel& hint = makeLabel(scene, &front.object(), "onFadeAciklama", text(Text::CheckConnection),
                                {0.5f, 0.0f}, {0.0f, 40.0f}, {300.0f, 28.0f}, 18.0f);
    hint.color = {0.78f, 0.84f, 0.95f, 0.0f};
    hint.order = 2;
    Animator& frontAnimator = layerAnimator(front.object(), gate);
    frontAnimator.declare("AcilP");
    frontAnimator.declare("KapanP");
    auto card = [](float from, float to, float length) {
        return std::vector<AnimationTrack>{
            alpha(from * 0.95f, to * 0.95f, length),
            alpha(from, to, length, "onFadeIkon"),
            alpha(from, to, length, "onFadeBaslik"),
            alpha(from, to, length, "onFadeAciklama"),
            {AnimatedProperty::UiOffsetY,
             {{0.0f, kCardY - 50.0f * (1.0f - from)}, {length, kCardY - 50.0f * (1.0f - to)}},
             ""}};
    };
    AnimationClip frontClose{"KapanP",
                             "KapanP",
                             0.5f,
                             false,
                             kClose,
                             false,
                             card(1.0f, 0.0f, kClose),
                             {{kClose, "ArkaFadeAcildi"}}};
    frontAnimator.addClip(frontClose);
    frontClose.name = "AcilP-bitti";
    frontClose.parameter = "AcilP";
    frontClose.whenBelow = true;
    frontAnimator.addClip(frontClose);
    frontAnimator.addClip(
        {"AcilP", "AcilP", 0.5f, false, kOpen, false, card(0.0f, 1.0f, kOpen), {{kOpen, "OnFadeAcildi"}}});

    // The logo drops in over the card, then bobs while the game waits for the network.
    UiImage& logo = makePanel(scene, &root, "logo", {0.5f, 1.0f}, {0.0f, kLogoY}, {320.0f, 130.0f},
                              {1.0f, 1.0f, 1.0f, 0.0f}, "logo");
    logo.order = 3;
    logo.blocksPointer = false;
    Animator& logoAnimator = layerAnimator(logo.object(), gate);
    logoAnimator.declare("AcilLogo");
    logoAnimator.declare("LogoDon");
    logoAnimator.declare("KapanLogo");
    // The waiting loop follows the opening: "LogoDon" rises as "AcilLogo" falls, and "LogoDon" is
    // left at 1 when the network returns during an opening, so the fall starts it as well.
    AnimationClip waiting{
        "LogoDon",
        "LogoDon",
        0.5f,
        false,
        1.6f,
        true,
        {{AnimatedProperty::UiOffsetY, {{0.0f, kLogoY}, {0.8f, kLogoY + 14.0f}, {1.6f, kLogoY}}, ""},
         {AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.8f, 0.75f}, {1.6f, 1.0f}}, ""}},
        {}};
    logoAnimator.addClip(waiting);
    waiting.name = "AcilLogo-bitti";
    waiting.parameter = "AcilLogo";
    waiting.whenBelow = true;
    logoAnimator.addClip(waiting);
    logoAnimator.addClip({"KapanLogo",
                          "KapanLogo",
                          0.5f,
                          false,
                          kClose,
                          false,
                          {alpha(1.0f, 0.0f, kClose),
                           {AnimatedProperty::UiOffsetY, {{0.0f, kLogoY}, {kClose, kLogoY + 60.0f}}, ""}},
                          {{kClose, "OnFadeAcildi"}}});

    logoAnimator.addClip({"AcilLogo",
                          "AcilLogo",
                          0.5f,
                          false,
                          kOpen,
                          false,
                          {alpha(0.0f, 1.0f, kOpen),
                           {AnimatedProperty::UiOffsetY, {{0.0f, kLogoY + 60.0f}, {kOpen, kLogoY}}, ""}},
                          {{kOpen, "LogoAcildi"}}});

    gate.ArkaFade = &backAnimator;
    gate.OnFade = &frontAnimator;
    gate.Logo = &logoAnimator;
    gate.arkaFade = &back.object();
    gate.onFade = &front.object();
    gate.logo = &logo.object();
    return gate;
}

}  // namespace roket

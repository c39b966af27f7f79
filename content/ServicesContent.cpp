// The connectivity overlay: three layers, opened one after the other while the device is offline
// and closed in the reverse order once it is back.
//
// The gate sets the layers' animator parameters; the animations call the gate back at their ends:
//   back fade opened  -> ArkaFadeAcildi     back fade closed  -> ArkaFadeKapandi
//   front fade opened -> OnFadeAcildi       front fade closed -> ArkaFadeAcildi
//   logo opened       -> LogoAcildi         logo closed       -> OnFadeAcildi
// The gate clears some parameters and leaves others standing at 1, and a flap of the network can
// leave a layer with an instruction that already stands when the gate asks for it again. So no
// clip here waits for a parameter to cross: each layer plays the latest instruction still
// standing, and starts it afresh when the gate shows the layer again.
//
// A layer reports its close only once the layers above it are closed and have reported theirs.
// The network lost again while the back fade closes opens the front fade over it; had the back
// fade reported at once, the gate would take that report, then the front fade's, and wait at
// state 1 for a close that was over already: the overlay would stay up, or the next loss would
// open it only in part.
// The animators run on unscaled time, since a game over or a pause stops the clock.
//
// Presses are held back by one invisible full-screen element under the back fade, shown by the
// back fade's opening and hidden at the end of its closing.
#include "content/ServicesContent.h"

#include <functional>
#include <string>

#include "content/Build.h"
#include "content/Texts.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "services/Network.h"

namespace roket {

namespace {

// Animation events call scripts on the animator's own object; each layer hands them on to the
// gate. A close report is held while a layer above is still up, and dropped if the layer opens
// again meanwhile.
class AnimationEventRelay : public Script {
public:
    explicit AnimationEventRelay(Script& target) : target_(&target) {}
    const char* className() const override { return "AnimationEventRelay"; }
    bool invoke(std::string_view name) override {
        if (name == heldReport && layerAbove && layerAbove()) {
            holding_ = true;
            return true;
        }
        return target_->invoke(name);
    }
    bool hasOperation(std::string_view name) const override { return target_->hasOperation(name); }
    void perFrame() override {
        if (!holding_) return;
        if (object().animator()->currentClip() != heldClip) {
            holding_ = false;
        } else if (!layerAbove()) {
            holding_ = false;
            target_->invoke(heldReport);
        }
    }

    bool holding() const { return holding_; }

    std::string heldReport;            // the close report
    std::string heldClip;              // the close clip that gives it
    std::function<bool()> layerAbove;  // true while a layer above is up

private:
    Script* target_;
    bool holding_ = false;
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
    a.latestStandingWins = true;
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

    // A layer is up while it is shown, unless its close has ended with no opening asked since.
    auto closed = [](SceneObject& layer, const char* open, const char* close) {
        const Animator& a = *layer.animator();
        return !layer.activeSelf() ||
               (a.getFloat(open) <= 0.5f && a.currentClip() == close && a.clipTime() >= kClose);
    };
    SceneObject* frontLayer = &front.object();
    SceneObject* logoLayer = &logo.object();
    // A report the front fade holds goes first: the gate must hear the layers close top down.
    auto& frontRelay = *front.object().get<AnimationEventRelay>();
    frontRelay.heldReport = "ArkaFadeAcildi";
    frontRelay.heldClip = "KapanP";
    frontRelay.layerAbove = [=] { return logoLayer->activeSelf(); };
    auto& backRelay = *back.object().get<AnimationEventRelay>();
    backRelay.heldReport = "ArkaFadeKapandi";
    backRelay.heldClip = "KapanB";
    AnimationEventRelay* frontReports = &frontRelay;
    backRelay.layerAbove = [=] {
        return !closed(*frontLayer, "AcilP", "KapanP") || logoLayer->activeSelf() || frontReports->holding();
    };

    gate.ArkaFade = &backAnimator;
    gate.OnFade = &frontAnimator;
    gate.Logo = &logoAnimator;
    gate.arkaFade = &back.object();
    gate.onFade = &front.object();
    gate.logo = &logo.object();
    return gate;
}

}  // namespace roket

// The connectivity overlay: a band of three layers (the band, its message, the logo), opened one
// after the other while the device is offline and closed in the reverse order once it is back.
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
// The overlay is a band that takes no press: without the internet only the adverts (the gift, the
// double coins, the interstitial) are missing, and the game plays on under it. The front fade and
// the logo are the band's children, so hiding the back fade takes the whole band away.
#include "content/ServicesContent.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/Build.h"
#include "content/LookValues.h"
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

constexpr float kBackAlpha = 0.9f;
constexpr float kOpen = 0.35f;  // seconds
constexpr float kClose = 0.3f;
constexpr float kRise = 8.0f;  // how far the band's message and logo rise into place as they fade in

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

Network& buildConnectivityOverlay(Scene& scene, const OfflineBandPlace& place) {
    SceneObject& root = makeCanvas(scene, "Network", kConnectivityOverlayOrder);
    auto& gate = root.add<Network>();

    // The back fade is the band itself: a strip that says what is missing and lets every press
    // through to the game under it.
    UiImage& back = makePanel(scene, &root, "arkaFade", place.anchor, place.offset, place.size,
                              {0.04f, 0.05f, 0.14f, 0.0f}, "ui/panel");
    back.blocksPointer = false;
    Animator& backAnimator = layerAnimator(back.object(), gate);
    backAnimator.declare("AcilB");
    backAnimator.declare("KapanB");
    const AnimationClip backOpen{"AcilB",
                                 "AcilB",
                                 0.5f,
                                 false,
                                 kOpen,
                                 false,
                                 {alpha(0.0f, kBackAlpha, kOpen)},
                                 {{kOpen, "ArkaFadeAcildi"}}};
    const AnimationClip backClose{"KapanB",
                                  "KapanB",
                                  0.5f,
                                  false,
                                  kClose,
                                  false,
                                  {alpha(kBackAlpha, 0.0f, kClose)},
                                  {{kClose, "ArkaFadeKapandi"}}};
    backAnimator.addClip(backClose);
    backAnimator.addClip(backOpen);

    // The logo at the band's left end, the message beside it: one line, or a heading over a line.
    const bool twoLines = place.size.y >= 44.0f;
    const float logoWidth = twoLines ? 66.0f : place.size.y * 2.4f;
    const float logoX = 8.0f + logoWidth * 0.5f;
    const float textLeft = logoWidth + 16.0f;
    const float textWidth = place.size.x - textLeft - 8.0f;
    const float textX = textLeft + textWidth * 0.5f;

    // The front fade: the message, rising into place as it fades in.
    UiImage& front = makePanel(scene, &back.object(), "onFade", {0.0f, 0.5f}, {textX, 0.0f},
                               {textWidth, place.size.y}, {1.0f, 1.0f, 1.0f, 0.0f});
    front.order = 1;
    front.blocksPointer = false;
    const float lineHeight = twoLines ? place.size.y * 0.42f : place.size.y * 0.8f;
    TextLabel& title = makeLabel(scene, &front.object(), "onFadeBaslik",
                                 text(twoLines ? Text::NoInternet : Text::OfflineLine), {0.5f, 0.5f},
                                 {0.0f, twoLines ? lineHeight * 0.5f : 0.0f}, {textWidth, lineHeight},
                                 twoLines ? 16.0f : 14.0f);
    title.color = look::kGold;
    title.color.a = 0.0f;  // faded in with the band
    title.align = TextLabel::Align::Left;
    title.order = 2;
    TextLabel& hint = makeLabel(scene, &front.object(), "onFadeAciklama",
                                twoLines ? text(Text::OfflineWhatIsOff) : std::string(), {0.5f, 0.5f},
                                {0.0f, -lineHeight * 0.5f}, {textWidth, lineHeight}, 13.0f);
    hint.color = {0.86f, 0.9f, 0.98f, 0.0f};
    hint.align = TextLabel::Align::Left;
    hint.order = 2;
    hint.object().setActive(twoLines);
    Animator& frontAnimator = layerAnimator(front.object(), gate);
    frontAnimator.declare("AcilP");
    frontAnimator.declare("KapanP");
    auto message = [](float from, float to, float length) {
        return std::vector<AnimationTrack>{alpha(from, to, length, "onFadeBaslik"),
                                           alpha(from, to, length, "onFadeAciklama"),
                                           {AnimatedProperty::UiOffsetY,
                                            {{0.0f, -kRise * (1.0f - from)}, {length, -kRise * (1.0f - to)}},
                                            ""}};
    };
    AnimationClip frontClose{"KapanP",
                             "KapanP",
                             0.5f,
                             false,
                             kClose,
                             false,
                             message(1.0f, 0.0f, kClose),
                             {{kClose, "ArkaFadeAcildi"}}};
    frontAnimator.addClip(frontClose);
    frontAnimator.addClip(
        {"AcilP", "AcilP", 0.5f, false, kOpen, false, message(0.0f, 1.0f, kOpen), {{kOpen, "OnFadeAcildi"}}});

    // The logo comes in last, then breathes while the game waits for the network.
    UiImage& logo = makePanel(scene, &back.object(), "logo", {0.0f, 0.5f}, {logoX, 0.0f},
                              {logoWidth, std::min(logoWidth / 2.4f, place.size.y * 0.9f)},
                              {1.0f, 1.0f, 1.0f, 0.0f}, "logo");
    logo.order = 3;
    logo.blocksPointer = false;
    Animator& logoAnimator = layerAnimator(logo.object(), gate);
    logoAnimator.declare("AcilLogo");
    logoAnimator.declare("LogoDon");
    logoAnimator.declare("KapanLogo");
    AnimationClip waiting{"LogoDon",
                          "LogoDon",
                          0.5f,
                          false,
                          1.6f,
                          true,
                          {{AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.8f, 0.7f}, {1.6f, 1.0f}}, ""}},
                          {}};
    logoAnimator.addClip(waiting);
    logoAnimator.addClip(
        {"KapanLogo",
         "KapanLogo",
         0.5f,
         false,
         kClose,
         false,
         {alpha(1.0f, 0.0f, kClose), {AnimatedProperty::UiOffsetY, {{0.0f, 0.0f}, {kClose, kRise}}, ""}},
         {{kClose, "OnFadeAcildi"}}});

    logoAnimator.addClip(
        {"AcilLogo",
         "AcilLogo",
         0.5f,
         false,
         kOpen,
         false,
         {alpha(0.0f, 1.0f, kOpen), {AnimatedProperty::UiOffsetY, {{0.0f, -kRise}, {kOpen, 0.0f}}, ""}},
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

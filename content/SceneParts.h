#pragma once
#include <vector>

#include "content/Texts.h"
#include "platform/core/Math.h"

// The objects one part of a scene's content hands to the others while the scene is built.
// Each subsystem's content lives in its own file and fills in or uses these.

namespace roket {

class AnaMenu;
class Button;
class KarakterTemasi;
class SesAyarlariOyun;
class TextLabel;
class UiElement;
class UiImage;
class Animator;
class OyunYoneticisi;
class Scene;
class SceneObject;

// Where a scene's elements stand on a screen held sideways, each written beside the element where
// it is made; upright they keep the places they are built with (content/SidewaysLayout.cpp).
struct SidewaysPlaces {
    struct Place {
        UiElement* element;
        Vec2 anchor, offset;
        Vec2 size;  // zero: the size it is built with
    };
    // Two columns across the width, each centred on its quarter.
    static constexpr float kLeft = 0.27f, kRight = 0.73f;
    std::vector<Place> places;
    void add(UiElement& element, Vec2 anchor, Vec2 offset, Vec2 size = {}) {
        places.push_back({&element, anchor, offset, size});
    }
};

struct OyunParts {
    SceneObject* camera = nullptr;
    SceneObject* climber = nullptr;
    SceneObject* backgrounds[4] = {};
    SceneObject* warning = nullptr;      // the meteor warning marker
    SceneObject* inGame = nullptr;       // CanvasOyunici
    SceneObject* arrows = nullptr;       // YonTuslari, with SolButonu and SagButonu
    SceneObject* pauseScreen = nullptr;  // CanvasDurdurma
    UiImage* pausePanel = nullptr;       // DurdurmaPanel, with the pause screen's rows
    Button* resume = nullptr;            // the pause screen's way back into the run
    SceneObject* overScreen = nullptr;   // CanvasKaybettin
    OyunYoneticisi* manager = nullptr;
    AnaMenu* menu = nullptr;
    SesAyarlariOyun* soundSettings = nullptr;  // the pause and game-over screens' sound switches
    Animator* climberAnimator = nullptr;       // Animasyoncu, parameters "K1".."K15" (set by the course)
    Animator* cameraShake = nullptr;           // KameraShakeIcin on a child of the camera, "KameraShake"
    bool earlierCourse = false;                // the earlier climber controller and its opening rockets
    KarakterTemasi* contact = nullptr;         // on the climber, ahead of its controller
    TextLabel* runCoins = nullptr;             // the run's coins under the score
    UiImage* scoreCard = nullptr;              // SkorArka, the score's backing
    // The game-over screen's rows: its panel, the run's score, the best, the run's coins, the
    // new-best badge, and the rows under the double-coins offer (which move up without it).
    UiImage* overPanel = nullptr;
    TextLabel* overScore = nullptr;
    TextLabel* overBest = nullptr;
    TextLabel* overCoins = nullptr;
    SceneObject* overBadge = nullptr;
    TextLabel* overPeak = nullptr;  // the run's best height, beside the badge
    std::vector<UiElement*> overRows;
    SceneObject* offer = nullptr;  // the double-coins offer's panel, `menu`
    TextLabel* offerHeading = nullptr;
    Button* offerButton = nullptr;    // `buton`, in the offer
    TextLabel* overReward = nullptr;  // a credited reward's count, rising toward the run's coins
    TextLabel* overStory[3] = {};     // the run's story: how it ended, its badges, the best
    Button* shareButton = nullptr;    // in the game-over panel's corner, where the device shares
    SidewaysPlaces sideways;
};

struct GirisParts {
    SceneObject* camera = nullptr;
    SceneObject* mainPanel = nullptr;  // anaMenu
    AnaMenu* menu = nullptr;
    SidewaysPlaces sideways;
};

// The game scene's course: climber body and controller, rockets, coins, meteors.
void buildOyunCourse(Scene& scene, OyunParts& parts);
// The earlier controller with its spawn point and opening rockets, in place of the current one.
void buildOyunEarlierCourse(Scene& scene, OyunParts& parts);
// Lights, the drifting background, camera shake and other looks.
void buildOyunLook(Scene& scene, OyunParts& parts);
// The sound switches' script, and the game-over screen's music and sound toggles.
void buildOyunSoundSettings(Scene& scene, OyunParts& parts);
// The pause screen on its canvas: the panel with its heading, its three ways and its sound
// switches, each with its sideways place (after the sound settings, whose switches it binds).
void buildOyunPauseScreen(Scene& scene, OyunParts& parts);
// The game-over screen on its canvas, every element in its place with its sideways place (after
// the sound settings, whose switches it binds; before the scripts that drive it).
void buildOyunGameOverScreen(Scene& scene, OyunParts& parts);
// The connectivity overlay, the double-coins offer's script and the interstitial.
void buildOyunServices(Scene& scene, OyunParts& parts);
// What the player sees and hears of each action, the first-run guide and the game-over content.
void buildOyunFeedback(Scene& scene, OyunParts& parts);

// Wide screens: the direction buttons move out to the side space beside the course.
void buildOyunWideLayout(Scene& scene, OyunParts& parts);
// The game-over screen's share button (where the device can share).
void buildOyunShare(Scene& scene, OyunParts& parts);
// Progress: the best and last-run lines, the badge banner and the game-over story (after the
// feedback, whose record sound it shares).
void buildOyunProgress(Scene& scene, OyunParts& parts);

// A panel drops into place whenever it is shown (its children move with it).
void addOpening(UiElement& panel);
// A click for every button tap of the scene (the direction buttons have the jump's sound).
void addTapSounds(Scene& scene);
// Presses that cannot act say why (a purchase without the coins, a button not interactable); applied
// after the tap sounds.
void addRefusals(Scene& scene);
// A reward's "+45", placed to rise toward `offset` on `canvas` (content/SharedFeedback.cpp).
TextLabel& makeRewardRise(Scene& scene, SceneObject& canvas, Vec2 anchor, Vec2 offset);
// The count on `rise` (made by makeRewardRise) counting up and rising, its chime, and a purchase's
// sound. Rises of the coin total count only while `onlyWhile` is up (none: always).
void addRewardCounter(Scene& scene, TextLabel& rise, SceneObject* onlyWhile);

// What the game-over screen calls the best its run raced: the ordinary best, or the day's in a
// daily run (taken as the scene is built, after its load chose the day).
Text bestText();

// The menu scene's readouts, shop and settings.
void buildGirisMenus(Scene& scene, GirisParts& parts);
// The menu scene's connectivity overlay and gift.
void buildGirisServices(Scene& scene, GirisParts& parts);
// The progress panel, its button on the main panel, and the badge banner.
void buildGirisProgress(Scene& scene, GirisParts& parts);
// The panel for a shared run's link (content/GirisSharedRun.cpp).
void buildGirisSharedRun(Scene& scene);
// The course viewer, opened from the settings screen.
void buildCourseViewer(Scene& scene, GirisParts& parts);

// Sideways screens: each scene's elements moved to the places its builders gave them across the
// width whenever the screen turns (content/SidewaysLayout.cpp); called once the scene's interface
// is built.
void arrangeSideways(Scene& scene, const SidewaysPlaces& places);

}  // namespace roket

// The game-over screen. From the top: the heading (with the share button in the panel's corner),
// the run's score with the new-best badge and the height that set it, the best score and the
// run's coins, the run's story, the double-coins offer, then the buttons and the sound switches,
// which rise into the offer's place when there is none. Sideways the run's figures and story stand
// on the left beside the offer, the buttons and switches on the right. Each element is placed
// where it is made, with its sideways place beside it; the scripts that drive the screen come
// after (the offer's in the services, the figures' in the feedback, the story's in the progress,
// the share's in the share).
#include "content/Build.h"
#include "content/LookValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "gameflow/OyunYoneticisi.h"
#include "menus/AnaMenu.h"
#include "menus/SesAyarlariOyun.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

const Color kPale{0.78f, 0.84f, 0.95f, 1.0f};
const Color kHeading{0.85f, 0.85f, 0.92f, 1.0f};

// The panel, its rows under the offer and the offer stand this far lower than the figures would
// leave them, to make room for the run's story between.
constexpr float kStoryRoom = 70.0f;
// The offer, between the run's story and the restart button.
constexpr float kOfferY = -12.0f - kStoryRoom;

}  // namespace

void buildOyunGameOverScreen(Scene& scene, OyunParts& parts) {
    SidewaysPlaces& sideways = parts.sideways;
    SceneObject* screen = parts.overScreen;
    const Vec2 centre{0.5f, 0.5f};

    UiImage& panel = makePanel(scene, screen, "KaybettinPanel", centre, {0.0f, -11.0f - kStoryRoom * 0.5f},
                               {360.0f, 572.0f + kStoryRoom}, {0.2f, 0.06f, 0.08f, 0.96f}, "ui/panel");
    sideways.add(panel, centre, {0.0f, -12.0f}, {760.0f, 420.0f});
    parts.overPanel = &panel;
    // Shown only where the device can share (a browser with the Web Share API).
    Button& share = makeButton(scene, &panel.object(), "PaylasButonu", "", "ui/share", {1.0f, 1.0f},
                               {-58.0f, -68.0f}, {56.0f, 56.0f});
    share.object().setActive(false);
    sideways.add(share, {0.5f, 1.0f}, {-40.0f, -52.0f});
    parts.shareButton = &share;

    sideways.add(makeLabel(scene, screen, "KaybettinBaslik", text(Text::GameOver), centre, {0.0f, 245.0f},
                           {320.0f, 44.0f}, 34.0f),
                 centre, {-190.0f, 160.0f});
    TextLabel& scoreHeading = makeLabel(scene, screen, "KaybettinSkorBaslik", text(Text::Score), centre,
                                        {0.0f, 205.0f}, {200.0f, 24.0f}, 18.0f);
    scoreHeading.color = kHeading;
    sideways.add(scoreHeading, centre, {-190.0f, 124.0f});
    TextLabel& score =
        makeLabel(scene, screen, "KaybettinSkor", "0.00", centre, {0.0f, 172.0f}, {300.0f, 50.0f}, 44.0f);
    sideways.add(score, centre, {-190.0f, 94.0f});
    parts.overScore = &score;

    // The badge stands under the best score, which the run has just raised.
    UiImage& badge =
        makePanel(scene, screen, "YeniRekor", centre, {-80.0f, 74.0f}, {150.0f, 26.0f}, look::kPrizeGold);
    badge.blocksPointer = false;
    TextLabel& badgeText = makeLabel(scene, &badge.object(), "YeniRekorYazi", text(Text::NewRecord), centre,
                                     {}, {140.0f, 24.0f}, 17.0f);
    badgeText.color = {0.25f, 0.1f, 0.02f, 1.0f};
    badge.object().setActive(false);
    sideways.add(badge, centre, {-270.0f, 4.0f});
    parts.overBadge = &badge.object();
    // Beside the badge, the height that set it: the score is the height at the end, which a fall
    // leaves below the run's peak.
    TextLabel& peak =
        makeLabel(scene, screen, "YeniRekorZirve", "", centre, {80.0f, 74.0f}, {150.0f, 26.0f}, 17.0f);
    peak.color = look::kPrizeGold;
    peak.object().setActive(false);
    sideways.add(peak, centre, {-110.0f, 4.0f});
    parts.overPeak = &peak;

    TextLabel& bestHeading = makeLabel(scene, screen, "KaybettinEnYuksekBaslik", text(bestText()), centre,
                                       {-80.0f, 132.0f}, {150.0f, 22.0f},
                                       bestText() == Text::Best ? 18.0f : 15.0f);  // the day's is longer
    bestHeading.color = kHeading;
    sideways.add(bestHeading, centre, {-270.0f, 58.0f});
    TextLabel& best = makeLabel(scene, screen, "KaybettinEnYuksek", "0.00", centre, {-80.0f, 106.0f},
                                {150.0f, 30.0f}, 26.0f);
    sideways.add(best, centre, {-270.0f, 34.0f});
    parts.overBest = &best;
    TextLabel& coinsHeading = makeLabel(scene, screen, "KaybettinCoinBaslik", text(Text::Coins), centre,
                                        {80.0f, 132.0f}, {150.0f, 22.0f}, 18.0f);
    coinsHeading.color = kHeading;
    sideways.add(coinsHeading, centre, {-110.0f, 58.0f});
    SceneObject& coinsRow = scene.create("KaybettinCoinSatiri", screen);
    auto& row = coinsRow.add<UiElement>();
    row.anchor = centre;
    row.offset = {80.0f, 106.0f};
    row.size = {150.0f, 30.0f};
    row.blocksPointer = false;
    sideways.add(row, centre, {-110.0f, 34.0f});
    makePanel(scene, &coinsRow, "KaybettinCoinIkon", centre, {-34.0f, 0.0f}, {24.0f, 24.0f}, {1, 1, 1, 1},
              "ui/coin_icon")
        .blocksPointer = false;
    TextLabel& coins =
        makeLabel(scene, &coinsRow, "KaybettinCoin", "0", centre, {26.0f, 0.0f}, {80.0f, 30.0f}, 26.0f);
    coins.align = TextLabel::Align::Left;
    coins.color = look::kGold;
    parts.overCoins = &coins;

    Button& restart = makeButton(scene, screen, "KaybettinYenidenButonu", text(Text::Restart), "ui/button",
                                 centre, {0.0f, -117.0f - kStoryRoom}, {240.0f, 60.0f});
    restart.mainAction = true;
    restart.color = look::kAgainButton;
    bind(restart, *parts.manager, "YenidenBaslat");
    sideways.add(restart, centre, {190.0f, 14.0f});
    Button& toMenu = makeButton(scene, screen, "KaybettinMenuButonu", text(Text::Menu), "ui/button", centre,
                                {0.0f, -187.0f - kStoryRoom}, {240.0f, 60.0f});
    toMenu.color = look::kAwayButton;
    toMenu.backAction = true;  // the back key on the game-over screen: to the menu, never a restart
    bind(toMenu, *parts.menu, "S2denS1GecisAnimasyonunuOynat");
    sideways.add(toMenu, centre, {190.0f, -56.0f});

    // Side by side under the buttons, a finger tall.
    const Vec2 switchSize{162.0f, 56.0f};
    SesAyarlariOyun& settings = *parts.soundSettings;
    Toggle& music = makeToggle(scene, screen, "OyunBittiMuzik", text(Text::Music), centre,
                               {-84.0f, -252.0f - kStoryRoom}, switchSize);
    settings.OyunBittiMuzik = &music;
    bind(music, settings, "MuzikDurumunuGuncelleBitti");
    sideways.add(music, centre, {106.0f, -124.0f});
    Toggle& sound = makeToggle(scene, screen, "OyunBittiSes", text(Text::Sound), centre,
                               {84.0f, -252.0f - kStoryRoom}, switchSize);
    settings.OyunBittiSes = &sound;
    bind(sound, settings, "SesDurumunuGuncelleBitti");
    sideways.add(sound, centre, {274.0f, -124.0f});
    parts.overRows = {&restart, &toMenu, &music, &sound};

    // The double-coins offer `menu`, over the panel, with its button `buton`.
    UiImage& offer = makePanel(scene, screen, "menu", centre, {0.0f, kOfferY}, {320.0f, 116.0f},
                               {0.16f, 0.2f, 0.42f, 0.96f}, "ui/panel");
    offer.order = 1;
    sideways.add(offer, centre, {190.0f, 118.0f});
    TextLabel& offerHeading = makeLabel(scene, &offer.object(), "IkiKatBaslik", text(Text::DoubleCoins),
                                        {0.5f, 1.0f}, {0.0f, -26.0f}, {300.0f, 32.0f}, 24.0f);
    offerHeading.color = look::kGold;
    offerHeading.order = 2;
    Button& watch = makeButton(scene, &offer.object(), "buton", text(Text::WatchAd), "ui/button",
                               {0.5f, 0.0f}, {0.0f, 38.0f}, {270.0f, 56.0f});
    watch.order = 2;
    UiImage& tv = makePanel(scene, &watch.object(), "IkiKatIkon", {0.0f, 0.5f}, {24.0f, 0.0f}, {28.0f, 28.0f},
                            {1.0f, 1.0f, 1.0f, 1.0f}, "ui/tv");
    tv.blocksPointer = false;
    tv.order = 3;
    parts.offer = &offer.object();
    parts.offerHeading = &offerHeading;
    parts.offerButton = &watch;

    // A credited double-coins reward's count rises toward the run's coins; sideways beside them,
    // clear of the buttons that rise into the offer's place.
    TextLabel& reward = makeRewardRise(scene, *screen, centre, {80.0f, 80.0f});
    sideways.add(reward, centre, {-50.0f, 34.0f});
    parts.overReward = &reward;

    // The run's story, under its figures.
    auto storyLine = [&](const char* name, float y, Color color, float sidewaysY) {
        TextLabel& l = makeLabel(scene, screen, name, "", centre, {0.0f, y}, {320.0f, 20.0f}, 16.0f);
        l.color = color;
        sideways.add(l, centre, {-190.0f, sidewaysY});
        return &l;
    };
    parts.overStory[0] = storyLine("KaybettinSebep", 46.0f, kPale, -24.0f);
    parts.overStory[1] = storyLine("KaybettinRozetler", 25.0f, look::kGold, -46.0f);
    parts.overStory[2] = storyLine("KaybettinFark", 4.0f, kPale, -68.0f);
}

}  // namespace roket

#pragma once
// Every text of the interface, in Turkish (the default) and English, in one table.
//
// The scenes read their texts from here when they are built, so the language is chosen before
// the first scene loads (the application does it from the `language` setting or the system's).
#include <string>

namespace roket {

enum class Language { Turkish, English };

enum class Text {
    Score,      // heading over the score
    Best,       // best score
    LastScore,  // the score of the last run
    Coins,
    Paused,  // pause screen heading
    Resume,
    Restart,
    Menu,
    GameOver,
    Play,
    Shop,
    Select,
    Selected,
    Buy,
    Music,
    Sound,
    On,
    Off,
    Settings,
    Back,
    NoInternet,        // the offline band: its heading over what is off,
    OfflineWhatIsOff,  // ...
    OfflineLine,       // ... or both in one line
    NeedsInternet,     // a press that needs an advert while there is no internet
    DoubleCoins,       // the rewarded offer after a game over
    WatchAd,
    Gift,  // the rewarded gift in the menu
    Loading,
    NewRecord,   // the game-over badge for a run that beat the best score
    GuideHint,   // the first-run guide
    Characters,  // the character shop
    ResetData,   // wiping the stored values, from the settings
    ResetQuestion,
    ResetLine1,
    ResetLine2,
    Reset,
    Cancel,
    AdBadge,  // the house advert
    AdTagline,
    AdRewardIn,  // {n}: whole seconds left
    AdRewardEarned,
    AdClose,
    Course,  // the course viewer
    CourseHint,
    RunPeak,        // the game-over screen: the run's best height, beside the new-best badge
    GuideMeteor,    // the first-run guide's lesson at the first meteors
    GuideMeteorGo,  // ... once the meteor has gone by
    GuideTooEarly,  // the cue of a press away from the ladder's end
    // Progress: the menu's panel, the banners, the lines in the world and the game-over story.
    Progress,  // the panel and its button
    Badges,
    StatRuns,
    StatTotalHeight,
    StatCoins,
    StatMeteors,
    StatBestRun,
    StatAverage,
    BadgeBanner,  // before a badge's name
    PassedBest,   // the banner as the climber passes the best
    LastRunLine,  // the caption of the last run's line
    EndFall,      // what ended the run
    EndMeteor,
    RunBadges,  // before the badges of the run
    RunNoBadge,
    ShortOfBest,  // {d}: metres
    PastBest,
    FirstBest,
    CoinsShort,  // "{n}": the coins a purchase lacks
    Vibration,
    Share,
    ShareMessage,  // "{m}": the run's height
    NoAdvert,
    MoreBadges,       // "{n}": the run's badges not named
    HairShortOfBest,  // short of the best by less than a hundredth as shown
    EndTooEarly,      // a fall after a press away from the ladder's end
    OpenElsewhere,    // another copy of the game holds the saves ...
    PlayHere,         // ... and the button that takes them over
    SharedRun,        // a shared run's link opened: the offer's heading,
    SharedRunLine,    // ... the run's height ("{m}"),
    Race,             // ... racing it as a ghost,
    Watch,            // ... or watching it
    LinkRefused,      // a link that cannot be opened: the heading, and why:
    LinkForeign,      // ... not a run of this game,
    LinkDamaged,      // ... damaged or cut short,
    LinkVersion,      // ... a run of another version of the game
    DailyCourse,      // the menu's entry
    StatDailyBest,    // the progress panel's row of today's daily best
    DailyBest,        // a daily run's best, where an ordinary run names its best
    Ghost,            // the settings' switch of the best run's ghost
    Count
};

void setLanguage(Language language);
Language language();
const std::string& text(Text id);
const std::string& text(Text id, Language language);

// "tr" or "en" from the settings win. Otherwise the system's preferred language code ("tr",
// "en_GB", "de"...): Turkish for Turkish, English for any other language (more players read it),
// and Turkish when the system names none.
Language chooseLanguage(const std::string& setting, const std::string& systemCode);

}  // namespace roket

// The interface texts: Turkish by default, English from the settings or the system's language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Application.h"
#include "app/OnlineSettings.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "content/Texts.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

using namespace roket;

// Checks how the language is chosen, that the text table is full and free of duplicates in each
// language, and that scenes and adverts show the chosen one. The scene checks build a whole
// headless application for every text they read, and look the text up by object name after the
// start. The current language is shared by the whole process, so the code that changes it puts
// Turkish back before it ends, and later tests can count on that.
struct LanguageCase {
    const char* setting;
    const char* system;
    Language expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, TheSettingWinsThenTheSystemThenTurkish) {
    const LanguageCase c = GetParam();
    EXPECT_EQ(chooseLanguage(c.setting, c.system), c.expected)
        << "'" << c.setting << "' '" << c.system << "'";
}

// The setting beats the system: "tr" on an "en_US" system gives Turkish. A system language that is
// neither of the two, such as "de", gives English, while the one-letter "x" falls back to Turkish.
// The tests are named by index because GoogleTest takes only letters, digits and underscores in
// names.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(LanguageCase{"", "", Language::Turkish}, LanguageCase{"", "tr", Language::Turkish},
                      LanguageCase{"", "tr_TR", Language::Turkish}, LanguageCase{"", "en", Language::English},
                      LanguageCase{"", "en_GB", Language::English}, LanguageCase{"", "de", Language::English},
                      LanguageCase{"", "x", Language::Turkish},
                      LanguageCase{"tr", "en_US", Language::Turkish},
                      LanguageCase{"en", "tr", Language::English}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// Count serves as the end of the loop, so it has to stay the last enumerator. A set drops repeats,
// so two entries with the same words leave it one short of Count and fail the size checks.
TEST(TextTable, EveryTextIsThereInBothLanguages) {
    std::set<std::string> turkish, english;
    for (int i = 0; i < static_cast<int>(Text::Count); ++i) {
        const Text t = static_cast<Text>(i);
        EXPECT_FALSE(text(t, Language::Turkish).empty()) << i;
        EXPECT_FALSE(text(t, Language::English).empty()) << i;
        turkish.insert(text(t, Language::Turkish));
        english.insert(text(t, Language::English));
    }
    EXPECT_EQ(turkish.size(), static_cast<std::size_t>(Text::Count));
    EXPECT_EQ(english.size(), static_cast<std::size_t>(Text::Count));
    // The loop would not notice texts that had swapped places, so a few entries are pinned to
    // their exact words.
    EXPECT_EQ(text(Text::Paused, Language::Turkish), "DURAKLATILDI");
    EXPECT_EQ(text(Text::GameOver, Language::Turkish), "OYUN BİTTİ");
    EXPECT_EQ(text(Text::GameOver, Language::English), "GAME OVER");
}

namespace {
// A missing object or one without text gives a phrase in parentheses. It matches no expected text,
// so the caller's comparison fails and shows the reason.
std::string labelOf(Application& app, const char* name) {
    SceneObject* o = app.engine().scene().find(name);
    if (!o) return "(missing " + std::string(name) + ")";
    if (auto* l = o->get<TextLabel>()) return l->text;
    if (auto* b = o->get<Button>()) return b->caption;
    return "(not text)";
}

std::string sceneText(const std::string& language, const char* name, const char* scene = "Oyun") {
    // Class-wide values outlive an application, so what the previous call left behind is cleared
    // before a new one is built.
    resetClassWideValues();
    Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = scene;
    o.language = language;
    Application app(o);
    // The ASSERT macros return without a value, so they cannot be used in a function that returns
    // a string.
    EXPECT_TRUE(app.start());
    const std::string t = labelOf(app, name);
    // The text is already copied, so changing the language back cannot affect the result.
    setLanguage(Language::Turkish);
    return t;
}
}  // namespace

TEST(TextTable, TheGameSceneSpeaksTheChosenLanguage) {
    EXPECT_EQ(sceneText("", "DurdurmaBaslik"), "DURAKLATILDI");
    EXPECT_EQ(sceneText("", "DevamButonu"), "DEVAM");
    EXPECT_EQ(sceneText("en", "DurdurmaBaslik"), "PAUSED");
    EXPECT_EQ(sceneText("en", "KaybettinYenidenButonu"), "RESTART");
    EXPECT_EQ(sceneText("en", "skorBaslik"), "SCORE");
    EXPECT_EQ(sceneText("", "KaybettinEnYuksekBaslik"), "EN YÜKSEK");
    EXPECT_EQ(sceneText("en", "KaybettinEnYuksekBaslik"), "BEST");
    EXPECT_EQ(sceneText("en", "YeniRekorYazi"), "NEW BEST");
}

// These objects belong to the menu, so the scene is named in place of the default one.
TEST(TextTable, TheMenuSceneSpeaksTheChosenLanguage) {
    EXPECT_EQ(sceneText("", "OynaButonu", "Giris"), "OYNA");
    EXPECT_EQ(sceneText("en", "OynaButonu", "Giris"), "PLAY");
    EXPECT_EQ(sceneText("", "MagazaButonu", "Giris"), "KARAKTERLER");
    EXPECT_EQ(sceneText("en", "MagazaButonu", "Giris"), "CHARACTERS");
    EXPECT_EQ(sceneText("en", "SifirlamaHayirButonu", "Giris"), "CANCEL");
    EXPECT_EQ(sceneText("en", "ParkurButonu", "Giris"), "COURSE");
}

TEST(TextTable, TheHouseAdvertSpeaksTheChosenLanguage) {
    EXPECT_EQ(houseAdvertTexts(Language::Turkish).badge, "REKLAM");
    EXPECT_EQ(houseAdvertTexts(Language::Turkish).rewardIn, "Ödül {n} sn sonra");
    EXPECT_EQ(houseAdvertTexts(Language::English).close, "CLOSE");
    EXPECT_EQ(houseAdvertTexts(Language::English).title, "ROKET");  // the game's name is not translated

    Log log;
    Options o;
    o.headless = true;
    // adSettings is not told a language, so the current one decides and has to be set before each
    // call. The Turkish check comes last and leaves the default in place.
    setLanguage(Language::English);
    EXPECT_EQ(adSettings(o, log, nullptr).texts.rewardEarned, "Reward earned!");
    setLanguage(Language::Turkish);
    EXPECT_EQ(adSettings(o, log, nullptr).texts.rewardEarned, "Ödül kazanıldı!");
}

// The music and sound toggles of the menu, the pause screen and the game-over screen: all follow
// the stored switches every frame, and a change of any of them stores its switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interface/Audio.h"
#include "tests/menus/MenuRun.h"

using namespace roket;
using roket::testing::MenuRun;

namespace {

// The toggles in the game scene that follow MuzikDurum, one on the pause screen and one on the
// game-over screen. The list below does the same for SesDurum.
const std::vector<std::string> kGameMusic = {"OyunDurdurmaMuzik", "OyunBittiMuzik"};
const std::vector<std::string> kGameSound = {"OyunDurdurmaSes", "OyunBittiSes"};

// From the menu into the game and its first frames.
void intoTheGame(MenuRun& m) {
    m.press("OynaButonu");
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test goes on and reports its own failures too.
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    m.frames(2);
}

}  // namespace

TEST(SoundSettings, AFreshStoreShowsEveryToggleOn) {
    MenuRun m;
    m.frames(1);
    EXPECT_TRUE(m.toggleOn("AnaMenuMuzik"));
    EXPECT_TRUE(m.toggleOn("AnaMenuSes"));
    intoTheGame(m);
    for (const auto& name : kGameMusic) EXPECT_TRUE(m.toggleOn(name)) << name;
    for (const auto& name : kGameSound) EXPECT_TRUE(m.toggleOn(name)) << name;
    // Walks through the stored keys because getInt gives 0 both for an absent key and for a stored
    // 0, and could not show that nothing was written.
    for (const auto& [key, value] : m.store().ints())
        EXPECT_TRUE(key != "MuzikDurum" && key != "SesDurum")
            << "showing the switches writes nothing: " << key;
}

// A switch is off only when its stored value is exactly 1; absent, 0, 2, -1 and 1000 all show on.
// Each value is tried on one switch while the other stays absent, which would expose a toggle
// bound to the wrong key.
TEST(SoundSettings, TheTogglesInAllThreePlacesAgreeWithTheStore) {
    struct Case {
        bool stored;
        std::int32_t value;
        bool on;
    };
    const std::vector<Case> cases = {{false, 0, true}, {true, 0, true},  {true, 1, false},
                                     {true, 2, true},  {true, -1, true}, {true, 1000, true}};
    for (const Case& c : cases) {
        for (const char* key : {"MuzikDurum", "SesDurum"}) {
            SCOPED_TRACE(std::string(key) + " " + (c.stored ? std::to_string(c.value) : "absent"));
            const bool music = std::string(key) == "MuzikDurum";
            // An empty script leaves the key absent, which is a different case from a stored 0.
            const std::string set =
                c.stored ? "0 set-int " + std::string(key) + " " + std::to_string(c.value) + "\n" : "";
            MenuRun m(set);
            m.frames(1);
            EXPECT_EQ(m.toggleOn(music ? "AnaMenuMuzik" : "AnaMenuSes"), c.on);
            EXPECT_TRUE(m.toggleOn(music ? "AnaMenuSes" : "AnaMenuMuzik")) << "the other switch";
            intoTheGame(m);
            for (const auto& name : music ? kGameMusic : kGameSound)
                EXPECT_EQ(m.toggleOn(name), c.on) << name;
            for (const auto& name : music ? kGameSound : kGameMusic) EXPECT_TRUE(m.toggleOn(name)) << name;
            // Toggles that show the stored value write nothing back: a 2 stays a 2.
            EXPECT_EQ(m.store().getInt(key), c.stored ? c.value : 0);
        }
    }
}

TEST(SoundSettings, SwitchingTheMenuMusicOffSilencesTheGameAndShowsOffThere) {
    MenuRun m;
    m.frames(1);
    m.press("AyarlarButonu");
    m.press("AnaMenuMuzik");
    EXPECT_FALSE(m.toggleOn("AnaMenuMuzik"));
    // The stored value is the reverse of what the toggle shows: 1 for off, 0 for on.
    EXPECT_EQ(m.store().getInt("MuzikDurum"), 1);
    EXPECT_EQ(m.store().getInt("SesDurum"), 0);
    // The refresh sets the toggles from the store every frame, so a tap that had not stored its
    // switch would be undone within these frames.
    m.frames(3);
    EXPECT_FALSE(m.toggleOn("AnaMenuMuzik")) << "the refresh agrees with the tap";
    m.press("AyarlarGeriButonu");
    intoTheGame(m);
    EXPECT_FALSE(m.toggleOn("OyunDurdurmaMuzik"));
    EXPECT_FALSE(m.toggleOn("OyunBittiMuzik"));
    EXPECT_TRUE(m.toggleOn("OyunDurdurmaSes"));
    // The music source is paused and not stopped, so the exact state is compared.
    EXPECT_EQ(m.object("oyunMuzigi").get<AudioSource>()->state(), AudioSource::State::Paused);
}

// Each toggle is tapped twice, storing 1 and then 0, and each time its counterpart on the other
// screen must follow through the store.
TEST(SoundSettings, EachGameToggleStoresItsSwitchAndTheOtherScreenFollows) {
    struct Case {
        const char* screenButton;  // how the screen is brought up
        const char* toggle;
        const char* key;
        const char* follower;  // the same switch on the other screen
    };
    // A null screenButton stands for the game-over screen, which no button brings up; the test
    // ends the run to reach it.
    const std::vector<Case> cases = {
        {"DurdurButonu", "OyunDurdurmaSes", "SesDurum", "OyunBittiSes"},
        {"DurdurButonu", "OyunDurdurmaMuzik", "MuzikDurum", "OyunBittiMuzik"},
        {nullptr, "OyunBittiSes", "SesDurum", "OyunDurdurmaSes"},
        {nullptr, "OyunBittiMuzik", "MuzikDurum", "OyunDurdurmaMuzik"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        MenuRun m({}, "Oyun");
        m.frames(2);
        if (c.screenButton) {
            m.press(c.screenButton);
        } else {
            m.command("call OyunYoneticisi.OyunBitti");
            m.frames(1);
            // A negative result means the screen did not come up, and the toggle on it could not
            // be tapped.
            ASSERT_GE(m.untilGameOverScreen(), 0);
        }
        // Both screens stop game time, so the refresh checked below must not depend on scaled time
        // passing.
        ASSERT_EQ(m.engine().timeScale(), 0.0f);
        m.press(c.toggle);
        EXPECT_EQ(m.store().getInt(c.key), 1);
        m.frames(1);
        EXPECT_FALSE(m.toggleOn(c.follower)) << "the frozen game's refresh still runs";
        m.press(c.toggle);
        EXPECT_EQ(m.store().getInt(c.key), 0);
        m.frames(1);
        EXPECT_TRUE(m.toggleOn(c.follower));
    }
}

// A stored 2 survives when the toggle is already on, since nothing changes. Here the toggle first
// shows off, so the refresh has to flip it, and a flip stores its switch: 1, then 2 from outside,
// then 0 one frame later.
TEST(SoundSettings, AStoredTwoTurnsAnOffToggleOnWhichThenStoresZero) {
    for (const char* scene : {"Giris", "Oyun"}) {
        for (const char* key : {"MuzikDurum", "SesDurum"}) {
            SCOPED_TRACE(std::string(scene) + " " + key);
            MenuRun m("0 set-int " + std::string(key) + " 1\n", scene);
            // These frames let the toggles show the stored 1 as off. Without them the 2 would meet
            // toggles still in their starting state and there might be no flip.
            m.frames(2);
            m.store().setInt(key, 2);
            m.frames(1);
            EXPECT_EQ(m.store().getInt(key), 0);
            // Only the toggles of the loaded scene can be read: one per switch in the menu, two
            // per switch in the game.
            const std::vector<std::string> toggles =
                std::string(scene) == "Giris"
                    ? std::vector<std::string>{std::string(key) == "MuzikDurum" ? "AnaMenuMuzik"
                                                                                : "AnaMenuSes"}
                    : (std::string(key) == "MuzikDurum" ? kGameMusic : kGameSound);
            for (const auto& name : toggles) EXPECT_TRUE(m.toggleOn(name)) << name;
        }
    }
}

TEST(SoundSettings, AfterTheWipeEveryToggleShowsOn) {
    MenuRun m("0 set-int MuzikDurum 1\n0 set-int SesDurum 1\n");
    m.frames(1);
    ASSERT_FALSE(m.toggleOn("AnaMenuMuzik"));
    m.press("AyarlarButonu");
    m.press("VerileriSifirlaButonu");
    // The wipe needs this confirmation; the button before it only asks.
    m.press("SifirlamaEvetButonu");
    EXPECT_TRUE(m.toggleOn("AnaMenuMuzik"));
    EXPECT_TRUE(m.toggleOn("AnaMenuSes"));
    EXPECT_EQ(m.store().getInt("MuzikDurum"), 0);
    m.press("AyarlarGeriButonu");
    // The game's toggles are read as well, since they take their state from the wiped store when
    // the scene loads.
    intoTheGame(m);
    for (const auto& name : kGameMusic) EXPECT_TRUE(m.toggleOn(name)) << name;
    for (const auto& name : kGameSound) EXPECT_TRUE(m.toggleOn(name)) << name;
}

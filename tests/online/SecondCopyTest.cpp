// A second copy of the game on the same save says so on screen, in the game's language, and plays
// nothing until the player takes the save over; the copy that held it commits everything it has,
// lets the file go and says the same, and either can take the save back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/SaveNotice.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/SaveHandover.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;
using roket::testing::GameRunOptions;

namespace {

struct SaveFolder {
    std::string folder;
    SaveFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "roket-second-XXXXXX").string();
        folder = ::mkdtemp(name.data());
    }
    ~SaveFolder() { std::filesystem::remove_all(folder); }
    std::string path() const { return folder + "/roket.db"; }
};

GameRunOptions inTheMenu(const std::string& store, const std::string& language = "tr") {
    return {.scene = "Giris", .store = store, .language = language};
}

bool noticeUp(GameRun& run) {
    SceneObject* o = run.find(SaveNotice::kCanvasName);
    return o && o->activeInScene();
}

std::string noticeLine(GameRun& run) {
    SceneObject* o = run.find(SaveNotice::kLineName);
    return o ? o->get<TextLabel>()->text : "";
}

Button* playHere(GameRun& run) {
    SceneObject* o = run.find(SaveNotice::kButtonName);
    return o ? o->get<Button>() : nullptr;
}

// Frames (at most 2 s of them) until `done` holds.
template <class Done>
bool until(GameRun& run, Done done) {
    for (int i = 0; i < 100 && !done(); ++i) run.frames(1);
    return done();
}

TEST(SecondCopy, ShowsTheNoticeAndTakesTheSaveOverFromTheFirstWhichKeepsNothingBack) {
    SaveFolder save;
    GameRun first(inTheMenu(save.path()));
    first.store().setInt("coinDegeri", 120);
    first.frames(2);
    EXPECT_FALSE(noticeUp(first));

    GameRun second(inTheMenu(save.path()));
    second.frames(1);
    ASSERT_TRUE(noticeUp(second)) << "the second copy says so from its first frame";
    EXPECT_TRUE(second.app().saveInUseElsewhere());
    EXPECT_EQ(noticeLine(second), "Roket başka bir pencerede açık.");
    ASSERT_NE(playHere(second), nullptr);
    EXPECT_EQ(playHere(second)->caption, "Burada oyna");
    EXPECT_EQ(second.engine().timeScale(), 0.0f) << "nothing plays under the notice";
    EXPECT_EQ(second.store().getInt("coinDegeri"), 120) << "it shows what the first has saved";
    // Nothing under the notice answers: every button of the menu is covered.
    for (const char* name : {"OynaButonu", "MagazaButonu", "AyarlarButonu", "HediyeButonu"}) {
        const Vec2 at =
            second.object(name)->get<UiElement>()->screenRect(second.engine().screenSize()).centre();
        const UiElement* top = second.engine().interfaceElementAt(at);
        ASSERT_NE(top, nullptr) << name;
        const std::string topName = top->object().name();
        EXPECT_TRUE(topName.starts_with("BaskaPencere") || topName == SaveNotice::kButtonName)
            << name << ": " << topName;
    }

    second.command("press " + std::string(SaveNotice::kButtonName));
    second.frames(2);
    EXPECT_TRUE(std::filesystem::exists(takeOverRequestPath(save.path())));
    EXPECT_FALSE(playHere(second)->interactable) << "pressed once, it waits for the other copy";

    // The first copy answers at its next look: whatever it changed last is committed before it
    // lets go, whichever frame that is.
    int last = 0;
    for (int i = 1; i <= 40 && !noticeUp(first); ++i) {
        first.store().setInt("coinDegeri", 200 + i);
        last = 200 + i;
        first.frames(1);
    }
    ASSERT_TRUE(noticeUp(first)) << "the first copy let go and says so";
    EXPECT_FALSE(first.store().saves());
    EXPECT_EQ(first.engine().timeScale(), 0.0f);
    EXPECT_EQ(noticeLine(first), "Roket başka bir pencerede açık.");
    EXPECT_TRUE(playHere(first)->interactable);

    ASSERT_TRUE(until(second, [&] { return !noticeUp(second); })) << "the second copy took the save";
    EXPECT_FALSE(second.app().saveInUseElsewhere());
    EXPECT_TRUE(second.store().saves());
    EXPECT_EQ(second.store().getInt("coinDegeri"), last) << "nothing the first copy had was lost";
    EXPECT_NE(second.engine().timeScale(), 0.0f);
    EXPECT_FALSE(std::filesystem::exists(takeOverRequestPath(save.path())));

    // Saved here now, and taken back the same way.
    second.store().setInt("coinDegeri", 999);
    second.frames(1);
    first.command("press " + std::string(SaveNotice::kButtonName));
    first.frames(2);
    ASSERT_TRUE(until(second, [&] { return noticeUp(second); }));
    ASSERT_TRUE(until(first, [&] { return !noticeUp(first); }));
    EXPECT_EQ(first.store().getInt("coinDegeri"), 999);
    first.store().setInt("coinDegeri", 1000);
    first.frames(1);
    EXPECT_EQ(second.store().getInt("coinDegeri"), 999) << "the copy that let go writes nothing";
}

TEST(SecondCopy, SaysItInEnglishWhenTheGameIsInEnglish) {
    SaveFolder save;
    GameRun first(inTheMenu(save.path(), "en"));
    first.frames(1);
    GameRun second(inTheMenu(save.path(), "en"));
    second.frames(1);
    ASSERT_TRUE(noticeUp(second));
    EXPECT_EQ(noticeLine(second), "Roket is open in another window.");
    EXPECT_EQ(playHere(second)->caption, "Play here");
    // By keyboard too: the focus can rest only on the notice's button, and Return presses it.
    second.command("key return");
    second.frames(3);
    EXPECT_EQ(second.app().saveNotice()->state(), SaveNotice::State::Waiting);
}

TEST(SecondCopy, NoNoticeWithoutASaveToShare) {
    GameRun run(inTheMenu("memory"));
    run.frames(30);
    EXPECT_FALSE(noticeUp(run));
    EXPECT_EQ(run.app().saveNotice()->state(), SaveNotice::State::Off);
}

}  // namespace

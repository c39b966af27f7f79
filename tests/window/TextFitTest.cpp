// Every text of the interface fits its label, button or switch at its own size, with a margin, in
// both languages, on every screen a player meets (the drawing would otherwise shrink it).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/Texts.h"
#include "gameflow/GunlukParkur.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Starts a fresh game run for every pair of screen and language, lets the table's entry drive it
// to that screen, and measures each caption on an object that is active there. The room for a text
// comes from its label, button or switch, less this margin on both sides. One font holder serves
// all the runs, so a pixel size opened for one screen is reused by the next. A text that is too
// wide or too tall is reported with its object, screen and language, and the remaining texts are
// still checked.
constexpr float kMargin = 4.0f;  // reference pixels on each side

// Owns one open font for each pixel size asked for, kept until the holder goes.
class Font {
public:
    // SDL_ttf counts its initialisations, so it is started only when nothing else has done so. An
    // empty path means the font file was not found, which is what ready() reports.
    Font() {
        if (TTF_WasInit() == 0) TTF_Init();
        path_ = Assets::path("fonts/DejaVuSans-Bold", ".ttf");
    }
    ~Font() {
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    }
    bool ready() const { return !path_.empty(); }
    // Width and height in pixels of one line at a pixel size.
    std::pair<int, int> measure(const std::string& text, int size) {
        // The map makes a null entry for a new size, and the reference writes the opened font back
        // into it. A second text of the same size therefore finds the font already open.
        TTF_Font*& f = fonts_[size];
        if (!f) f = TTF_OpenFont(path_.c_str(), size);
        int w = 0, h = 0;
        if (f) TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return {w, h};
    }

private:
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
};

// Three frames run after the press, so presses can be chained: the shop entry opens the shop and
// then picks a character in it.
void press(GameRun& run, const char* name) {
    run.command(std::string("press ") + name);
    run.frames(3);
}

// A meteor falls and its warning shows, in a frozen run; returns the climber's height.
float meteorWarning(GameRun& r) {
    // Time stops before anything is moved, so the two frames below run with the game's clock at
    // rest.
    r.command("time-scale 0");
    SceneObject* climber = r.object("Karakter");
    // The height is taken from the point itself, 0.1 above it, so this keeps working if the scene
    // moves that point. The camera gets the same height to keep the climber in view.
    const float y = r.object("meteorOlusturmaNoktasi")->position().y + 0.1f;
    climber->setPosition({climber->position().x, y, 0.0f});
    r.object("Kamera")->setPosition({0.2f, y, -10.0f});
    r.frames(2);
    return y;
}

// One screen to check: the words for the failure message, the scene to start in, and the steps
// that bring a run there.
struct Place {
    const char* what;
    const char* scene;
    std::function<void(GameRun&)> reach;
};

// Each entry gets a run of its own, three frames old, so it need not undo what it changes.
const std::vector<Place> kPlaces = {
    {"the main menu with large figures", "Giris",
     [](GameRun& r) {
         r.command("set-int coinDegeri 999999");
         r.command("set-float yuksekSkor 9999.99");
         r.command("set-float SonOyundakiSkor 9999.99");
         r.frames(2);
     }},
    {"the shop on a character to buy", "Giris",
     [](GameRun& r) {
         press(r, "MagazaButonu");
         press(r, "K15Butonu");
     }},
    {"the shop on the chosen one", "Giris", [](GameRun& r) { press(r, "MagazaButonu"); }},
    {"the settings", "Giris", [](GameRun& r) { press(r, "AyarlarButonu"); }},
    {"the reset question", "Giris",
     [](GameRun& r) {
         press(r, "AyarlarButonu");
         press(r, "VerileriSifirlaButonu");
     }},
    {"a run", "Oyun", [](GameRun& r) { r.frames(2); }},
    {"a press too early", "Oyun",
     [](GameRun& r) {
         r.frames(8);
         press(r, "SagButonu");
     }},
    {"a meteor's warning with the guide's lesson", "Oyun", [](GameRun& r) { meteorWarning(r); }},
    {"a meteor gone by, with the guide's lesson", "Oyun",
     [](GameRun& r) {
         const float y = meteorWarning(r);
         // The meteors go 0.6 below the height at which the warning was raised. Time is still
         // stopped by meteorWarning.
         for (SceneObject* o : r.scene().objects())
             if (o->compareTag("DusecekMetero")) o->setPosition({o->position().x, y - 0.6f, 0.0f});
         r.frames(2);
     }},
    {"the pause screen", "Oyun", [](GameRun& r) { press(r, "DurdurButonu"); }},
    {"a game over with coins and a new best", "Oyun",
     [](GameRun& r) {
         for (int i = 0; i < 3; ++i) {
             // The position is read again for each coin, since the climber may have moved during
             // the frames in between.
             const Vec3 p = r.object("Karakter")->position();
             r.scene().instantiate(*r.scene().findTemplate("Coin"), {p.x, p.y});
             r.frames(3);
         }
         // Stops at the first frame that shows the game over screen; the limit keeps a run that
         // does not end from hanging the test.
         for (int i = 0; i < 900 && !r.object("CanvasKaybettin")->activeSelf(); ++i) r.frames(1);
         r.frames(30);
     }},
    {"a daily run's game over", "Oyun",
     [](GameRun& r) {
         // A best of 2.0 is stored first, so that the climb of 2.4 below beats it and brings up
         // the record's label.
         r.store().setFloat("gunlukEnIyi20270104", 2.0f);
         // The run under way began as an ordinary one, so the choice is made first and the run is
         // then restarted from the pause screen.
         GunlukParkur::secildi = 1;
         press(r, "DurdurButonu");
         press(r, "DurdurmaYenidenButonu");
         const Vec3 p = r.object("Karakter")->position();
         r.object("Karakter")->setPosition({p.x, p.y + 2.4f, 0.0f});
         r.object("Kamera")->setPosition({0.2f, p.y + 2.4f, -10.0f});
         r.frames(3);
         EXPECT_TRUE(r.object("EnYuksekYaziArka")->activeInScene());
         r.object("Karakter")->setPosition({p.x + 3.0f, p.y, 0.0f});
         for (int i = 0; i < 900 && !r.object("CanvasKaybettin")->activeSelf(); ++i) r.frames(1);
         r.frames(30);
         EXPECT_EQ(r.object("KaybettinEnYuksekBaslik")->get<TextLabel>()->text, text(Text::DailyBest));
     }},
    {"offline", "Oyun",
     [](GameRun& r) {
         r.command("reachability none");
         r.frames(120);
     }},
};

}  // namespace

TEST(TextFit, EveryTextFitsItsBoxWithAMarginInBothLanguages) {
    Font font;
    ASSERT_TRUE(font.ready());
    int checked = 0;
    for (const char* language : {"tr", "en"}) {
        for (const Place& place : kPlaces) {
            GameRun run({.scene = place.scene, .language = language});
            run.frames(3);
            place.reach(run);
            for (SceneObject* o : run.scene().objects()) {
                // Texts of closed screens are passed over here; they are measured by the entry
                // that opens their screen.
                if (!o->activeInScene()) continue;
                const std::string where = o->name() + " in " + place.what + " (" + language + ")";
                std::string text;
                float size = 0.0f, room = 0.0f, height = 0.0f;
                if (auto* l = o->get<TextLabel>()) {
                    text = l->text;
                    size = l->fontSize;
                    room = l->size.x - 2.0f * kMargin;
                    height = l->size.y;
                } else if (auto* b = o->get<Button>()) {
                    // As drawn: a caption's size follows the button's height, in the face between
                    // its rounded ends.
                    text = b->caption;
                    // For a button of 300 x 60 the size is 60 * 0.42 = 25.2 and the room is 300 *
                    // 0.84 - 8 = 244. Above a height of about 71 the size stays at 30.
                    size = std::min(b->size.y * 0.42f, 30.0f);
                    room = b->size.x * 0.84f - 2.0f * kMargin;
                    height = b->size.y;
                } else if (auto* t = o->get<Toggle>()) {
                    text = t->caption;
                    const float look = std::min(t->size.y, Toggle::kLookHeight);
                    size = std::min(look * 0.5f, 26.0f);
                    // The switch's track takes its share of the width before the caption does.
                    // With a look of 40 on a toggle 200 wide, the track is min(28, 80) * 1.8 =
                    // 50.4, which leaves 200 - 50.4 - 20 - 8 = 121.6 for the text.
                    const float trackW = std::min(look * 0.7f, t->size.x * 0.4f) * 1.8f;
                    room = t->size.x - trackW - 20.0f - 2.0f * kMargin;
                    height = t->size.y;
                }
                // This also passes over objects with no label, button or toggle, whose text was
                // never filled in.
                if (text.empty()) continue;
                // Fonts open at whole sizes, so 25.2 is measured at 25.
                const auto [w, h] = font.measure(text, static_cast<int>(std::lround(size)));
                EXPECT_LE(static_cast<float>(w), room) << "'" << text << "' is too wide: " << where;
                // SDL_ttf gives at least the font's line height, even for a text of low letters,
                // hence the two pixels of allowance.
                EXPECT_LE(static_cast<float>(h), height + 2.0f) << "'" << text << "' is too tall: " << where;
                ++checked;
            }
        }
    }
    // Without this the test would pass if the screens held nothing to measure.
    EXPECT_GT(checked, 100);
}

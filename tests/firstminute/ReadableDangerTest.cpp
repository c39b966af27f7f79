// Danger a player can read: the meteor warning's countdown says truly when the meteor will cross
// the climber's height and stands where the player looks; the guide teaches the first meteors and
// says "too early"; a run's end shows what ended it for a beat before the game-over screen comes
// in; and that screen's figures never contradict its new-best badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "common/ScoreFormat.h"
#include "gameflow/AtlamaAni.h"
#include "gameflow/IlkOyunRehberi.h"
#include "gameflow/MeteorGeriSayim.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"
#include "tests/support/SceneOf.h"

using namespace roket;
using roket::testing::GameRun;
using roket::testing::SceneOf;

namespace {

bool shown(GameRun& run, const char* name) { return run.object(name)->activeInScene(); }
bool gameOver(GameRun& run) { return run.object("CanvasKaybettin")->activeSelf(); }
bool screenIn(GameRun& run) { return gameOver(run) && run.object("CanvasKaybettin")->get<Canvas>()->shown; }

std::vector<std::string> clips(GameRun& run) {
    std::vector<std::string> out;
    const Json dump = run.dump();
    for (const auto& e : dump["effects"]) out.push_back(e["clip"].get<std::string>());
    return out;
}
bool played(GameRun& run, const std::string& clip) {
    const auto c = clips(run);
    return std::find(c.begin(), c.end(), clip) != c.end();
}

// A meteor placed right on the climber: its trigger meets the climber's at the next step.
void meteorOnTheClimber(GameRun& run) {
    const Vec3 p = run.object("Karakter")->position();
    run.scene().instantiate(*run.scene().findTemplate("meteor"), {p.x + 0.02f, p.y + 0.1f});
}
// The climber dropped out of the camera's frame.
void fallOutOfTheFrame(GameRun& run) {
    const Vec3 k = run.object("Kamera")->position();
    run.command("set-position Karakter " + std::to_string(k.x) + " " + std::to_string(k.y - 1.5f));
}

}  // namespace

// --- The countdown ---

TEST(MeteorCountdown, TheTimeToTheCrossingSolvesTheMotion) {
    struct Case {
        const char* what;
        float d, w, a, expected;
    };
    const Case cases[] = {
        {"steady fall", 2.0f, -0.8f, 0.0f, 2.5f},
        {"falling from rest under gravity", 4.9f, 0.0f, -9.8f, 1.0f},
        {"rising first, then falling back", 1.0f, 1.0f, -2.0f, (1.0f + std::sqrt(5.0f)) / 2.0f},
        {"already level", 0.0f, -1.0f, 0.0f, 0.0f},
        {"rising away at a steady speed", 1.0f, 0.5f, 0.0f, MeteorGeriSayim::kHicbir},
        {"braked before it gets there", 2.0f, -1.0f, 1.0f, MeteorGeriSayim::kHicbir},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MeteorGeriSayim::carpismaZamani(c.d, c.w, c.a), c.expected, 1e-3f) << c.what;
}

// On the real engine, whatever the meteor's gravity (the template's settings may change), and
// with the climber moving: the moment the countdown names is the moment the meteor's trigger
// reaches the climber's height.
TEST(MeteorCountdown, NamesTheMomentTheMeteorReallyCrossesTheClimbersHeight) {
    struct Case {
        float gravityScale, startSpeed, climberSpeed;
    };
    for (const Case c : {Case{0.0f, -0.8f, 0.0f}, Case{0.0f, -0.8f, 0.6f}, Case{0.05f, -0.5f, 0.3f},
                         Case{0.3f, -0.2f, 0.0f}, Case{1.0f, 0.0f, 0.4f}}) {
        SCOPED_TRACE("gravity scale " + std::to_string(c.gravityScale) + ", climber at " +
                     std::to_string(c.climberSpeed));
        SceneObject *climber = nullptr, *warning = nullptr, *meteor = nullptr;
        MeteorGeriSayim* countdown = nullptr;
        SceneOf s([&](Scene& scene) {
            climber = &scene.create("Karakter");
            climber->add<PhysicsBody>(PhysicsBody::Type::Kinematic).setVelocity({0.0f, c.climberSpeed});
            SceneObject& camera = scene.create("Kamera", climber);
            camera.add<Camera>().orthographicSize = 1.45f;
            warning = &scene.create("MeteorUyari");
            warning->setActive(false);
            meteor = &scene.create("meteor");
            meteor->setTag("DusecekMetero");
            meteor->setPosition({0.2f, 6.0f, 0.0f});
            auto& body = meteor->add<PhysicsBody>(PhysicsBody::Type::Dynamic);
            body.setGravityScale(c.gravityScale);
            body.setVelocity({0.0f, c.startSpeed});
            meteor->add<Collider>(Collider::Shape::Circle, Vec2{0.05f, 0.05f}, Vec2{0.0f, -0.1f})
                .setTrigger(true);
            SceneObject& marker = scene.create("MeteorGeriSayim");
            countdown = &marker.add<MeteorGeriSayim>();
            countdown->Karakter = climber;
            countdown->MeteorUyari = warning;
            countdown->Kamera = &camera;
        });
        s.frames(1);
        warning->setActive(true);
        double now = 0.0, worst = 0.0;
        std::vector<double> named;  // now + time left, each frame
        double crossed = -1.0;
        float lastGap = meteor->position().y - 0.1f - climber->position().y;
        for (int i = 0; i < 1500 && crossed < 0.0; ++i) {
            s.frames(1);
            now += 0.02;
            const float gap = meteor->position().y - 0.1f - climber->position().y;
            if (gap <= 0.0f) {
                crossed = now - 0.02 * gap / (gap - lastGap);  // between the two steps
                break;
            }
            ASSERT_TRUE(countdown->sayiyor());
            if (i >= 2) named.push_back(now + countdown->kalan());
            lastGap = gap;
        }
        ASSERT_GT(crossed, 0.0) << "the meteor never crossed";
        for (double t : named) worst = std::max(worst, std::fabs(t - crossed));
        std::printf("crossing at %.2f s; the countdown was off by at most %.3f s\n", crossed, worst);
        EXPECT_LT(worst, 0.05);
        s.frames(2);
        EXPECT_FALSE(countdown->sayiyor()) << "the countdown ends at the crossing";
    }
}

// In the game: the marker stands in the meteor's column at the climber's height (or the nearest
// edge of the view), is at least 48 px across on a 450 x 800 screen, and overlaps neither the
// score nor any button.
TEST(MeteorCountdown, TheMarkerStandsInTheMeteorsColumnAtTheClimbersHeightClearOfScoreAndButtons) {
    GameRun run;
    run.frames(2);
    run.command("time-scale 0");
    SceneObject* climber = run.object("Karakter");
    SceneObject* marker = run.object("meteorOlusturmaNoktasi");
    climber->setPosition({climber->position().x, marker->position().y + 0.1f, 0.0f});
    run.object("Kamera")->setPosition({0.2f, climber->position().y, -10.0f});
    run.frames(2);
    ASSERT_TRUE(shown(run, "MeteorUyari"));
    ASSERT_TRUE(shown(run, "MeteorGeriSayimMerkez"));
    ASSERT_TRUE(shown(run, "MeteorGeriSayimHalka"));
    auto* countdown = run.object("MeteorGeriSayim")->get<MeteorGeriSayim>();
    EXPECT_GT(countdown->kalan(), 3.0f);
    EXPECT_NEAR(run.object("MeteorGeriSayim")->position().x, run.object("MeteorUyari")->position().x, 1e-4f);

    auto rects = [&] {
        std::map<std::string, Rect> r;
        const Json d = run.dump();
        for (const auto& w : d["world"]) r[w["name"]] = Rect{w["x"], w["y"], w["w"], w["h"]};
        for (const auto& u : d["ui"]) r[u["name"]] = Rect{u["x"], u["y"], u["w"], u["h"]};
        return r;
    };
    auto overlaps = [](Rect a, Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // At the climber's height when it is in view; at the edge, clear of the score, when it is far.
    for (const float offset : {0.0f, 1.0f, 2.5f, -2.5f}) {
        run.object("Kamera")->setPosition({0.2f, climber->position().y + offset, -10.0f});
        run.frames(1);
        const float y = run.object("MeteorGeriSayim")->position().y;
        if (offset == 0.0f) {
            EXPECT_NEAR(y, climber->position().y, 1e-4f);
        } else {
            EXPECT_NE(y, climber->position().y) << "kept inside the view";
        }
        const auto r = rects();
        ASSERT_TRUE(r.count("MeteorGeriSayimMerkez"));
        const Rect centre = r.at("MeteorGeriSayimMerkez");
        EXPECT_GE(centre.width, 48.0f);
        EXPECT_GE(centre.height, 48.0f);
        EXPECT_GE(r.at("MeteorUyari").width, 48.0f) << "the warning at the top, too";
        for (const char* other : {"SkorArka", "skorText", "SolButonu", "SagButonu", "DurdurButonu"}) {
            ASSERT_TRUE(r.count(other)) << other;
            EXPECT_FALSE(overlaps(centre, r.at(other))) << "camera offset " << offset << ": over " << other;
            if (r.count("MeteorGeriSayimHalka")) {
                EXPECT_FALSE(overlaps(r.at("MeteorGeriSayimHalka"), r.at(other)))
                    << "camera offset " << offset << ": the ring over " << other;
            }
        }
    }
}

// The warning marker says what its rock is doing: bright while the rock is still above the view,
// faded once the rock is in view (and drawn under it, so the rock is never hidden), grey and faint
// once the rock has gone by, for as long as the warning's own rule keeps it up.
// With a grown rock about, the cue sends the climber only to an end whose window a person can hit
// when some moment does: on seed 2, 162 s in, a tap at once lands clear on an end with a sliver of
// a window, and the ring says wait for the moment 0.12 s later that leads to a wide one.
TEST(MeteorCountdown, WithAGrownRockItWaitsForAMomentThatLeadsToAnEndAPersonCanHit) {
    GameRun run({.seed = 2});
    installBot(run.app());
    run.frames(8118);
    ASSERT_FALSE(run.app().botFinished);
    const AtlamaAni::Durum d = run.object("AtlamaAni")->get<AtlamaAni>()->durum();
    std::printf("seed 2 at %.2f s: %s, %.2f s to the moment, a span of %.2f s\n", run.engine().clock().time(),
                d.tur == AtlamaAni::Tur::Bekle ? "wait" : (d.tur == AtlamaAni::Tur::Atla ? "go" : "nothing"),
                static_cast<double>(d.kalan), static_cast<double>(d.aralik));
    EXPECT_EQ(d.tur, AtlamaAni::Tur::Bekle);
    EXPECT_GT(d.kalan, 0.06f);
}

TEST(MeteorWarning, LooksBrightThenFadesUnderItsRockInViewThenGreyOnceTheRockHasGoneBy) {
    GameRun run;
    run.frames(2);
    run.command("time-scale 0");
    SceneObject* climber = run.object("Karakter");
    SceneObject* spawn = run.object("meteorOlusturmaNoktasi");
    const float y = spawn->position().y + 0.1f;
    climber->setPosition({climber->position().x, y, 0.0f});
    run.object("Kamera")->setPosition({0.2f, y, -10.0f});
    run.frames(2);
    ASSERT_TRUE(shown(run, "MeteorUyari"));
    auto* countdown = run.object("MeteorGeriSayim")->get<MeteorGeriSayim>();
    auto* picture = run.object("MeteorUyari")->get<SpriteRenderer>();
    SceneObject* rock = nullptr;
    for (SceneObject* o : run.scene().objects())
        if (o->compareTag("DusecekMetero") && !o->destroyPending()) rock = o;
    ASSERT_NE(rock, nullptr);
    EXPECT_LT(picture->sortingOrder, rock->get<SpriteRenderer>()->sortingOrder) << "under the rock";
    using G = MeteorGeriSayim::UyariGorunumu;
    struct Step {
        float rockAbove;  // the rock's place above the climber
        G look;
        const char* what;
    };
    for (const Step st : {Step{3.0f, G::Parlak, "above the view"}, Step{1.0f, G::Soluk, "in view"},
                          Step{0.3f, G::Soluk, "near"}, Step{-0.6f, G::Gecti, "gone by"},
                          Step{-1.2f, G::Gecti, "far below"}}) {
        rock->setPosition({rock->position().x, y + st.rockAbove + 0.1f, 0.0f});
        run.frames(2);
        ASSERT_TRUE(shown(run, "MeteorUyari")) << st.what << ": the warning's own rule keeps it up";
        EXPECT_EQ(countdown->uyariGorunumu(), st.look) << st.what;
        const Color& c = MeteorGeriSayim::renkOf(st.look);
        EXPECT_FLOAT_EQ(picture->color.a, c.a) << st.what;
    }
    EXPECT_LT(MeteorGeriSayim::renkOf(G::Soluk).a, 0.6f);
    EXPECT_LT(MeteorGeriSayim::renkOf(G::Gecti).a, MeteorGeriSayim::renkOf(G::Soluk).a);
    // The next warning starts bright again.
    climber->setPosition({climber->position().x, spawn->position().y + 0.1f, 0.0f});
    run.frames(2);  // the warning goes
    ASSERT_FALSE(shown(run, "MeteorUyari"));
    climber->setPosition({climber->position().x, spawn->position().y + 0.1f, 0.0f});
    run.object("Kamera")->setPosition({0.2f, climber->position().y, -10.0f});
    run.frames(2);
    ASSERT_TRUE(shown(run, "MeteorUyari"));
    EXPECT_EQ(countdown->uyariGorunumu(), G::Parlak);
}

// --- The death and its beat ---

// The game over's state changes (counter, saved score, time scale 0) happen at the moment the run
// ends; only the screen's coming in waits, 0.3 to 1.0 s, and its buttons answer only once it is
// in. A meteor's hit sounds and looks unlike a fall.
TEST(DeathBeat, TheWorldShowsWhatEndedTheRunForABeatThenTheScreenComesInAndAnswers) {
    struct Case {
        const char* cause;
        double frameTime;
    };
    for (const Case c :
         {Case{"meteor", 0.02}, Case{"fall", 0.02}, Case{"meteor", 1.0 / 60.0}, Case{"fall", 1.0 / 30.0}}) {
        const std::string where = std::string(c.cause) + " at " + std::to_string(c.frameTime);
        GameRun run({.frameTime = c.frameTime});
        run.frames(30);
        const bool meteor = std::string(c.cause) == "meteor";
        meteor ? meteorOnTheClimber(run) : fallOutOfTheFrame(run);
        int frames = 0;
        while (!gameOver(run) && frames < 20) {
            run.frames(1);
            ++frames;
        }
        ASSERT_TRUE(gameOver(run)) << where;
        // At once: the state of a game over.
        EXPECT_EQ(run.engine().timeScale(), 0.0f) << where;
        EXPECT_EQ(OyunYoneticisi::CanvasDurum, 1) << where;
        EXPECT_EQ(run.store().getInt("ReklamIcinOyunBitti"), 1) << where;
        EXPECT_FALSE(screenIn(run)) << where;
        // What ended it.
        EXPECT_EQ(played(run, "sounds/meteor_hit"), meteor) << where;
        EXPECT_EQ(played(run, "sounds/gameover"), !meteor) << where;
        EXPECT_EQ(shown(run, "MeteorCarpma"), meteor) << where;
        const std::string clip = run.object("DusenKarakter")->animator()->currentClip();
        if (meteor) {
            EXPECT_TRUE(clip == "SavrulmaSag" || clip == "SavrulmaSol") << where << ": " << clip;
        } else {
            EXPECT_EQ(clip, "Dusus") << where;
        }
        // A restart pressed during the beat does nothing.
        double beat = 0.0;
        run.command("press KaybettinYenidenButonu");
        while (!screenIn(run) && beat < 2.0) {
            run.frames(1);
            beat += c.frameTime;
        }
        EXPECT_TRUE(gameOver(run)) << where << ": a press in the beat restarted the run";
        std::printf("%s: the screen came in %.2f s after the run ended\n", where.c_str(), beat);
        EXPECT_GE(beat, 0.3 - 1e-6) << where;
        EXPECT_LE(beat, 1.0 + 1e-6) << where;
        // Then it answers, and the restart comes within a second of the tap.
        run.command("press KaybettinYenidenButonu");
        double wait = 0.0;
        while (gameOver(run) && wait < 2.0) {
            run.frames(1);
            wait += c.frameTime;
        }
        EXPECT_FALSE(gameOver(run)) << where;
        EXPECT_LE(wait, 1.0) << where;
        EXPECT_EQ(run.engine().timeScale(), 1.0f) << where;
    }
}

// --- The game-over screen's figures ---

TEST(GameOverFigures, BesideTheNewBestBadgeStandsTheHeightThatSetItAndAgreesWithTheBest) {
    for (const bool newBest : {true, false}) {
        GameRun run;
        run.store().setFloat("yuksekSkor", newBest ? 0.2f : 50.0f);
        run.frames(2);
        // Up 1.26, then a fall: the score is the height at the end, below the run's peak.
        SceneObject* climber = run.object("Karakter");
        const Vec3 start = climber->position();
        climber->setPosition(start + Vec3{0.0f, 1.26f, 0.0f});
        run.frames(2);
        climber->setPosition(start + Vec3{0.0f, 0.1f, 0.0f});
        run.frames(3);  // the score the manager shows follows a frame behind
        run.command("call OyunYoneticisi.OyunBitti");
        ASSERT_GE(run.untilGameOverScreen(), 0);
        run.frames(1);
        EXPECT_EQ(shown(run, "YeniRekor"), newBest);
        EXPECT_EQ(shown(run, "YeniRekorZirve"), newBest);
        if (!newBest) continue;
        const std::string best = run.object("KaybettinEnYuksek")->get<TextLabel>()->text;
        const std::string peak = run.object("YeniRekorZirve")->get<TextLabel>()->text;
        EXPECT_EQ(peak, "ZİRVE " + best) << "the peak beside the badge is the best it set";
        EXPECT_EQ(best, formatScore(run.store().getFloat("yuksekSkor")));
        EXPECT_EQ(run.object("KaybettinSkor")->get<TextLabel>()->text,
                  formatScore(run.store().getFloat("SonOyundakiSkor")));
        EXPECT_LT(run.store().getFloat("SonOyundakiSkor"), run.store().getFloat("yuksekSkor"));
    }
}

// --- The guide ---

namespace {

std::string hint(GameRun& run) { return run.object("RehberIpucu")->get<TextLabel>()->text; }

// A frozen run in which the test moves the climber and the meteors itself.
struct MeteorLesson {
    GameRun run;
    SceneObject* climber = nullptr;
    float h = 0.0f;  // the first meteor's trigger height
    explicit MeteorLesson(bool firstLessonDone = true) {
        if (firstLessonDone) run.store().setInt("rehberTamam", 1);
        run.frames(2);
        run.command("time-scale 0");
        climber = run.object("Karakter");
        h = run.object("meteorOlusturmaNoktasi")->position().y;
    }
    void climberAt(float y) {
        climber->setPosition({climber->position().x, y, 0.0f});
        run.object("Kamera")->setPosition({0.2f, y, -10.0f});
        run.frames(2);
    }
    SceneObject* newestMeteor() {
        SceneObject* newest = nullptr;
        for (SceneObject* o : run.scene().objects())
            if (o->compareTag("DusecekMetero") && !o->destroyPending() &&
                (!newest || o->position().y > newest->position().y))
                newest = o;
        return newest;
    }
    // The meteor goes by, below the climber, without touching it.
    void meteorGoesBy() {
        SceneObject* m = newestMeteor();
        ASSERT_NE(m, nullptr);
        m->setPosition({m->position().x, climber->position().y - 0.6f, 0.0f});
        run.frames(2);
    }
};

}  // namespace

TEST(MeteorLesson, AtTheFirstMeteorsTheGuideSaysToWaitThenToGoAndIsDoneAfterTwo) {
    MeteorLesson l;
    EXPECT_FALSE(shown(l.run, "IlkOyunRehberi")) << "the first lesson is done: nothing to show yet";
    l.climberAt(l.h + 0.1f);  // the first meteor falls; its warning appears
    ASSERT_TRUE(shown(l.run, "MeteorUyari"));
    EXPECT_TRUE(shown(l.run, "IlkOyunRehberi"));
    EXPECT_EQ(hint(l.run), "Meteor! Halka yeşilken atla");
    l.meteorGoesBy();
    EXPECT_EQ(hint(l.run), "Meteor geçti");
    EXPECT_EQ(l.run.store().getInt("rehberMeteorTamam"), 0) << "one meteor is not yet two";
    l.climberAt(l.h + 3.6f);   // the warning goes
    l.climberAt(l.h + 11.6f);  // the second meteor
    ASSERT_TRUE(shown(l.run, "MeteorUyari"));
    EXPECT_EQ(hint(l.run), "Meteor! Halka yeşilken atla");
    l.meteorGoesBy();
    EXPECT_EQ(l.run.store().getInt("rehberMeteorTamam"), 1);

    // A wipe brings the lesson back, like the first one.
    l.run.command("delete-all");
    l.run.command("call OyunYoneticisi.YenidenBaslat");
    l.run.frames(3);
    EXPECT_EQ(l.run.store().getInt("rehberMeteorTamam"), 0);
    l.run.store().setInt("rehberTamam", 1);
    l.run.command("time-scale 0");
    l.climber = l.run.object("Karakter");
    l.h = l.run.object("meteorOlusturmaNoktasi")->position().y;
    l.climberAt(l.h + 0.1f);
    EXPECT_TRUE(shown(l.run, "IlkOyunRehberi"));
    EXPECT_EQ(hint(l.run), "Meteor! Halka yeşilken atla");
}

TEST(MeteorLesson, AMeteorThatHitsIsNotCountedAsComeThrough) {
    MeteorLesson l;
    l.climberAt(l.h + 0.1f);
    SceneObject* m = l.newestMeteor();
    ASSERT_NE(m, nullptr);
    l.run.command("time-scale 1");
    m->setPosition({l.climber->position().x, l.climber->position().y + 0.1f, 0.0f});
    for (int i = 0; i < 60; ++i) l.run.frames(1);
    ASSERT_TRUE(gameOver(l.run));
    // Even once it lies below the climber, in the frozen end, it did not come through.
    if (SceneObject* after = l.newestMeteor()) {
        after->setPosition({after->position().x, l.climber->position().y - 0.6f, 0.0f});
    }
    l.run.frames(3);
    EXPECT_EQ(IlkOyunRehberi::atlatilanMeteor, 0);
    EXPECT_FALSE(shown(l.run, "IlkOyunRehberi")) << "nothing once the run has ended";
}

// The guide only looks: with the same presses, a run goes the same way with the lessons on or off.
TEST(MeteorLesson, TheLessonsNeverChangeTheRun) {
    const std::string presses =
        "60 press SagButonu\n95 press SolButonu\n140 press SagButonu\n"
        "190 press SolButonu\n240 press SagButonu\n300 press SolButonu\n";
    std::vector<std::vector<float>> paths;
    for (const int lessons : {0, 1}) {
        GameRun run({.seed = 4, .scenario = presses});
        run.store().setInt("rehberTamam", lessons == 0 ? 1 : 0);
        run.store().setInt("rehberMeteorTamam", lessons == 0 ? 1 : 0);
        std::vector<float> path;
        for (int i = 0; i < 900; ++i) {
            run.frames(1);
            path.push_back(run.object("Karakter")->position().x);
            path.push_back(run.object("Karakter")->position().y);
            path.push_back(run.engine().timeScale());
        }
        paths.push_back(path);
    }
    EXPECT_EQ(paths[0], paths[1]);
}

TEST(TooEarly, APressOnTheLadderAwayFromItsEndSaysTooEarlyInTheGuideAndAfterIt) {
    for (const bool guide : {true, false}) {
        GameRun run;
        if (!guide) {
            run.store().setInt("rehberTamam", 1);
            run.store().setInt("rehberMeteorTamam", 1);
        }
        run.frames(10);  // on the first ladder, far from its end
        EXPECT_EQ(shown(run, "IlkOyunRehberi"), guide);
        const float x = run.object("Karakter")->position().x;
        run.command("press SagButonu");
        run.frames(2);
        EXPECT_TRUE(shown(run, "ErkenUyari")) << "guide " << guide;
        // The press is not lost: the climber leaves the ladder toward the other column.
        run.frames(10);
        EXPECT_GT(run.object("Karakter")->position().x, x + 0.05f) << "guide " << guide;
        run.frames(60);
        EXPECT_FALSE(shown(run, "ErkenUyari")) << "the cue is short";
        // The fall that follows is told as that press's doing.
        for (int i = 0; i < 300 && !gameOver(run); ++i) run.frames(1);
        ASSERT_TRUE(gameOver(run)) << "guide " << guide;
        run.frames(2);
        EXPECT_EQ(run.object("KaybettinSebep")->get<TextLabel>()->text, "Erken bastın: merdiven bitince bas");
    }
    // A fall with no early press is a plain fall.
    {
        GameRun run;
        run.store().setInt("rehberTamam", 1);
        run.frames(2);
        for (int i = 0; i < 900 && !gameOver(run); ++i) run.frames(1);
        ASSERT_TRUE(gameOver(run));
        run.frames(2);
        EXPECT_EQ(run.object("KaybettinSebep")->get<TextLabel>()->text, "Düştün");
    }
    // The cue stands by the climber, never over it, nor over the score, on any screen shape and
    // wherever on the ladder the press came.
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{450, 800}, Shape{1082, 2402}, Shape{800, 450}, Shape{2402, 1082}}) {
        int early = 0;  // presses that came mid-ladder (the others came at an end or in the air)
        for (const int at : {10, 25, 40, 55, 70, 85, 100, 115, 130, 145, 160, 175, 190, 205, 220}) {
            GameRun run({.screenWidth = shape.w, .screenHeight = shape.h});
            run.store().setInt("rehberTamam", 1);
            run.frames(at);
            run.command("press SagButonu");
            run.frames(2);
            const std::string where =
                std::to_string(shape.w) + "x" + std::to_string(shape.h) + ", frame " + std::to_string(at);
            if (!shown(run, "ErkenUyari")) continue;
            ++early;
            const Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
            for (int i = 0; i < 30 && shown(run, "ErkenUyari"); ++i) {
                const Rect cue = run.object("ErkenUyari")->get<UiElement>()->screenRect(screen);
                const Rect score = run.object("SkorArka")->get<UiElement>()->screenRect(screen);
                const Rect b = run.object("Karakter")->get<SpriteRenderer>()->worldBounds();
                const Camera* camera = run.engine().mainCamera();
                const Vec2 low = camera->worldToScreen({b.x, b.y, 0.0f}, screen);
                const Vec2 high = camera->worldToScreen({b.x + b.width, b.y + b.height, 0.0f}, screen);
                auto meets = [](const Rect& p, const Rect& q) {
                    return p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height &&
                           q.y < p.y + p.height;
                };
                EXPECT_FALSE(meets(cue, {low.x, low.y, high.x - low.x, high.y - low.y}))
                    << "over the climber, " << where;
                EXPECT_FALSE(meets(cue, score)) << "over the score, " << where;
                run.frames(1);
            }
        }
        EXPECT_GE(early, 5) << shape.w << "x" << shape.h;
    }
    // A press at the ladder's end, where the guide points, is not too early.
    GameRun run;
    for (int i = 0; i < 600 && !shown(run, "RehberSagOk"); ++i) run.frames(1);
    ASSERT_TRUE(shown(run, "RehberSagOk"));
    run.command("press SagButonu");
    run.frames(2);
    EXPECT_FALSE(shown(run, "ErkenUyari"));
}

TEST(FirstRunGuideAtTheEnd, ShowsNothingOnceTheRunHasEndedAndItsArrowNeverSwapsSides) {
    GameRun run;
    run.frames(2);
    int sign = 0;
    bool swapped = false;
    // No press: the climber walks off its ladder's end and falls.
    for (int i = 0; i < 900 && !gameOver(run); ++i) {
        run.frames(1);
        const int s = run.object("Rehber")->get<IlkOyunRehberi>()->isaret();
        if (s != 0 && sign != 0 && s != sign) swapped = true;
        if (s != 0) sign = s;
    }
    ASSERT_TRUE(gameOver(run));
    EXPECT_NE(sign, 0) << "the arrow came at the ladder's end";
    EXPECT_FALSE(swapped);
    for (int i = 0; i < 60; ++i) {
        for (const char* part : {"IlkOyunRehberi", "RehberSagOk", "RehberSolOk", "RehberMerdivenSonu"})
            EXPECT_FALSE(shown(run, part)) << part << ", frame " << i << " of the end";
        run.frames(1);
    }
}

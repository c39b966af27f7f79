// Animators that play the latest instruction still standing: no clip waits for a parameter to
// cross a threshold it already stands at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

struct Reports : Script {
    const char* className() const override { return "Reports"; }
    bool invoke(std::string_view name) override {
        heard.emplace_back(name);
        return true;
    }
    std::vector<std::string> heard;
};

// Two clips of 0.1 s, "Acil" and "Kapan", each reporting its end; frames of 0.05 s.
struct Layer : ::testing::Test {
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject* layer = nullptr;
    Animator* animator = nullptr;
    Reports* reports = nullptr;

    void SetUp() override {
        engine.registerScene(0, "Deneme", [this](Scene& s) {
            layer = &s.create("Katman");
            reports = &layer->add<Reports>();
            animator = &layer->add<Animator>();
            animator->latestStandingWins = true;
            animator->restartOnActivation = true;
            for (const char* name : {"Kapan", "Acil"})
                animator->addClip(
                    {name, name, 0.5f, false, 0.1f, false, {}, {{0.1f, std::string(name) + "Bitti"}}});
        });
        engine.loadSceneNow(0);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.05);
    }
    void set(const char* parameter, float value) { animator->setFloat(parameter, value); }
};

TEST_F(Layer, PlaysTheLatestInstructionAndReportsItsEndOnce) {
    set("Acil", 1.0f);
    frames(5);
    EXPECT_EQ(animator->currentClip(), "Acil");
    set("Kapan", 1.0f);  // "Acil" still stands, but "Kapan" came later
    frames(5);
    EXPECT_EQ(animator->currentClip(), "Kapan");
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"AcilBitti", "KapanBitti"}));
}

TEST_F(Layer, AnOlderInstructionLeftStandingPlaysAgainWhenTheLaterOneFalls) {
    set("Kapan", 1.0f);
    frames(5);
    set("Acil", 1.0f);
    frames(1);
    EXPECT_EQ(animator->currentClip(), "Acil");
    set("Acil", 0.0f);  // "Kapan" stood all along: it plays again from its start
    frames(5);
    EXPECT_EQ(animator->currentClip(), "Kapan");
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"KapanBitti", "KapanBitti"}));
}

TEST_F(Layer, ASettingThatChangesNothingStartsNothingAndAFallAndRiseStartsAfresh) {
    set("Acil", 1.0f);
    frames(5);
    set("Acil", 1.0f);
    frames(5);
    EXPECT_EQ(reports->heard.size(), 1u);
    set("Acil", 0.0f);
    frames(1);
    set("Acil", 1.0f);
    frames(5);
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"AcilBitti", "AcilBitti"}));
}

TEST_F(Layer, ShownAgainItStartsTheStandingClipFromItsBeginning) {
    set("Acil", 1.0f);
    frames(5);
    layer->setActive(false);
    frames(2);
    layer->setActive(true);
    frames(5);
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"AcilBitti", "AcilBitti"}));
}

}  // namespace

namespace {

TEST_F(Layer, TwoInstructionsRaisedTogetherGoToTheLaterClipInTheList) {
    set("Kapan", 1.0f);
    set("Acil", 1.0f);
    frames(5);
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"AcilBitti"}));
}

}  // namespace

namespace {

// Two transitions of 0.1 s; the first loads a scene at its end, which the second must not cut.
struct Transitions : Layer {
    void SetUp() override {
        Layer::SetUp();
        animator->latestStandingWins = false;
        animator->queueCrossings = true;
    }
};

TEST_F(Transitions, ACrossingWaitsForTheClipPlayingAndThenPlays) {
    set("Acil", 1.0f);
    frames(1);
    set("Kapan", 1.0f);  // crosses while "Acil" plays
    frames(1);
    EXPECT_EQ(animator->currentClip(), "Acil");
    frames(5);
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"AcilBitti", "KapanBitti"}));
}

TEST_F(Transitions, TwoCrossingsInOneFrameBothPlayInListOrder) {
    set("Acil", 1.0f);
    set("Kapan", 1.0f);
    frames(8);
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"KapanBitti", "AcilBitti"}));
}

}  // namespace

// Sideways phones, tablets and desktop windows: the course is the one written for an upright
// phone (same camera, same rockets), and the direction buttons stand in the side space beside it,
// never over a rocket; upright screens keep them where they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

struct Box {
    float x0, x1, y0, y1;
};

Box boxOf(const Json& e) {
    const float x = e["x"].get<float>(), y = e["y"].get<float>();
    return {x, x + e["w"].get<float>(), y, y + e["h"].get<float>()};
}

bool isRocket(const std::string& name) {
    return name.size() == 2 && name[0] == 'R' && name[1] >= '1' && name[1] <= '5';
}

struct Shape {
    const char* what;
    int w, h;
    bool sideways;
};

}  // namespace

TEST(WideScreens, TheCourseStaysAsWrittenAndTheArrowsStandBesideIt) {
    const Shape shapes[] = {{"16:9 sideways", 1600, 900, true},   {"4:3 sideways", 1200, 900, true},
                            {"19.5:9 sideways", 1950, 900, true}, {"9:16 upright", 450, 800, false},
                            {"3:4 upright", 600, 800, false},     {"9:19.5 upright", 450, 975, false}};
    std::vector<std::pair<float, float>> course;
    for (const Shape& s : shapes) {
        GameRun run({.screenWidth = s.w, .screenHeight = s.h});
        // While the climber goes up the first ladders (no one presses, so the run ends after).
        for (int look = 0; look < 4; ++look) {
            run.frames(15);
            const Json dump = run.dump();
            Box left{}, right{};
            for (const auto& u : dump["ui"]) {
                if (u["name"] == "SolButonu") left = boxOf(u);
                if (u["name"] == "SagButonu") right = boxOf(u);
            }
            ASSERT_GT(right.x1, 0.0f) << s.what;
            EXPECT_GE(left.x0, 0.0f) << s.what;
            EXPECT_LE(right.x1, static_cast<float>(s.w)) << s.what;
            float courseLeft = 1e9f, courseRight = -1e9f;
            for (const auto& w : dump["world"]) {
                if (!isRocket(w["name"].get<std::string>())) continue;
                const Box r = boxOf(w);
                courseLeft = std::min(courseLeft, r.x0);
                courseRight = std::max(courseRight, r.x1);
                if (!s.sideways) continue;
                for (const Box& b : {left, right}) {
                    const bool meet = b.x0 < r.x1 && r.x0 < b.x1 && b.y0 < r.y1 && r.y0 < b.y1;
                    EXPECT_FALSE(meet) << "an arrow over a rocket, " << s.what;
                }
            }
            if (s.sideways) {
                EXPECT_LE(left.x1, courseLeft) << s.what;
                EXPECT_GE(right.x0, courseRight) << s.what;
            }
        }
        // The same camera and the same rockets on every shape.
        EXPECT_FLOAT_EQ(run.object("Kamera")->get<Camera>()->orthographicSize, 1.45f) << s.what;
        std::vector<std::pair<float, float>> rockets;
        for (SceneObject* o : run.scene().objects())
            if (isRocket(o->name()) || o->templateName().rfind("Roket", 0) == 0)
                rockets.emplace_back(o->position().x, o->position().y);
        EXPECT_FALSE(rockets.empty()) << s.what;
        if (course.empty())
            course = rockets;
        else
            EXPECT_EQ(rockets, course) << "the course changed with the screen, " << s.what;
    }
}

TEST(WideScreens, UprightTheArrowsKeepTheirPlaces) {
    GameRun run;
    run.frames(3);
    const Json dump = run.dump();
    for (const auto& u : dump["ui"]) {
        if (u["name"] == "SolButonu") {
            EXPECT_NEAR(u["x"].get<float>(), 20.0f, 0.5f);
        }
        if (u["name"] == "SagButonu") {
            EXPECT_NEAR(u["x"].get<float>(), 310.0f, 0.5f);
        }
    }
}

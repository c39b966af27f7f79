// What a frame costs and when it is drawn at all: the draw list's fill figures, the calls an
// opaque full-screen layer hides, and the renderer leaving an unchanged frame on screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/DrawList.h"
#include "platform/draw/Renderer.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

constexpr float kW = 100.0f, kH = 200.0f;

DrawList screenList() {
    DrawList list;
    list.screen = {kW, kH};
    return list;
}

std::vector<SDL_Vertex> quad(float x0, float y0, float x1, float y1) {
    const SDL_Color white{255, 255, 255, 255};
    return {{{x0, y0}, white, {0, 0}},
            {{x1, y0}, white, {1, 0}},
            {{x1, y1}, white, {1, 1}},
            {{x0, y1}, white, {0, 1}}};
}
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

TEST(DrawList, CountsOnlyThePixelsOnTheScreen) {
    struct Case {
        SDL_FPoint a, b, c;
        float area;
    } cases[] = {
        {{10, 10}, {30, 10}, {10, 30}, 200.0f},             // inside
        {{-20, 0}, {20, 0}, {-20, 40}, 200.0f},             // half of it left of the screen: 800 - 600
        {{-50, -50}, {-10, -50}, {-10, -10}, 0.0f},         // beyond the corner
        {{0, 0}, {kW, 0}, {0, kH}, kW * kH / 2},            // on the edges
        {{-100, -100}, {500, -100}, {-100, 500}, kW * kH},  // over all of it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DrawList::clippedTriangleArea(c.a, c.b, c.c, kW, kH), c.area, 0.01f)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " " << c.c.x << "," << c.c.y;
    EXPECT_FLOAT_EQ(DrawList::clippedRectArea({-10, 190, 20, 20}, kW, kH), 100.0f);
}

TEST(DrawList, CallsTheCameraCannotSeeAreLeftOut) {
    DrawList list = screenList();
    const auto off = quad(-40, -40, -1, -1);
    list.addGeometry(nullptr, SDL_BLENDMODE_BLEND, off.data(), 4, kQuadIndices, 6);
    list.addFill(SDL_BLENDMODE_BLEND, {255, 0, 0, 255}, {kW + 1, 0, 10, 10});
    EXPECT_TRUE(list.commands.empty());
    const FrameCost cost = list.cost();
    EXPECT_EQ(cost.drawCalls, 1);  // the clear
    EXPECT_DOUBLE_EQ(cost.overdraw, 1.0);
}

TEST(DrawList, AnOpaqueLayerOverTheWholeScreenHidesTheClearAndEverythingBefore) {
    DrawList list = screenList();
    list.addFill(SDL_BLENDMODE_BLEND, {255, 0, 0, 255}, {0, 0, 50, 50});
    const auto all = quad(-5, -5, kW + 5, kH + 5);
    list.addGeometry(nullptr, SDL_BLENDMODE_NONE, all.data(), 4, kQuadIndices, 6, true);
    const auto half = quad(0, 0, kW, kH / 2);
    list.addGeometry(nullptr, SDL_BLENDMODE_BLEND, half.data(), 4, kQuadIndices, 6);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FALSE(list.clears);
    EXPECT_EQ(list.commands[1].firstVertex, 4);  // the hidden calls' vertices went with them
    const FrameCost cost = list.cost();
    EXPECT_EQ(cost.drawCalls, 2);
    EXPECT_NEAR(cost.overdraw, 1.5, 1e-6);
}

TEST(DrawList, WhatOpaqueCellsDrawnLaterCoverOfACellIsLeftOut) {
    DrawList list = screenList();
    // Two cells side by side (texture u from 0 to 1 across both), under a later sprite whose left
    // cell alone is opaque: it covers the left cell whole and the right one from 20 to 22.
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color grey{100, 100, 100, 255};
    const std::vector<SDL_Vertex> under = {{{10, 10}, white, {0, 0}},    {{20, 10}, white, {0.5f, 0}},
                                           {{30, 10}, grey, {1, 0}},     {{10, 20}, white, {0, 1}},
                                           {{20, 20}, white, {0.5f, 1}}, {{30, 20}, grey, {1, 1}}};
    const int cells[12] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    list.addCells(nullptr, SDL_BLENDMODE_BLEND, under.data(), 6, cells, 12, false, {});
    OccluderGrid grid;
    grid.xs = {5, 22, 40};
    grid.ys = {5, 25};
    grid.opaque = {1, 0};
    const auto over = quad(5, 5, 40, 25);
    list.addCells(nullptr, SDL_BLENDMODE_BLEND, over.data(), 4, kQuadIndices, 6, false, {grid});
    const DrawList before = list;
    list.dropHidden();
    ASSERT_EQ(list.commands.size(), 2u);
    // What is left of the right cell: from 22 to 30, its texture and colour taken between its corners.
    const DrawCommand& rest = list.commands[0];
    EXPECT_EQ(rest.indexCount, 6);
    EXPECT_NEAR(rest.pixels, 80.0f, 1e-3f);
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < rest.indexCount; ++i) {
        const SDL_Vertex& v = list.vertices[rest.firstVertex + list.indices[rest.firstIndex + i]];
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        if (v.position.x == 22.0f) {
            EXPECT_NEAR(v.tex_coord.x, 0.6f, 1e-5f);
            EXPECT_NEAR(v.color.r, 224, 1);  // 255 and 100, a fifth of the way
        }
    }
    EXPECT_FLOAT_EQ(left, 22.0f);
    EXPECT_FLOAT_EQ(right, 30.0f);
    EXPECT_EQ(list.commands[1].firstIndex, 6);
    EXPECT_NEAR(list.cost().overdraw, before.cost().overdraw - 120.0 / (kW * kH), 1e-6);
    // Opaque everywhere: the call under it goes altogether.
    list = before;
    list.occluders[0].opaque = {1, 1};
    list.dropHidden();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].firstIndex, 0);
    // Nothing opaque over them: both cells stay as they were.
    list = before;
    list.occluders[0].opaque = {0, 0};
    list.dropHidden();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_TRUE(list == before);
}

TEST(DrawList, CellsKeptWholeSideBySideInOneColourBecomeOneQuad) {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color grey{100, 100, 100, 255};
    // Three cells in a row; an opaque sprite later covers none of them.
    auto row = [&](SDL_Color right) {
        DrawList list = screenList();
        std::vector<SDL_Vertex> v;
        for (float y : {10.0f, 20.0f})
            for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
                v.push_back({{x, y}, x == 40.0f ? right : white, {x / 40.0f, y / 20.0f}});
        const int cells[18] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6};
        list.addCells(nullptr, SDL_BLENDMODE_NONE, v.data(), 8, cells, 18, false, {});
        OccluderGrid grid;
        grid.xs = {60, 90};
        grid.ys = {60, 90};
        grid.opaque = {1};
        const auto over = quad(60, 60, 90, 90);
        list.addCells(nullptr, SDL_BLENDMODE_NONE, over.data(), 4, kQuadIndices, 6, false, {grid});
        list.dropHidden();
        return list;
    };
    const DrawList same = row(white);
    EXPECT_EQ(same.commands[0].indexCount, 6);  // one quad from 10 to 40
    EXPECT_NEAR(same.commands[0].pixels, 300.0f, 1e-3f);
    const SDL_Vertex& right =
        same.vertices[same.commands[0].firstVertex + same.indices[same.commands[0].firstIndex + 1]];
    EXPECT_FLOAT_EQ(right.position.x, 40.0f);
    EXPECT_FLOAT_EQ(right.tex_coord.x, 1.0f);
    // A colour that changes across the last cell keeps it apart: the light there is not the same.
    const DrawList shaded = row(grey);
    EXPECT_EQ(shaded.commands[0].indexCount, 12);
    EXPECT_NEAR(shaded.commands[0].pixels, 300.0f, 1e-3f);
}

TEST(DrawList, TwoFramesAreTheSameOnlyWhenEveryCallAndVertexIs) {
    auto frame = [](Uint8 red) {
        DrawList list = screenList();
        auto v = quad(10, 10, 40, 40);
        v[2].color.r = red;
        list.addGeometry(nullptr, SDL_BLENDMODE_BLEND, v.data(), 4, kQuadIndices, 6);
        list.addFill(SDL_BLENDMODE_BLEND, {1, 2, 3, 4}, {0, 0, 5, 5});
        return list;
    };
    EXPECT_TRUE(frame(255) == frame(255));
    EXPECT_FALSE(frame(255) == frame(254));
    DrawList other = frame(255);
    other.clearColour.g = 9;
    EXPECT_FALSE(frame(255) == other);
}

// The renderer draws into a picture of its own, on SDL's software renderer.
TEST(IdleFrames, AStillMenuIsDrawnOnceAndATapIsDrawnAtOnce) {
    GameRun run({.scene = "Giris"});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 225, 400, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(software, nullptr);
    {
        Renderer renderer(software, run.app().log());
        run.engine().setScreenSize({225, 400});
        run.engine().setRenderer(&renderer);
        run.frames(3);  // the first frames make the art
        run.frames(1);
        EXPECT_FALSE(renderer.drewLastFrame());
        EXPECT_GT(renderer.lastCost().drawCalls, 1);  // the stats still see the frame
        run.command("press AyarlarButonu");
        run.frames(2);  // the press lands on the next frame and opens the settings in it
        EXPECT_TRUE(renderer.drewLastFrame());
        run.frames(3);
        EXPECT_TRUE(renderer.drewLastFrame()) << "the settings panel is still dropping into place";
        run.frames(12);  // its 0.2 s opening is over
        EXPECT_FALSE(renderer.drewLastFrame());
        renderer.invalidate();  // e.g. the window was exposed
        run.frames(1);
        EXPECT_TRUE(renderer.drewLastFrame());
        renderer.saveAfterNextDraw(::testing::TempDir() + "idle-menu.png");
        run.frames(1);
        EXPECT_TRUE(renderer.drewLastFrame()) << "a screenshot needs the frame drawn";
        run.engine().setRenderer(nullptr);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

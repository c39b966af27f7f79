// A frame that differs from the one on screen only in colour, a fade's alpha or a tint, is drawn:
// leaving it undrawn would freeze every fade until something moved.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/draw/Renderer.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// A sprite, a copy and a fill, with one colour of the caller's changed.
// A copy needs a texture of its own; any will do, it is only compared.
SDL_Texture* someTexture() {
    // The three statics are built once, on the first call, and shared by the later ones. Frames
    // built by separate calls therefore carry the same texture pointer, which two unchanged frames
    // need in order to compare equal. The order is fixed: the renderer draws into the surface, and
    // the texture is created for that renderer.
    static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    static SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    static SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    return texture;
}

// Builds the same three commands on each call, except for what the callback edits. It edits the
// local vertices and colours before they go to the list, so the change is part of the frame from
// the start. A null callback gives the plain frame the others are compared with.
DrawList frame(const std::function<void(SDL_Vertex*, SDL_Color& copy, SDL_Color& fill)>& change) {
    DrawList list;
    list.screen = {100.0f, 200.0f};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Vertex v[4] = {{{10, 10}, white, {0, 0}},
                       {{40, 10}, white, {1, 0}},
                       {{40, 40}, white, {1, 1}},
                       {{10, 40}, white, {0, 1}}};
    SDL_Color copy = white, fill{10, 20, 30, 128};
    if (change) change(v, copy, fill);
    // Two triangles that share the diagonal from corner 0 to corner 2 cover the 30 x 30 square.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    list.addGeometry(nullptr, SDL_BLENDMODE_BLEND, v, 4, indices, 6);
    list.addCopy(someTexture(), SDL_BLENDMODE_BLEND, copy, nullptr, {50, 50, 20, 20});
    list.addFill(SDL_BLENDMODE_BLEND, fill, {0, 100, 30, 30});
    return list;
}

}  // namespace

TEST(RedrawOnColour, AFrameDifferingOnlyInAlphaOrTintIsNotTheSame) {
    struct Case {
        const char* what;
        std::function<void(SDL_Vertex*, SDL_Color&, SDL_Color&)> change;
    };
    // Several of these are the smallest step a channel can make, such as alpha 255 to 254 or red
    // 10 to 11, so a comparison with a tolerance would fail here. The sprite is changed at its
    // first vertex and at its last, so looking at one vertex alone is not enough either.
    const std::vector<Case> cases = {
        {"a sprite's alpha", [](SDL_Vertex* v, SDL_Color&, SDL_Color&) { v[0].color.a = 254; }},
        {"a sprite's tint", [](SDL_Vertex* v, SDL_Color&, SDL_Color&) { v[3].color.b = 0; }},
        {"a copy's alpha", [](SDL_Vertex*, SDL_Color& c, SDL_Color&) { c.a = 200; }},
        {"a copy's tint", [](SDL_Vertex*, SDL_Color& c, SDL_Color&) { c.g = 100; }},
        {"a fill's alpha", [](SDL_Vertex*, SDL_Color&, SDL_Color& f) { f.a = 129; }},
        {"a fill's colour", [](SDL_Vertex*, SDL_Color&, SDL_Color& f) { f.r = 11; }},
    };
    ASSERT_NE(someTexture(), nullptr);
    ASSERT_EQ(frame(nullptr).commands.size(), 3u);
    // Without this, a comparison that never finds two frames equal would pass the loop below.
    ASSERT_TRUE(frame(nullptr) == frame(nullptr));
    for (const Case& c : cases) EXPECT_FALSE(frame(nullptr) == frame(c.change)) << c.what;
}

TEST(RedrawOnColour, AFadingImageOnAStillMenuIsDrawnEveryStepOfItsFade) {
    GameRun run({.scene = "Giris"});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 225, 400, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(software, nullptr);
    {
        // The inner block ends this object's life before the SDL renderer it was given is
        // destroyed below.
        Renderer renderer(software, run.app().log());
        run.engine().setScreenSize({225, 400});
        run.engine().setRenderer(&renderer);
        // The scene has to come to rest first. Otherwise something still moving would cause the
        // drawing that the loop puts down to the colour.
        run.frames(30);
        ASSERT_FALSE(renderer.drewLastFrame()) << "the menu is still";
        UiImage* logo = run.object("Logo")->get<UiImage>();
        for (const char* what : {"alpha", "tint"}) {
            if (std::string(what) == "alpha")
                logo->color.a = 0.5f;
            else
                logo->color.g = 0.4f;
            run.frames(1);
            EXPECT_TRUE(renderer.drewLastFrame()) << what;
            run.frames(1);
            EXPECT_FALSE(renderer.drewLastFrame()) << what << " unchanged since";
        }
        // The engine outlives the block, so it must let go of the pointer before the renderer is
        // gone.
        run.engine().setRenderer(nullptr);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

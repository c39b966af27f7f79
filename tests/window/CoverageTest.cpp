// Where a picture shows: the cells of art with see-through parts are drawn only around the texels
// that are not fully transparent (ImageCache::Coverage::tighten). Checked against the texels
// themselves, on rectangles a seeded explorer picks over real art.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/draw/ImageCache.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

TEST(Coverage, ATightenedCellKeepsEveryTexelThatShowsAndLittleElse) {
    GameRun run({.scene = "Giris"});  // the game's assets
    // Software renderers on a surface of the picture's own size: its texels, read back one to one.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    ImageCache images(renderer, run.app().log());
    std::mt19937 random(35);
    long long cells = 0, emptied = 0;
    double kept = 0.0;
    for (const char* name : {"lamp", "ui/arrow_left", "rockets/R1", "characters/K1"}) {
        SDL_Texture* texture = images.get(name, 120, 200);
        ASSERT_NE(texture, nullptr) << name;
        const ImageCache::Coverage* coverage = images.coverage(texture);
        ASSERT_NE(coverage, nullptr) << name;
        const int w = coverage->width, h = coverage->height;
        ASSERT_LE(w, surface->w);
        ASSERT_LE(h, surface->h);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &whole);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        auto alpha = [&](int x, int y) {
            return static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
        };
        std::uniform_real_distribution<float> at(0.0f, 1.0f);
        for (int k = 0; k < 400; ++k, ++cells) {
            float u0 = at(random), u1 = at(random), v0 = at(random), v1 = at(random);
            if (u0 > u1) std::swap(u0, u1);
            if (v0 > v1) std::swap(v0, v1);
            if (u1 - u0 < 1e-3f || v1 - v0 < 1e-3f) continue;
            float a = u0, b = u1, c = v0, d = v1;
            const bool left = coverage->tighten(a, b, c, d);
            // Every texel a sample inside the cell reads (half a texel beyond its edge) that shows.
            int shown = 0, outside = 0;
            for (int y = std::max(0, static_cast<int>(std::floor(v0 * h - 0.5f)));
                 y <= std::min(h - 1, static_cast<int>(std::floor(v1 * h + 0.5f))); ++y)
                for (int x = std::max(0, static_cast<int>(std::floor(u0 * w - 0.5f)));
                     x <= std::min(w - 1, static_cast<int>(std::floor(u1 * w + 0.5f))); ++x) {
                    if (!alpha(x, y)) continue;
                    ++shown;
                    // Its reach: the samples within (x - 0.5, x + 1.5) texels, as far as the cell goes.
                    const float r0 = std::max(u0, (x - 0.5f) / w), r1 = std::min(u1, (x + 1.5f) / w);
                    const float s0 = std::max(v0, (y - 0.5f) / h), s1 = std::min(v1, (y + 1.5f) / h);
                    if (r1 <= r0 || s1 <= s0) continue;
                    if (!left || r0 < a - 1e-6f || r1 > b + 1e-6f || s0 < c - 1e-6f || s1 > d + 1e-6f)
                        ++outside;
                }
            EXPECT_EQ(outside, 0) << name << " cell " << u0 << ".." << u1 << " x " << v0 << ".." << v1;
            if (!left) {
                ++emptied;
                continue;
            }
            EXPECT_GE(a, u0);
            EXPECT_LE(b, u1);
            EXPECT_GE(c, v0);
            EXPECT_LE(d, v1);
            kept += static_cast<double>((b - a) * (d - c)) / ((u1 - u0) * (v1 - v0));
        }
    }
    const double share = kept / static_cast<double>(cells - emptied);
    std::printf("coverage: %lld cells, %lld left with nothing, the rest kept %.2f of their area\n", cells,
                emptied, share);
    // The art has see-through margins and holes: tightening must leave a good part of it out.
    EXPECT_GT(emptied, 0);
    EXPECT_LT(share, 0.9);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

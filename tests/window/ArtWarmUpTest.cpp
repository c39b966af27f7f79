// The art a run draws is made while the menu idles: a run's first frames make no art at all, once
// a run has been seen (by this launch, an earlier one through the disk cache's list, or the list
// that ships in assets/art-warm.txt).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/draw/ImageCache.h"
#include "platform/draw/Renderer.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

struct SoftwareScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 225, 400, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~SoftwareScreen() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::filesystem::path freshFolder(const char* name) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        (std::string(name) + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(ArtWarmUp, ARunsFirstFramesMakeNoArtOnceTheMenuHasIdled) {
    const auto cache = freshFolder("roket-art-warm");
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    const int oyun = [] {
        GameRun probe({.scene = "Giris"});
        return probe.engine().buildIndexOf("Oyun");
    }();
    ASSERT_GE(oyun, 0);
    {
        // An earlier launch plays a run: what it draws is noted in the cache folder's list.
        GameRun run({.scene = "Oyun"});
        Renderer renderer(screen.renderer, run.app().log());
        renderer.images().setDiskCache(cache.string());
        run.engine().setScreenSize({225, 400});
        run.engine().setRenderer(&renderer);
        run.frames(150);
        // Written when the run drew art at a size the shipped list does not make on this screen.
        ASSERT_TRUE(std::filesystem::exists(cache / "art-warm.txt") ||
                    !renderer.images().warmLists().at("Oyun").empty());
        run.engine().setRenderer(nullptr);
    }
    GameRun run({.scene = "Giris"});
    Renderer renderer(screen.renderer, run.app().log());
    renderer.images().setDiskCache(cache.string());
    run.engine().setScreenSize({225, 400});
    run.engine().setRenderer(&renderer);
    run.frames(120);  // the menu, waiting for a touch
    const std::uint64_t madeInTheMenu = renderer.images().made();
    ASSERT_TRUE(run.engine().loadSceneNow(oyun));
    run.frames(120);
    const std::uint64_t madeInTheRun = renderer.images().made() - madeInTheMenu;
    std::printf("art warm-up: %llu textures made in the menu, %llu in a run's first 120 frames\n",
                static_cast<unsigned long long>(madeInTheMenu),
                static_cast<unsigned long long>(madeInTheRun));
    EXPECT_EQ(madeInTheRun, 0u);
    run.engine().setRenderer(nullptr);
    std::filesystem::remove_all(cache);
}

TEST(ArtWarmUp, TheNotedListIsReadBackAndLinesItCannotTrustAreSkipped) {
    const auto dir = freshFolder("roket-art-list");
    {
        std::ofstream out(dir / "art-warm.txt");
        out << "Oyun coin 500 500\n"
               "Oyun ../../etc/passwd 100 100\n"  // outside the assets
               "Oyun /etc/passwd 100 100\n"
               "Oyun meteor -5 100\n"
               "Oyun meteor 100 999999\n"  // forty screens tall
               "Oyun lamp 300\n"           // a size missing
               "garbage\n"
               "Giris logo 4000 1625\n";
    }
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    Log log;
    ImageCache images(screen.renderer, log);
    images.setDiskCache(dir.string());
    const auto& lists = images.warmLists();
    ASSERT_EQ(lists.count("Oyun"), 1u);
    ASSERT_EQ(lists.at("Oyun").size(), 1u);
    EXPECT_EQ(lists.at("Oyun").begin()->name, "coin");
    ASSERT_EQ(lists.count("Giris"), 1u);
    EXPECT_EQ(lists.at("Giris").begin()->width, 4000);
    // From the menu, the run's coin is made (at 5% of the screen's height); the menu's own art is not.
    images.setScene("Giris", 400.0f);
    EXPECT_TRUE(images.warmOtherScenes(1.0));
    EXPECT_EQ(images.made(), 1u);
    // Written back as it was read, what the game drew since included.
    images.get("meteor", 40, 40);
    images.setScene("Oyun", 400.0f);
    ImageCache again(screen.renderer, log);
    again.setDiskCache(dir.string());
    EXPECT_EQ(again.warmLists().at("Giris").size(), 2u) << "the meteor drawn in the menu";
    std::filesystem::remove_all(dir);
}

// A page's first start: the first frame draws the menu from half-size rasters, and the following
// frames make them in full, one a frame, until the picture is the one drawn with every texture
// made in full at once.
TEST(ArtWarmUp, TheQuickFirstFrameIsMadeSharpWithinAFewFrames) {
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    GameRun run({.scene = "Giris"});
    run.engine().setScreenSize({225, 400});
    auto pixels = [&] {
        std::vector<Uint8> p(static_cast<std::size_t>(screen.surface->pitch) * screen.surface->h);
        std::memcpy(p.data(), screen.surface->pixels, p.size());
        return p;
    };
    Renderer quick(screen.renderer, run.app().log());
    quick.quickFirstFrame();
    run.engine().setRenderer(&quick);
    run.frames(1);
    ASSERT_TRUE(quick.images().refining()) << "nothing was drawn from a half-size raster";
    const std::uint64_t first = quick.images().made();
    int frames = 1;
    while (quick.images().refining() && frames < 120) {
        run.frames(1);
        ++frames;
    }
    EXPECT_FALSE(quick.images().refining());
    std::printf("art warm-up: %llu pictures on the first frame, all in full after %d frames\n",
                static_cast<unsigned long long>(first), frames);
    run.engine().setRenderer(nullptr);
    quick.invalidate();
    quick.render(run.engine(), 1.0f);
    const std::vector<Uint8> refined = pixels();
    Renderer whole(screen.renderer, run.app().log());
    whole.render(run.engine(), 1.0f);
    EXPECT_TRUE(refined == pixels()) << "a picture stayed at half size";
}

// Art whose file is still on its way (a page's late package) is neither drawn as a placeholder nor
// reported nor remembered as missing; once the late files are in it is looked for again, and a
// file that still is not there is missing as any other.
TEST(ArtWarmUp, ArtNotYetInIsLeftOutQuietlyAndLookedForAgainOnceTheFilesCame) {
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    Log log;
    int warnings = 0;
    log.setSink([&](LogLevel, std::string_view line) {
        if (line.find("not_yet") != std::string_view::npos) ++warnings;
    });
    ImageCache images(screen.renderer, log);
    Assets::setArriving(true);
    EXPECT_EQ(images.get("not_yet_art", 64, 64), nullptr);
    EXPECT_EQ(images.get("not_yet_art", 64, 64), nullptr);
    EXPECT_TRUE(images.stillArriving("not_yet_art"));
    EXPECT_NE(images.get("coin", 64, 64), nullptr);  // a file already there is drawn at once
    EXPECT_FALSE(images.stillArriving("coin"));
    EXPECT_EQ(warnings, 0);
    Assets::setArriving(false);
    EXPECT_FALSE(images.stillArriving("not_yet_art"));
    EXPECT_EQ(images.get("not_yet_art", 64, 64), nullptr);
    EXPECT_EQ(images.get("not_yet_art", 64, 64), nullptr);
    EXPECT_EQ(warnings, 1);
}

// Encoding a picture as PNG for the disk cache takes tens of milliseconds at a phone's density: it is
// done on frames that drew nothing (an idle menu's), never on a frame on screen.
TEST(ArtWarmUp, CacheFilesAreWrittenOnlyOnFramesThatDrewNothing) {
    const auto cache = freshFolder("roket-art-write");
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    GameRun run({.scene = "Giris"});  // the game's assets
    ImageCache images(screen.renderer, run.app().log());
    images.setDiskCache(cache.string());
    auto pngs = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(cache)) n += e.path().extension() == ".png";
        return n;
    };
    ASSERT_NE(images.get("lamp", 120, 120), nullptr);
    ASSERT_EQ(images.pendingWrites(), 1u);
    for (int i = 0; i < 30; ++i) images.endFrame(true);  // a run's frames, every one drawn
    EXPECT_EQ(pngs(), 0);
    EXPECT_EQ(images.pendingWrites(), 1u);
    images.endFrame(false);  // one that drew nothing
    EXPECT_EQ(pngs(), 1);
    EXPECT_EQ(images.pendingWrites(), 0u);
    std::filesystem::remove_all(cache);
}

// Art noted on one screen is made on another at the size it is drawn there: a raster's size is a
// step of its own screen's scale, which scaled to another screen rounds to another step; and the
// interface's art follows the interface's scale (narrower screens draw it smaller), not the height.
TEST(ArtWarmUp, ArtNotedOnOneScreenIsWarmedAtTheSizeAnotherScreenDrawsIt) {
    SoftwareScreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    GameRun run({.scene = "Giris"});  // the game's assets
    using Measure = ImageCache::Measure;
    // As a 450x800 window draws them: a rocket (rasterised at 256 x 768), a thin one, an arrow button.
    const struct {
        const char* name;
        Measure measure;
        int width, height;
    } drawn[] = {{"rockets/R1", Measure::ScreenHeight, 248, 745},
                 {"rockets/R1", Measure::ScreenHeight, 61, 500},
                 {"ui/arrow_left", Measure::Interface, 120, 120},
                 {"ui/pause", Measure::Interface, 45, 45}};
    const Vec2 noted{450.0f, 800.0f};
    for (const auto& d : drawn) {
        ImageCache images(screen.renderer, run.app().log());
        images.setScene("Oyun", noted.y, UiElement::scaleFor(noted));
        ASSERT_NE(images.get(d.name, d.width, d.height, d.measure), nullptr);
        for (const Vec2 other : {Vec2{1082.0f, 2402.0f}, Vec2{720.0f, 1600.0f}, Vec2{750.0f, 1334.0f}}) {
            const float ui = UiElement::scaleFor(other);
            images.setScene("Giris", other.y, ui);
            EXPECT_TRUE(images.warmOtherScenes(10.0));
            const std::uint64_t warmed = images.made();
            images.setScene("Oyun", other.y, ui);
            const float k =
                d.measure == Measure::Interface ? ui / UiElement::scaleFor(noted) : other.y / noted.y;
            EXPECT_NE(images.get(d.name, static_cast<int>(std::lround(d.width * k)),
                                 static_cast<int>(std::lround(d.height * k)), d.measure),
                      nullptr);
            EXPECT_EQ(images.made(), warmed)
                << d.name << " " << d.width << "x" << d.height << " on " << other.x << "x" << other.y
                << " was not made while the menu idled";
        }
    }
}

// Where a frame's pixels and CPU go. The built-in player climbs in a real window; at a moment by
// day and the same moment by night (the atmosphere out, the lamps at full strength) the frame is
// held still and its recorded draw calls are taken apart by what drew them: the backdrop, the
// rockets (their ladders are part of their art), coins, meteors, the climber, effects, the lamps'
// halos, the interface and the scaled world's copy up to the screen. For each part it prints the
// calls, triangles, texture switches and the pixels it fills (in screens, and how many of them
// blended), then what it costs: the frame drawn and presented again and again, whole-process CPU
// (the rasteriser's threads included), against the same frame without that part. In the same
// process, the floor: a clear and present, and one full-screen textured quad. The variants take
// turns, several rounds, and the medians are printed with their spread.
//
// Usage: draw_layers [--size WxH] [--frames N] [--seed N] [--scale S] [--repeats N] [--rounds N]
//                    [--shots DIR]
// Needs a display (run it under xvfb-run, as bench/window-bench does).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/WindowSession.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/Window.h"
#include "tests/window/Ssim.h"

using namespace roket;

namespace {

// The clock adds up the CPU time of every thread in the process and leaves out time spent waiting,
// so the difference between two readings is work done, not time elapsed.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The part of the picture a call belongs to, by what drew it.
std::string partOf(const DrawCommand& c) {
    // The command's own source settles three cases. Only sprites go on to be told apart by their
    // component and image name.
    switch (c.from) {
        case DrawSource::Halo:
            return "lamp halos";
        case DrawSource::Interface:
            return "interface";
        case DrawSource::WorldCopy:
            return "world scale-up";
        case DrawSource::Sprite:
            break;
    }
    // The component is looked up through the command's origin on each call, so a list has to be
    // sorted into parts while the scene objects it points to still exist. No origin, or one
    // without a sprite, counts as "other".
    const SpriteRenderer* sprite = c.origin ? c.origin->get<SpriteRenderer>() : nullptr;
    if (!sprite) return "other";
    const std::string& image = sprite->image;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that doesn't scan the rest of the name.
    auto starts = [&](const char* prefix) { return image.rfind(prefix, 0) == 0; };
    if (starts("backgrounds/")) return "backdrop";
    if (starts("rockets/")) return "rockets and ladders";
    // Coins and some effects share one picture, and the sorting order separates them: 5 is still a
    // coin, 6 is an effect.
    if (image == "coin") return sprite->sortingOrder > 5 ? "effects" : "coins";
    if (starts("meteor")) return "meteors";
    if (starts("characters/")) return "climber";
    if (image == "climber_glow") return "climber";
    if (starts("warning")) return "meteor warning";
    if (image == "progress_line") return "progress lines";
    return "effects";
}

// The running sums for one part. Blended and untextured pixels are both subsets of `pixels` and
// may overlap: an untextured call that blends adds to all three. The set counts a texture once
// however many calls use it.
struct Part {
    int calls = 0;
    long long triangles = 0;
    double pixels = 0.0, blendedPixels = 0.0, plainPixels = 0.0;  // in screens
    std::set<const SDL_Texture*> textures;
};

// Sorts its own copy, so the caller's values stay in round order, which the ratio against the quad
// depends on. With an even count it takes the lower middle value: index 1 of 4, index 2 of 5. An
// empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[(v.size() - 1) / 2];
}

// Formats the median with the lowest and highest value. It needs at least one value, because the
// lowest and highest are dereferenced directly.
std::string spread(const std::vector<double>& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f (%.2f to %.2f)", median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

struct Lists {
    DrawList world, screen;
};

// The lists without the calls of one part (the clear stays: it costs the same either way).
Lists without(const Lists& all, const std::string& part) {
    // Works on a copy, so the full lists can be cut again for the next part. Only commands are
    // removed; whatever else a list holds is carried over as it was.
    Lists l = all;
    for (DrawList* list : {&l.world, &l.screen})
        list->commands.erase(std::remove_if(list->commands.begin(), list->commands.end(),
                                            [&](const DrawCommand& c) { return partOf(c) == part; }),
                             list->commands.end());
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 450, height = 800, frames = 300, repeats = 60, rounds = 5;
    unsigned seed = 3;
    float scale = 1.0f;
    const char* shots = nullptr;
    // Arguments are read as pairs of flag and value. An unknown flag is skipped along with its
    // value, and a last flag with no value after it is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--size")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (a == "--frames")
            frames = std::atoi(argv[i + 1]);
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (a == "--scale")
            scale = static_cast<float>(std::atof(argv[i + 1]));
        else if (a == "--repeats")
            repeats = std::atoi(argv[i + 1]);
        else if (a == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (a == "--shots")
            shots = argv[i + 1];
    }
    resetClassWideValues();
    Options o;
    o.window = true;
    o.store = "memory";
    o.scene = "Oyun";
    o.reachability = "lan";
    o.bot = true;
    o.seed = seed;
    Application app(o);
    if (!app.start()) return 1;
    Window window(app.log());
    if (!window.open("Roket", width, height)) {
        std::fprintf(stderr, "draw_layers: %s\n", window.error().c_str());
        return 1;
    }
    WindowSession session(app, window);
    session.begin();
    // Each frame is given a fixed 1/60 s instead of measured time, so the moment reached depends
    // on the frame count and not on the machine's speed: 300 frames are 5 s of play.
    for (int i = 0; i < frames; ++i)
        if (!session.frame(1.0 / 60.0)) break;
    Engine& engine = app.engine();
    // From here on only the renderer is called, never the session's frame, so day and night are
    // taken from the same moment of the run.
    engine.setTimeScale(0.0f);
    Renderer& renderer = session.renderer();
    SDL_Renderer* sdl = window.renderer();
    // The figures below use the window's real pixel size, which can differ from the size asked
    // for.
    const Vec2 size = window.pixelSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::printf(
        "draw_layers: %d x %d pixels, bot frame %d (seed %u), world scale %.3f, %d repeats, %d rounds\n", w,
        h, frames, seed, static_cast<double>(scale), repeats, rounds);

    // A quad of the window's size, opaque, as bench/window_reference_quad draws it.
    SDL_Texture* quad = nullptr;
    // If the surface or the texture can't be made, `quad` stays null and each variant that needs
    // it is left out.
    if (SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        for (int y = 0; y < h; ++y) {
            // Rows are found through the pitch, since a surface may pad its rows beyond w * 4
            // bytes.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
            // Red runs along x, green alternates in bands of 24 rows and blue runs down y. At 450
            // x 800 red goes from 40 to 189 and blue from 90 to 209, so the casts to a byte don't
            // wrap.
            for (int x = 0; x < w; ++x)
                row[x] = SDL_MapRGBA(picture->format, static_cast<Uint8>(40 + x * 150 / w),
                                     static_cast<Uint8>(60 + ((y / 24) % 2) * 40),
                                     static_cast<Uint8>(90 + y * 120 / h), 255);
        }
        // The texture takes its own copy of the pixels, so the surface can be freed at once.
        quad = SDL_CreateTextureFromSurface(sdl, picture);
        SDL_FreeSurface(picture);
    }
    if (quad) {
        // No blending and linear sampling are the quad's resting state. A variant that changes
        // either must put it back, because all of them share this one texture.
        SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(quad, SDL_ScaleModeLinear);
    }

    auto readPixels = [&] {
        // Four bytes a pixel with no padding, matching the w * 4 pitch passed below: 450 x 800
        // takes 1,440,000 bytes. The cast comes first so the product isn't worked out in int.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
        return pixels;
    };
    auto savePng = [&](const std::vector<std::uint8_t>& pixels, const std::string& name) {
        if (!shots) return;
        // The surface only wraps the vector's memory, so the vector must outlive it, and freeing
        // the surface leaves the pixels alone. The const_cast is there because SDL takes a plain
        // pointer; saving only reads.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), w, h,
                                                            32, w * 4, SDL_PIXELFORMAT_RGBA32);
        if (s) IMG_SavePNG(s, (std::string(shots) + "/" + name + ".png").c_str());
        if (s) SDL_FreeSurface(s);
    };

    // Day has to come first: the night pass overwrites the lights' intensities in the scene and
    // nothing sets them back.
    for (const char* moment : {"day", "night"}) {
        if (std::strcmp(moment, "night") == 0)
            for (SceneObject* obj : engine.scene().objects())
                if (Light* l = obj->get<Light>())
                    l->intensity = l->kind == Light::Kind::Atmosphere ? 0.0f : 1.3f;
        renderer.setWorldScale(scale);
        renderer.invalidate();
        renderer.render(engine, 1.0f);
        renderer.invalidate();
        renderer.render(engine, 1.0f);  // the second: art made in the first, the glow layer in place
        const std::vector<std::uint8_t> picture = readPixels();
        savePng(picture, moment);
        // The members are values, so this is a copy that the replays below can be cut from and
        // compared with, whatever the renderer draws later.
        Lists all{renderer.lastWorldList(), renderer.lastScreenList()};
        const FrameCost cost = renderer.lastCost();

        // Pixels, calls, triangles and textures by part; fills in screens of the window.
        std::map<std::string, Part> parts;
        // The map sorts by name, so this keeps the parts in the order they were first drawn. The
        // same index later picks a part's reduced lists and its timing.
        std::vector<std::string> order;
        int switches = 0;
        // Carried over from the world's list to the screen's, so a change between the two counts
        // as well. A move to or from an untextured call is also a switch: textures A, A, none, B
        // make three.
        const SDL_Texture* bound = nullptr;
        const double screenPixels = static_cast<double>(w) * h;
        for (const DrawList* list : {&all.world, &all.screen}) {
            // A list whose screen has no width is passed over. The summary line uses the same test
            // to choose which list's clear flag to report.
            if (!(list->screen.x > 0.0f)) continue;
            for (const DrawCommand& c : list->commands) {
                const std::string name = partOf(c);
                if (!parts.count(name)) order.push_back(name);
                Part& p = parts[name];
                ++p.calls;
                // Geometry uses three indices a triangle, so 6 indices are 2 triangles; any other
                // kind of call is counted as a rectangle of two.
                p.triangles += c.kind == DrawCommand::Kind::Geometry ? c.indexCount / 3 : 2;
                // In the list's own pixels: the scaled world's count for what they cost.
                p.pixels += c.pixels / screenPixels;
                if (c.blend != SDL_BLENDMODE_NONE) p.blendedPixels += c.pixels / screenPixels;
                if (c.texture) p.textures.insert(c.texture);
                if (!c.texture) p.plainPixels += c.pixels / screenPixels;
                if (c.texture != bound) ++switches;
                bound = c.texture;
            }
        }
        // Stays at 1 when the scene has no atmosphere light.
        float atmosphere = 1.0f;
        for (SceneObject* obj : engine.scene().objects())
            if (Light* l = obj->get<Light>(); l && l->kind == Light::Kind::Atmosphere)
                atmosphere = l->intensity;
        std::printf(
            "\n%s (atmosphere %.3f): %d draw calls, overdraw %.2f screens (clear %s), %d texture switches\n",
            moment, static_cast<double>(atmosphere), cost.drawCalls, cost.overdraw,
            (all.world.screen.x > 0.0f ? all.world.clears : all.screen.clears) ? "drawn" : "hidden",
            switches);
        std::printf("  %-22s %6s %9s %9s %9s %9s %9s\n", "part", "calls", "triangles", "textures", "screens",
                    "blended", "untextured");
        for (const std::string& name : order) {
            const Part& p = parts[name];
            std::printf("  %-22s %6d %9lld %9zu %9.3f %9.3f %9.3f\n", name.c_str(), p.calls, p.triangles,
                        p.textures.size(), p.pixels, p.blendedPixels, p.plainPixels);
        }

        // CPU: each variant drawn and presented `repeats` times a round, the variants in turn.
        struct Variant {
            std::string name;
            std::function<void()> draw;
            std::vector<double> ms;
        };
        // The order matters: the whole frame is 0, the clear is 1 and the quad, when there is one,
        // is 2, and the report reads them by those numbers. The closures hold references to this
        // pass's locals, so they are good only within it.
        std::vector<Variant> variants;
        variants.push_back({"whole frame", [&] { renderer.drawLists(all.world, all.screen); }, {}});
        variants.push_back({"clear and present",
                            [&] {
                                SDL_SetRenderDrawColor(sdl, 40, 60, 90, 255);
                                SDL_RenderClear(sdl);
                            },
                            {}});
        if (quad)
            variants.push_back({"one textured quad",
                                [&] {
                                    SDL_SetRenderDrawColor(sdl, 40, 60, 90, 255);
                                    SDL_RenderClear(sdl);
                                    SDL_RenderCopy(sdl, quad, nullptr, nullptr);
                                },
                                {}});
        // What the rasteriser charges for: the same quad cut into cells of `cell` pixels, blended or
        // not, with one colour or a colour per corner.
        auto cellsOfQuad = [&](float cell, SDL_BlendMode blend, bool shaded) {
            // Held by pointer because the returned closure runs after this call's locals are gone;
            // `blend` is copied into it for the same reason.
            auto* v = new std::vector<SDL_Vertex>();
            auto* ix = new std::vector<int>();
            // Rounding down makes the cells at least as large as asked. At 450 x 800, 48 px gives
            // 9 by 16 cells of 50 px, and 100000 px gives 0, raised to 1: a single cell of two
            // triangles.
            const int nx = std::max(1, static_cast<int>(w / cell)),
                      ny = std::max(1, static_cast<int>(h / cell));
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) {
                    // Shaded corners run from 200 to 254 and differ between neighbours, for
                    // example 200, 207, 213 and 220 around the first cell, so colours must be
                    // interpolated. Plain corners are 255, which leaves the texture's colour
                    // unchanged.
                    const Uint8 shade = shaded ? static_cast<Uint8>(200 + (i * 7 + j * 13) % 55) : 255;
                    v->push_back(SDL_Vertex{{static_cast<float>(w) * i / nx, static_cast<float>(h) * j / ny},
                                            {shade, shade, shade, 255},
                                            {static_cast<float>(i) / nx, static_cast<float>(j) / ny}});
                }
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    // A row of corners is nx + 1 long, so with 9 columns the first cell of the
                    // second row has corners 10, 11, 20 and 21. The two triangles share the
                    // diagonal from a to e.
                    const int a = j * (nx + 1) + i, b = a + 1, d = a + nx + 1, e = d + 1;
                    ix->insert(ix->end(), {a, b, e, a, e, d});
                }
            return [&, v, ix, blend] {
                SDL_SetRenderDrawColor(sdl, 40, 60, 90, 255);
                SDL_RenderClear(sdl);
                SDL_SetTextureBlendMode(quad, blend);
                SDL_RenderGeometry(sdl, quad, v->data(), static_cast<int>(v->size()), ix->data(),
                                   static_cast<int>(ix->size()));
                // Back to the resting state, or the plain quad would be blended in its next turn.
                SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_NONE);
            };
        };
        // These extra variants run only when the variable is set, whatever its value. They go in
        // before `firstPart` is taken, so the parts' indices still hold.
        if (quad && std::getenv("ROKET_DRAW_LAYERS_PROBES")) {
            variants.push_back({"quad as geometry", cellsOfQuad(100000.0f, SDL_BLENDMODE_NONE, false), {}});
            variants.push_back({"quad blended", cellsOfQuad(100000.0f, SDL_BLENDMODE_BLEND, false), {}});
            variants.push_back({"quad in 48 px cells", cellsOfQuad(48.0f, SDL_BLENDMODE_NONE, false), {}});
            variants.push_back({"quad in 24 px cells", cellsOfQuad(24.0f, SDL_BLENDMODE_NONE, false), {}});
            variants.push_back(
                {"quad in 48 px cells, blended", cellsOfQuad(48.0f, SDL_BLENDMODE_BLEND, false), {}});
            variants.push_back(
                {"quad in 48 px cells, shaded", cellsOfQuad(48.0f, SDL_BLENDMODE_NONE, true), {}});
            variants.push_back({"quad in 160 px cells", cellsOfQuad(160.0f, SDL_BLENDMODE_NONE, false), {}});
            variants.push_back({"quad sampled nearest",
                                [&] {
                                    SDL_SetRenderDrawColor(sdl, 40, 60, 90, 255);
                                    SDL_RenderClear(sdl);
                                    SDL_SetTextureScaleMode(quad, SDL_ScaleModeNearest);
                                    SDL_RenderCopy(sdl, quad, nullptr, nullptr);
                                    SDL_SetTextureScaleMode(quad, SDL_ScaleModeLinear);
                                },
                                {}});
            variants.push_back({"quad nearest, blended",
                                [&] {
                                    SDL_SetRenderDrawColor(sdl, 40, 60, 90, 255);
                                    SDL_RenderClear(sdl);
                                    SDL_SetTextureScaleMode(quad, SDL_ScaleModeNearest);
                                    SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_BLEND);
                                    SDL_RenderCopy(sdl, quad, nullptr, nullptr);
                                    SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_NONE);
                                    SDL_SetTextureScaleMode(quad, SDL_ScaleModeLinear);
                                },
                                {}});
            // Fills as many pixels as the quad but reads no texture, which separates the cost of
            // writing pixels from that of sampling.
            variants.push_back({"solid fill",
                                [&] {
                                    SDL_SetRenderDrawColor(sdl, 40, 60, 90, 255);
                                    SDL_RenderClear(sdl);
                                    // A fill follows the renderer's own blend mode, not a
                                    // texture's, so it is set here to overwrite.
                                    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                                    SDL_SetRenderDrawColor(sdl, 90, 60, 90, 255);
                                    SDL_RenderFillRect(sdl, nullptr);
                                },
                                {}});
        }
        // Variants from here on line up with `order`, one for each part.
        const std::size_t firstPart = variants.size();
        std::vector<Lists> lessOne;
        lessOne.reserve(order.size());
        // The reduced lists are made before any timing, so copying and sorting commands isn't
        // charged to the variants.
        for (const std::string& name : order) lessOne.push_back(without(all, name));
        // `k` is captured by value because it changes as the loop goes on; a reference would leave
        // the closures without their own index.
        for (std::size_t k = 0; k < order.size(); ++k)
            variants.push_back({"without " + order[k],
                                [&, k] { renderer.drawLists(lessOne[k].world, lessOne[k].screen); },
                                {}});
        for (int r = 0; r < rounds; ++r)
            for (std::size_t k = 0; k < variants.size(); ++k) {
                // Each round starts one variant further on, yet still runs each exactly once. A
                // slow drift, such as the machine warming up, then doesn't always fall on the same
                // variant.
                Variant& v = variants[(k + r) % variants.size()];
                // One frame is drawn and presented before the clock is read, so the change from
                // the previous variant isn't timed.
                v.draw();
                SDL_RenderPresent(sdl);
                const double before = processCpuSeconds();
                for (int i = 0; i < repeats; ++i) {
                    v.draw();
                    SDL_RenderPresent(sdl);
                }
                // Seconds for the whole batch become milliseconds a frame: 0.12 s over 60 repeats
                // is 2 ms.
                v.ms.push_back((processCpuSeconds() - before) * 1000.0 / repeats);
            }
        const double whole = median(variants[0].ms);
        std::printf("  CPU per frame drawn and presented, ms (median, lowest to highest):\n");
        for (const Variant& v : variants) std::printf("    %-30s %s\n", v.name.c_str(), spread(v.ms).c_str());
        if (quad) {
            std::vector<double> ratio;
            // Divides within a round before taking the median, so a round that was slow for both
            // hardly moves the ratio.
            for (int r = 0; r < rounds; ++r) ratio.push_back(variants[0].ms[r] / variants[2].ms[r]);
            std::printf("    whole frame against the quad: %s; against the clear: %.2f\n",
                        spread(ratio).c_str(), whole / median(variants[1].ms));
        }
        std::printf("  what each part costs (the whole frame less the frame without it), ms:\n");
        // A difference of two medians, so a part cheaper than the noise can come out at zero or
        // slightly below. At 5.00 ms whole and 4.20 ms without it, a part costs 0.80 ms.
        for (std::size_t k = 0; k < order.size(); ++k)
            std::printf("    %-22s %6.2f\n", order[k].c_str(), whole - median(variants[firstPart + k].ms));
        (void)picture;
    }
    // The texture belongs to the window's renderer, so it is destroyed while that still exists.
    if (quad) SDL_DestroyTexture(quad);
    session.end();
    return 0;
}

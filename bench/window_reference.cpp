// The least a window can cost: open the same window as the game, clear it and present it each
// frame, paced as the game paces itself. bench/window-bench runs it beside the game, so the game's
// figures read as ratios to this one on the same machine at the same moment.
//
// Built a second time as window_reference_quad (ROKET_TEXTURED_QUAD): each frame it also draws one
// textured quad over the whole window, as the game's full-screen backdrop does, filtered linearly
// as the game's art is. That is the honest floor for a game with a backdrop: every pixel filled
// from a texture once a frame. A third build, window_reference_quad_default
// (ROKET_DEFAULT_FILTERING as well), draws the same quad with SDL's default (nearest) filtering:
// the least any SDL program that shows one picture costs.
//
// CPU is the whole process's, every thread (the GL driver's too) as the kernel counts it
// (getrusage), after a warm-up: per frame and per second of wall time.
//
// Usage: window_reference STATS_FILE FRAMES [WIDTH HEIGHT]
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

long long unixNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_reference STATS_FILE FRAMES [WIDTH HEIGHT]\n");
        return 2;
    }
    const long long started = unixNanoseconds();
    const long frames = std::strtol(argv[2], nullptr, 10);
    const int width = argc > 4 ? std::atoi(argv[3]) : 450;
    const int height = argc > 4 ? std::atoi(argv[4]) : 800;
#ifndef ROKET_DEFAULT_FILTERING
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "window_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    int refresh = 60;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;

    SDL_Texture* quad = nullptr;
#ifdef ROKET_TEXTURED_QUAD
    // A picture of the window's size (a gradient with a few bands, so filtering has something to
    // do), made once; drawn opaque over every pixel each frame.
    int pixelsWide = width, pixelsHigh = height;
    SDL_GetRendererOutputSize(renderer, &pixelsWide, &pixelsHigh);
    if (SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_RGBA32)) {
        for (int y = 0; y < pixelsHigh; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
            for (int x = 0; x < pixelsWide; ++x)
                row[x] = SDL_MapRGBA(picture->format, static_cast<Uint8>(40 + x * 150 / pixelsWide),
                                     static_cast<Uint8>(60 + ((y / 24) % 2) * 40),
                                     static_cast<Uint8>(90 + y * 120 / pixelsHigh), 255);
        }
        quad = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
    }
    if (!quad) {
        std::fprintf(stderr, "window_reference: no texture (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(quad, SDL_BLENDMODE_NONE);
#endif
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    constexpr long kWarmUp = 30;
    long long firstPresent = 0;
    double cpuAtWarm = 0.0;
    long long wallAtWarm = 0;
    for (long frame = 1; frame <= frames; ++frame) {
        const Uint64 began = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
        SDL_RenderClear(renderer);
        if (quad) SDL_RenderCopy(renderer, quad, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (frame == 1) firstPresent = unixNanoseconds();
        if (frame == kWarmUp) {
            cpuAtWarm = processCpuSeconds();
            wallAtWarm = unixNanoseconds();
        }
        if (!vsync) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - began) / frequency;
            const double budget = 1.0 / refresh;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    const double cpu = processCpuSeconds() - cpuAtWarm;
    const double wall = static_cast<double>(unixNanoseconds() - wallAtWarm) * 1e-9;
    const double cpuMs = frames > kWarmUp ? cpu * 1000.0 / static_cast<double>(frames - kWarmUp) : 0.0;
    const double fps = frames > kWarmUp && wall > 0.0 ? static_cast<double>(frames - kWarmUp) / wall : 0.0;
    if (FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(out,
                     "launched_unix_ns %lld\nfirst_present_unix_ns %lld\ncpu_ms_per_frame %.4f\n"
                     "cpu_s_per_s %.4f\nframes_per_s %.2f\nrenderer %s\n",
                     started, firstPresent, cpuMs, wall > 0.0 ? cpu / wall : 0.0, fps,
                     info.name ? info.name : "");
        std::fclose(out);
    }
    if (quad) SDL_DestroyTexture(quad);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

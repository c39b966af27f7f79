#pragma once
// Text drawn with SDL_ttf in the bundled font (DejaVu Sans Bold, which covers ğ ş ı İ ç ö ü).
//
// Each (text, pixel size) becomes one white texture, tinted when drawn, and is kept while it is
// used: a score that changes every frame costs one small texture per frame, released soon after.
// Without a font the renderer draws nothing for text and says so once.
#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace roket {

class Log;

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, Log& log);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // One line of UTF-8 text, `pixelSize` pixels high; an empty Line when it cannot be drawn.
    Line get(const std::string& text, int pixelSize);
    void endFrame();
    void clear();
    // Goes up whenever a texture is made or released (see ImageCache::generation).
    std::uint64_t generation() const { return generation_; }

    static constexpr int kMaxPixelSize = 512;
    static constexpr long long kKeepFrames = 120;

private:
    TTF_Font* font(int pixelSize);
    struct Entry {
        Line line;
        long long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    Log& log_;
    std::string fontPath_;
    bool fontMissingReported_ = false;
    bool ttfReady_ = false;
    // One face of the font, set to each size as a line asks for it: opening the font anew for
    // every size would parse it each time (a slow phone's first frame asks for several).
    TTF_Font* face_ = nullptr;
    int faceSize_ = 0;
    bool faceTried_ = false;
    std::unordered_map<std::string, Entry> lines_;
    long long frame_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace roket

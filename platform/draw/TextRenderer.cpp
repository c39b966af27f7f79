/*
 * Turns strings into cached white textures: get() looks a line up by size and text, and on a miss
 * asks font() for the shared face at that size, renders the text and uploads it. endFrame() is
 * meant to run once per frame, since its counter is the clock by which unused lines age out. The
 * cache keeps ownership of the textures, so a Line is good only until endFrame() or clear()
 * releases it.
 */
#include "platform/draw/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/interface/Assets.h"

namespace roket {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    if (TTF_Init() != 0) {
        log_.error("text", std::string("SDL_ttf does not start (") + TTF_GetError() + "); no text is drawn");
        return;
    }
    ttfReady_ = true;
    fontPath_ = Assets::path("fonts/DejaVuSans-Bold", ".ttf");
    std::error_code ec;
    if (fontPath_.empty() && std::filesystem::is_regular_file(kSystemFont, ec)) {
        fontPath_ = kSystemFont;
        log_.info("text", std::string("the bundled font is missing; using ") + kSystemFont);
    }
}

TextRenderer::~TextRenderer() {
    clear();
    // The face has to close before TTF_Quit(), which shuts down the library it belongs to.
    if (face_) TTF_CloseFont(face_);
    face_ = nullptr;
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int pixelSize) {
    // One attempt at opening for the object's lifetime: after a failure, later calls return null
    // without trying the file or logging again.
    if (!faceTried_) {
        faceTried_ = true;
        if (ttfReady_ && !fontPath_.empty()) face_ = TTF_OpenFont(fontPath_.c_str(), pixelSize);
        if (!face_ && !fontMissingReported_) {
            fontMissingReported_ = true;
            log_.error("text",
                       fontPath_.empty()
                           ? std::string("no font found (fonts/DejaVuSans-Bold.ttf); no text is drawn")
                           : "cannot open " + fontPath_ + " (" + TTF_GetError() + "); no text is drawn");
        }
        faceSize_ = pixelSize;
    }
    if (!face_) return nullptr;
    if (faceSize_ != pixelSize) {
        if (TTF_SetFontSize(face_, pixelSize) != 0) return nullptr;
        faceSize_ = pixelSize;
    }
    return face_;
}

TextRenderer::Line TextRenderer::get(const std::string& text, int pixelSize) {
    if (text.empty() || pixelSize < 2) return {};
    if (pixelSize > kMaxPixelSize) pixelSize = kMaxPixelSize;
    // Built after the clamp, so sizes 600 and 512 share an entry. The size ends at the first '#':
    // size 12 with the text "3" gives "12#3".
    const std::string key = std::to_string(pixelSize) + "#" + text;
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.line;
    }
    Line line;
    if (TTF_Font* f = font(pixelSize)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            line.texture = SDL_CreateTextureFromSurface(renderer_, s);
            ++generation_;
            line.width = s->w;
            line.height = s->h;
            SDL_FreeSurface(s);
            if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (!line.texture) line = {};
    lines_[key] = Entry{line, frame_};  // a failure is remembered too, so it is not retried every frame
    return line;
}

void TextRenderer::endFrame() {
    ++frame_;
    // The sweep runs on every 30th frame, so a line can outlive kKeepFrames a little: last used in
    // frame 10, it is 110 frames old at 120 and stays, then 140 old at 150 and goes.
    if (frame_ % 30 != 0) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

void TextRenderer::clear() {
    for (auto& [key, e] : lines_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    lines_.clear();
    ++generation_;
}

}  // namespace roket

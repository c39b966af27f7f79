/*
 * Turns image names into SDL textures, rasterising SVG text at a rounded size or decoding a PNG,
 * and records for each texture where it has colour. A request passes from the source record to the
 * texture table, then for SVG to the disk cache, and only then to the rasteriser. Two queues put
 * work off: provisional keys, which refineOne() remakes at full size, and surfaces that endFrame()
 * writes as PNG. The texture and coverage tables must change together, because coverage is keyed
 * by the texture's address, which may be handed out again after release.
 */
#include "platform/draw/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/interface/Assets.h"

namespace roket {

namespace {
// Samples a grid instead of every texel: a 256 x 512 picture gets step 8, so 32 x 64 samples.
// Alpha is the weight, so transparent texels do not count. A failed conversion or a wholly
// transparent picture gives 0.5, which drawElement() does not treat as dark.
float meanBrightness(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0.5f;
    double sum = 0.0, weight = 0.0;
    const int step = std::max(1, std::min(rgba->w, rgba->h) / 32);
    for (int y = 0; y < rgba->h; y += step)
        for (int x = 0; x < rgba->w; x += step) {
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            const double a = p[3] / 255.0;
            sum += a * (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            weight += a;
        }
    SDL_FreeSurface(rgba);
    return weight > 0.0 ? static_cast<float>(sum / weight) : 0.5f;
}
// Read once per texture made, on the way to the first frame: block by block, without a copy
// where the surface already has a byte of alpha per texel.
ImageCache::Coverage coverageOf(SDL_Surface* surface) {
    ImageCache::Coverage c;
    const SDL_PixelFormat* f = surface->format;
    // The alpha byte's offset follows from its shift only in little-endian order (shift 24 is byte
    // 3) and when alpha starts on a byte boundary. Surfaces that need locking are converted, since
    // the pixels are read here without a lock.
    const bool direct = SDL_BYTEORDER == SDL_LIL_ENDIAN && f->BytesPerPixel == 4 && f->Amask != 0 &&
                        f->Ashift % 8 == 0 && !SDL_MUSTLOCK(surface);
    SDL_Surface* rgba = direct ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Empty tables stand for "unknown": anyIn() then answers true, opaqueIn() false, and tighten()
    // keeps the rectangle whole.
    if (!rgba) return c;
    const int alphaByte = direct ? f->Ashift / 8 : 3;
    constexpr int kBlock = ImageCache::Coverage::kBlock;
    const int w = rgba->w, h = rgba->h;
    c.width = w;
    c.height = h;
    // Rounded up, so a width of 20 texels gives 3 columns, the last covering only 4 texels.
    c.columns = (w + kBlock - 1) / kBlock;
    c.rows = (h + kBlock - 1) / kBlock;
    c.marked.assign(static_cast<std::size_t>(c.columns) * c.rows, 0);
    c.full.assign(c.marked.size(), 1);
    // Starts inside out, least at 8 and greatest at 0, so the first texel with colour sets all
    // four bounds.
    c.extent.assign(c.marked.size(), {kBlock, 0, kBlock, 0});
    c.opaqueFrom = 0;
    for (int y = 0; y < h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + alphaByte;
        unsigned char* marked = c.marked.data() + static_cast<std::size_t>(y / kBlock) * c.columns;
        unsigned char* full = c.full.data() + static_cast<std::size_t>(y / kBlock) * c.columns;
        std::array<unsigned char, 4>* extent =
            c.extent.data() + static_cast<std::size_t>(y / kBlock) * c.columns;
        const auto inRow = static_cast<unsigned char>(y % kBlock);
        const int rowEdge = std::min(y, h - 1 - y);
        // Finds how deep the translucent rim reaches. In a 10 x 10 picture with one soft outer
        // ring, row 0 gives deepest 4 but rowEdge 0, and row 5 gives deepest 0 and rowEdge 4; both
        // yield 1, so opaqueFrom ends as 1.
        int deepest = -1;  // the least distance from a side of this row's least opaque texel
        for (int bx = 0; bx < c.columns; ++bx) {
            const int x0 = bx * kBlock, x1 = std::min(w, x0 + kBlock);
            // The OR of the alphas is zero only if all are zero, and the AND stays 255 only if all
            // are 255, so one pass answers both questions.
            unsigned any = 0, all = 255;
            std::array<unsigned char, 4>& e = extent[bx];
            for (int x = x0; x < x1; ++x) {
                const Uint8 a = row[x * 4];
                any |= a;
                all &= a;
                if (a) {
                    const auto inBlock = static_cast<unsigned char>(x - x0);
                    e[0] = std::min(e[0], inBlock);
                    e[1] = std::max(e[1], inBlock);
                    e[2] = std::min(e[2], inRow);
                    e[3] = std::max(e[3], inRow);
                }
                if (a != 255) deepest = std::max(deepest, std::min(x, w - 1 - x));
            }
            // A block is met once for each of its texel rows, so a flag may only change one way;
            // writing both values would let a later row undo an earlier one.
            if (any) marked[bx] = 1;
            if (all != 255) full[bx] = 0;
        }
        if (deepest >= 0) c.opaqueFrom = std::max(c.opaqueFrom, std::min(deepest, rowEdge) + 1);
    }
    c.opaque = c.opaqueFrom == 0;
    // On the direct path this is the caller's own surface, which the caller still uses and frees.
    if (rgba != surface) SDL_FreeSurface(rgba);
    return c;
}

}  // namespace

// Calls `visit` with each block index the texture rectangle meets until it answers false; returns
// whether every call answered true.
template <typename Visit>
bool ImageCache::Coverage::everyBlockIn(float u0, float u1, float v0, float v1, Visit visit) const {
    // A mirrored picture may come with its edges reversed; the loops below need them ascending.
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    // One texel more on each side: filtering at the rectangle's edge samples beyond it.
    const int x0 = std::max(0, static_cast<int>(std::floor(u0 * width)) - 1) / kBlock;
    // For a width of 64 and u from 0.25 to 0.5, texels 15 to 33 are considered, which are blocks 1
    // to 4.
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(u1 * width)) + 1) / kBlock;
    const int y0 = std::max(0, static_cast<int>(std::floor(v0 * height)) - 1) / kBlock;
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(v1 * height)) + 1) / kBlock;
    for (int y = std::max(0, y0); y <= std::min(rows - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(columns - 1, x1); ++x)
            if (!visit(static_cast<std::size_t>(y) * columns + x)) return false;
    return true;
}

bool ImageCache::Coverage::anyIn(float u0, float u1, float v0, float v1) const {
    if (marked.empty()) return true;
    // The visitor answers true for blocks without colour, so the walk stops at the first marked
    // one, and a walk cut short means something was found.
    return !everyBlockIn(u0, u1, v0, v1, [&](std::size_t i) { return !marked[i]; });
}

bool ImageCache::Coverage::opaqueIn(float u0, float u1, float v0, float v1) const {
    if (opaque) return true;
    if (full.empty()) return false;
    return everyBlockIn(u0, u1, v0, v1, [&](std::size_t i) { return full[i] != 0; });
}

bool ImageCache::Coverage::tighten(float& u0, float& u1, float& v0, float& v1) const {
    if (extent.empty() || width <= 0 || height <= 0) return true;  // nothing known: kept whole
    // The texels the rectangle's samples read (filtering reads half a texel beyond its edge).
    const int tx0 = std::max(0, static_cast<int>(std::floor(u0 * width - 0.5f)));
    const int tx1 = std::min(width - 1, static_cast<int>(std::floor(u1 * width + 0.5f)));
    const int ty0 = std::max(0, static_cast<int>(std::floor(v0 * height - 0.5f)));
    const int ty1 = std::min(height - 1, static_cast<int>(std::floor(v1 * height + 0.5f)));
    // Bounds start inside out, so they stay crossed if no texel with colour is met.
    int cx0 = width, cx1 = -1, cy0 = height, cy1 = -1;
    for (int by = ty0 / kBlock; by <= ty1 / kBlock && by < rows; ++by)
        for (int bx = tx0 / kBlock; bx <= tx1 / kBlock && bx < columns; ++bx) {
            const std::size_t i = static_cast<std::size_t>(by) * columns + bx;
            if (!marked[i]) continue;
            const std::array<unsigned char, 4>& e = extent[i];
            // The block's own bounds become texel positions and are cut to the rectangle. They can
            // miss it even though the block meets it: colour at texels 14 to 15 lies outside a
            // rectangle ending at texel 10.
            const int ex0 = std::max(tx0, bx * kBlock + e[0]), ex1 = std::min(tx1, bx * kBlock + e[1]);
            const int ey0 = std::max(ty0, by * kBlock + e[2]), ey1 = std::min(ty1, by * kBlock + e[3]);
            if (ex0 > ex1 || ey0 > ey1) continue;
            cx0 = std::min(cx0, ex0), cx1 = std::max(cx1, ex1);
            cy0 = std::min(cy0, ey0), cy1 = std::max(cy1, ey1);
        }
    // Leaves before any bound is written, so the caller's rectangle is unchanged when the answer
    // is false.
    if (cx1 < cx0 || cy1 < cy0) return false;
    // A texel k colours the samples within (k - 0.5, k + 1.5) texels: one more each side is safe.
    u0 = std::max(u0, static_cast<float>(cx0 - 1) / width);
    // With a width of 16 and colour in texels 5 to 6, a rectangle from 0 to 1 shrinks to 4/16 and
    // 8/16. Taking the smaller value means it can only shrink, never grow.
    u1 = std::min(u1, static_cast<float>(cx1 + 2) / width);
    v0 = std::max(v0, static_cast<float>(cy0 - 1) / height);
    v1 = std::min(v1, static_cast<float>(cy1 + 2) / height);
    return u0 < u1 && v0 < v1;
}

// The pointer leads into the table itself, so it holds only until that texture is replaced or
// released.
const ImageCache::Coverage* ImageCache::coverage(SDL_Texture* texture) const {
    auto it = coverage_.find(texture);
    return it == coverage_.end() ? nullptr : &it->second;
}

// Looks up without creating a record. The value outlives the texture, since releasing textures
// leaves the sources alone.
float ImageCache::brightness(const std::string& name) const {
    auto it = sources_.find(name);
    return it == sources_.end() ? -1.0f : it->second.brightness;
}

ImageCache::ImageCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}

// Textures belong to the renderer, so it must still exist here. Queued surfaces hold their own
// reference and are dropped unwritten.
ImageCache::~ImageCache() {
    clear();
    for (PendingWrite& w : pendingWrites_) SDL_FreeSurface(w.surface);
}

void ImageCache::setDiskCache(const std::string& folder) {
    // Cleared first, so an unusable folder leaves the disk cache off; an empty path is how the
    // other methods know.
    diskCache_.clear();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        log_.info("image", "no cache folder " + folder + "; art is rasterised at every start");
        return;
    }
    diskCache_ = folder;
    readWarmList(diskCache_ + "/art-warm.txt");
}

// Slashes become underscores to keep all files in one folder. Names that then look alike are still
// told apart by the content hash, unless their SVG text and size agree too.
std::string ImageCache::cacheFile(const std::string& name, const Source& s, int w, int h) const {
    std::string flat = name;
    for (char& c : flat)
        if (c == '/') c = '_';
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx", s.contentHash);
    return diskCache_ + "/" + flat + "-" + hash + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
}

// Steps are an eighth of the next power of two: 100 lies below 128, so the step is 16 and the
// result 112. Sizes 65 to 128 thus share 80, 96, 112 and 128. Small sizes become 16, and large
// ones stop at kMaxRaster.
int ImageCache::rasterSize(int pixels) {
    if (pixels <= 16) return 16;
    if (pixels >= kMaxRaster) return kMaxRaster;
    int power = 16;
    while (power < pixels) power *= 2;
    const int step = power / 8;
    return std::min(kMaxRaster, (pixels + step - 1) / step * step);
}

void ImageCache::reportOnce(const std::string& name, const std::string& why) {
    // insert() reports true only for a new name, so a picture asked for every frame logs one line.
    if (reported_.insert(name).second) log_.warning("image", name + ": " + why + "; drawing a placeholder");
}

ImageCache::Source& ImageCache::source(const std::string& name) {
    Source& s = sources_[name];
    if (s.loaded && s.late && !Assets::arriving()) s = Source{};  // the late files are in: look again
    if (s.loaded) return s;
    // Set before any reading, so a failure is remembered as well and the files are not searched
    // again each frame.
    s.loaded = true;
    if (!Assets::validName(name)) {
        s.failed = true;
        reportOnce(name, "not an asset name");
        return s;
    }
    const std::string svg = Assets::path(name, ".svg");
    if (!svg.empty()) {
        std::ifstream in(svg, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        s.bytes = text.str();
        s.svg = true;
        s.contentHash = std::hash<std::string>{}(s.bytes);
        if (!in || s.bytes.empty()) {
            s.failed = true;
            reportOnce(name, "cannot read " + svg);
        }
        return s;
    }
    if (Assets::path(name, ".png").empty()) {
        s.failed = true;
        // Perhaps only late: found or reported once the late files are in.
        s.late = Assets::arriving();
        // Leaves without reporting: a name entered in reported_ now would silence the real message
        // if the file never comes.
        if (s.late) return s;
        reportOnce(name, Assets::folder().empty() ? "no assets folder found"
                                                  : "no such image in " + Assets::folder());
    }
    return s;
}

bool ImageCache::stillArriving(const std::string& name) {
    if (!Assets::arriving()) return false;
    auto it = sources_.find(name);
    return it != sources_.end() && it->second.late;
}

// The stream reads the source's bytes in place, so they must stay unchanged until it is closed.
// The sized SVG loader does not close it.
SDL_Surface* ImageCache::rasterise(const Source& s, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    return surface;
}

// Works from the newest key back, skipping those that cannot be remade, and stops after one
// success so a call costs at most one finished picture.
bool ImageCache::refineOne() {
    while (!provisional_.empty()) {
        const std::string key = provisional_.back();
        provisional_.pop_back();
        auto it = textures_.find(key);
        // The key holds the full size after its last '#', as in "name#512x256", even though the
        // texture under it was made at half that.
        const auto hash = key.rfind('#');
        int w = 0, h = 0;
        if (it == textures_.end() || hash == std::string::npos ||
            std::sscanf(key.c_str() + hash + 1, "%dx%d", &w, &h) != 2)
            continue;  // released meanwhile
        const std::string name = key.substr(0, hash);
        Source& s = source(name);
        SDL_Surface* surface = rasterise(s, w, h);
        SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        if (!texture) {
            if (surface) SDL_FreeSurface(surface);
            continue;  // the quick one stays
        }
        if (!diskCache_.empty()) {
            // The queue shares the surface instead of copying it: SDL_FreeSurface() below only
            // drops one reference, and endFrame() drops the other.
            surface->refcount++;
            pendingWrites_.push_back({cacheFile(name, s, w, h), surface});
        }
        coverage_.erase(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
        coverage_[texture] = coverageOf(surface);
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Only the pointer is swapped; key and last use stay, so get() finds the full art under
        // the same size.
        it->second.texture = texture;
        ++generation_;
        ++made_;
        return true;
    }
    return false;
}

SDL_Texture* ImageCache::get(const std::string& name, int pixelWidth, int pixelHeight, Measure measure) {
    if (name.empty()) return nullptr;
    Source& s = source(name);
    if (s.failed) return nullptr;
    const int w = rasterSize(std::max(1, pixelWidth));
    const int h = rasterSize(std::max(1, pixelHeight));
    if (!warming_) noteDrawn(name, std::max(1, pixelWidth), std::max(1, pixelHeight), measure);
    // SVG art has one texture per rounded size, while a PNG has one under its bare name, whatever
    // size is asked for.
    const std::string key = s.svg ? name + "#" + std::to_string(w) + "x" + std::to_string(h) : name;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = nullptr;
    if (s.svg) {
        const std::string cached = diskCache_.empty() ? std::string() : cacheFile(name, s, w, h);
        std::error_code ec;
        if (!cached.empty() && std::filesystem::is_regular_file(cached, ec))
            surface = IMG_Load(cached.c_str());
        // The limit is 9216 texels: 128 x 64 is made in full, 128 x 128 at half size first.
        // Half-size art is not queued for writing, because the cache file's name promises the full
        // size.
        if (!surface && quickFirst_ && w * h >= kQuickFrom) {
            // The first frame on screen at once: a quarter of the pixels now, the full art in a
            // later frame (refineOne()).
            surface = rasterise(s, std::max(1, w / 2), std::max(1, h / 2));
            if (surface) provisional_.push_back(key);
        } else if (!surface) {
            surface = rasterise(s, w, h);
            // Written later, one an idle frame, so no frame on screen is held up by PNG encoding.
            if (surface && !cached.empty()) {
                surface->refcount++;
                pendingWrites_.push_back({cached, surface});
            }
        }
    } else {
        surface = IMG_Load(Assets::path(name, ".png").c_str());
    }
    // Measured from the first surface made for this name, and not again for other sizes.
    if (surface && s.brightness < 0.0f) s.brightness = meanBrightness(surface);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (texture) coverage_[texture] = coverageOf(surface);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        // The failure is kept on the source, not the size, so later requests for this name end
        // early at any size.
        s.failed = true;
        reportOnce(name, std::string("unreadable (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_[key] = Entry{texture, frame_};
    ++generation_;
    ++made_;
    return texture;
}

void ImageCache::endFrame(bool drewFrame) {
    ++frame_;
    if (!drewFrame && !pendingWrites_.empty() && frame_ > 2) {
        PendingWrite w = pendingWrites_.back();
        pendingWrites_.pop_back();
        // Written aside and renamed, so a half-written file is never read as art.
        const std::string part = w.path + ".part";
        std::error_code ec;
        // IMG_SavePNG() returns 0 on success. Errors are not reported: without the file, a later
        // run rasterises the art again.
        if (IMG_SavePNG(w.surface, part.c_str()) == 0)
            std::filesystem::rename(part, w.path, ec);
        else
            std::filesystem::remove(part, ec);
        SDL_FreeSurface(w.surface);
    }
    // The sweep runs every 60th frame, so an unused texture goes 601 to 660 frames after its last
    // use.
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            coverage_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            // erase() hands back the next entry, so the loop must not advance again. A provisional
            // key left behind is skipped by refineOne().
            it = textures_.erase(it);
            ++generation_;
        } else {
            ++it;
        }
    }
}

void ImageCache::clear() {
    // These keys would point at no entry. Pending writes stay, as they hold surfaces rather than
    // textures.
    provisional_.clear();
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    textures_.clear();
    coverage_.clear();
    ++generation_;
}

}  // namespace roket

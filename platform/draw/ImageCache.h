#pragma once
// Textures for the game's images: SVG art rasterised at the size it is drawn on this screen
// (so it stays sharp at any pixel density), PNG at its own size; cached per size.
//
// A missing or unreadable image is logged once and then reads as nullptr, so the caller draws a
// placeholder. Sizes are rounded up to a few steps per octave, so an animated scale does not
// rasterise anew every frame; textures unused for a while are released.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace roket {

class Log;

class ImageCache {
public:
    ImageCache(SDL_Renderer* renderer, Log& log);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // What a drawn size follows from one screen to another: the screen's height (the world's art,
    // as the camera shows a height), or the interface's scale (UiElement::scaleFor).
    enum class Measure : unsigned char { ScreenHeight, Interface };
    // The image drawn about `pixelWidth` x `pixelHeight` large; nullptr when it cannot be had.
    SDL_Texture* get(const std::string& name, int pixelWidth, int pixelHeight,
                     Measure measure = Measure::ScreenHeight);
    // Keeps rasterised art as PNG files in `folder` (created if needed), so the next launch loads
    // them instead of rasterising again; a file is named after the SVG's content, so changed art is
    // rasterised anew. Empty: no disk cache.
    void setDiskCache(const std::string& folder);
    // Releases textures not used in the last `kKeepFrames` frames. On a frame that drew nothing
    // (`drewFrame` false: an idle menu's), writes one pending cache file: encoding a picture as PNG
    // takes tens of milliseconds at a phone's density, which a frame on screen must not wait for.
    void endFrame(bool drewFrame);
    // Cache files made but not written yet.
    std::size_t pendingWrites() const { return pendingWrites_.size(); }
    // Drops every texture (the display's pixel density changed); sources stay read.
    void clear();

    // Art made ready before it is first drawn (ArtWarmUp.cpp). Every image drawn is noted under the
    // scene it was drawn in, at the size asked for as a fraction of the screen's height; the lists are kept
    // in the disk cache folder (and seeded from assets/art-warm.txt), so a scene's art can be made while
    // another scene idles, and a run's first frames never wait for art.
    //
    // The scene being drawn, the screen's height in pixels and the interface's scale on it (0: the
    // interface's art is measured by the height too).
    void setScene(const std::string& scene, float screenHeight, float interfaceScale = 0.0f);
    // Makes (or keeps alive) the art other scenes use, for at most `seconds` of this frame. True
    // when everything known is ready.
    bool warmOtherScenes(double seconds);
    // Reads noted art ("SCENE NAME WIDTH HEIGHT" lines, sizes as fractions of the screen's height;
    // interface art ends its line with "interface", its sizes fractions of the interface's scale
    // times its reference height); lines it cannot read are skipped.
    void readWarmList(const std::string& path);
    // Writes what has been noted, when it grew since the last time.
    void writeWarmList();
    struct WarmItem {
        std::string name;
        int width = 0, height = 0;  // ten-thousandths of the screen's height (or the interface's)
        bool interface = false;     // measured by the interface's scale
        bool operator<(const WarmItem& o) const {
            if (name != o.name) return name < o.name;
            if (interface != o.interface) return interface < o.interface;
            return width != o.width ? width < o.width : height < o.height;
        }
    };
    const std::map<std::string, std::set<WarmItem>>& warmLists() const { return warm_; }

    // The image's mean brightness (0..1, weighted by coverage), known once it has been drawn; -1
    // before. Lets a caption pick a colour that reads on whatever face it sits on.
    float brightness(const std::string& name) const;

    // Where a texture made here has any colour: blocks of kBlock x kBlock texels, each marked when
    // a texel in it is not fully transparent, and
    // whether every texel is fully opaque. Lets the renderer skip what would draw nothing and draw
    // opaque art without blending. nullptr for a texture it did not make.
    struct Coverage {
        static constexpr int kBlock = 8;
        int width = 0, height = 0;  // texels
        int columns = 0, rows = 0;  // blocks
        bool opaque = false;
        // Every texel at least this many texels from the edge is fully opaque (0: all of them; art
        // often has a soft outermost row).
        int opaqueFrom = 1 << 30;
        std::vector<unsigned char> marked;  // rows x columns, top row first
        std::vector<unsigned char> full;    // the same blocks, set when every texel is fully opaque
        // The same blocks: the first and last column, then row, of their texels that are not fully
        // transparent, counted from the block's own corner.
        std::vector<std::array<unsigned char, 4>> extent;
        // Whether any marked block meets the texture rectangle [u0, u1] x [v0, v1] (0..1, v down).
        bool anyIn(float u0, float u1, float v0, float v1) const;
        // Whether every block the rectangle meets is full: drawn there, the art hides what is under it.
        bool opaqueIn(float u0, float u1, float v0, float v1) const;
        // Shrinks the texture rectangle [u0, u1] x [v0, v1] (u0 < u1, v0 < v1) to where drawing it
        // changes anything: around its texels that are not fully transparent, with the texel beyond
        // that filtering reads. Pixels left out would have been drawn fully transparent. False when
        // nothing is left.
        bool tighten(float& u0, float& u1, float& v0, float& v1) const;

    private:
        template <typename Visit>
        bool everyBlockIn(float u0, float u1, float v0, float v1, Visit visit) const;
    };
    const Coverage* coverage(SDL_Texture* texture) const;
    // Goes up whenever a texture is made or released, so a caller can tell that a texture it drew
    // last frame may no longer be what it was.
    std::uint64_t generation() const { return generation_; }
    // While on, art not yet made is rasterised at half its size (a quarter of the work) and made
    // in full later, by refineOne(): the window's very first frame does not wait for every picture
    // at the full density. Small art is made in full at once.
    void setQuickFirst(bool on) { quickFirst_ = on; }
    static constexpr int kQuickFrom = 96 * 96;
    // True when `name` is not drawn because its file has not come yet (Assets::arriving()): the
    // caller draws nothing there rather than a placeholder, and the art appears once it is in.
    bool stillArriving(const std::string& name);
    // Makes one picture drawn at half size in full; true when there was one.
    bool refineOne();
    bool refining() const { return !provisional_.empty(); }
    // Textures made so far (rasterised, decoded or read from the disk cache, and uploaded).
    std::uint64_t made() const { return made_; }
    // The raster size used for a wanted size: rounded up to one of eight steps per octave.
    static int rasterSize(int pixels);
    static constexpr int kMaxRaster = 4096;
    static constexpr long long kKeepFrames = 600;

private:
    struct Source {
        bool loaded = false;
        bool failed = false;
        bool late = false;  // not found while late files were on their way: looked for again
        bool svg = false;
        std::string bytes;  // the SVG text
        float brightness = -1.0f;
        std::size_t contentHash = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    std::unordered_map<SDL_Texture*, Coverage> coverage_;
    Source& source(const std::string& name);
    std::string cacheFile(const std::string& name, const Source& s, int w, int h) const;
    void reportOnce(const std::string& name, const std::string& why);

    SDL_Renderer* renderer_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> textures_;
    std::set<std::string> reported_;
    std::string diskCache_;
    struct PendingWrite {
        std::string path;
        SDL_Surface* surface;
    };
    std::vector<PendingWrite> pendingWrites_;
    long long frame_ = 0;
    std::uint64_t generation_ = 0;
    void noteDrawn(const std::string& name, int pixelWidth, int pixelHeight, Measure measure);
    // The length a noted size is a fraction of, on this screen.
    float unitFor(bool interface) const;
    float interfaceScale_ = 0.0f;
    std::map<std::string, std::set<WarmItem>> warm_;
    std::string scene_;
    float screenHeight_ = 0.0f;
    bool warmGrew_ = false;
    bool warming_ = false;
    std::uint64_t made_ = 0;
    bool quickFirst_ = false;
    std::vector<std::string> provisional_;
    static SDL_Surface* rasterise(const Source& s, int w, int h);
};

}  // namespace roket

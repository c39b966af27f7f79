#pragma once
// Draws the engine's scene into the window: the main camera's world (sprites in world units,
// tiled backgrounds with their texture offset, lit by the atmosphere light and the point
// lights), then the interface canvases in their sorting order.
//
// Sprites are drawn in sortingOrder, then scene order. A moving physics body is drawn between its
// last two physics states (`blend`), so motion is smooth at any refresh rate. The atmosphere
// light darkens lit sprites toward a readable night blue (intensity 1 is full daylight); point
// lights brighten lit sprites near them and glow additively in the dark.
#include <compare>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/ImageCache.h"
#include "platform/draw/TextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace roket {

class SceneObject;
class SpriteRenderer;
class UiElement;
struct WorldView;

class Renderer : public FrameRenderer {
public:
    Renderer(SDL_Renderer* renderer, Log& log);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the frame into the back buffer; the window presents it.
    void render(Engine& engine, float blend) override;
    // Only the main camera's background colour: the window's first frame, before any art is ready.
    void clearOnly(Engine& engine);
    // The frame last drawn, as a PNG file. False (logged) when it cannot be saved.
    bool saveScreenshot(const std::string& path);
    // Saves the next frame drawn as a PNG file, once it is complete (before it is presented).
    void saveAfterNextDraw(std::string path) { pendingScreenshot_ = std::move(path); }
    // The display's pixel density changed: art is rasterised anew at the new size.
    void densityChanged();
    // What is on screen may be gone (the window was exposed, resized, its textures lost): the next
    // frame is drawn in full even if it shows nothing new.
    void invalidate() {
        stale_ = true;
        glowLayerDirty_ = true;
    }
    // Whether the last render() drew into the back buffer; when it did not, the frame on screen is
    // still the right one and nothing needs presenting.
    bool drewLastFrame() const { return drewLastFrame_; }
    // Whether the lamps' halos may be summed into one layer (where the renderer can); the layer and
    // the halos drawn one by one give the same picture.
    void useGlowLayer(bool use) {
        glowLayerFailed_ = !use;
        invalidate();
    }
    // Draws every sprite blended and in full, hidden parts too (no cut is made for what opaque art
    // hides, nor is opaque art drawn unblended, nor see-through art cut to where it shows): the
    // picture the shortcuts must keep.
    void drawEverything(bool all) {
        drawEverything_ = all;
        invalidate();
    }
    // The pixel budget: the world is drawn into a target `scale` (0.25..1) of the screen's size and
    // filtered up to it; the interface stays at the full density. 1 draws the world straight to the
    // screen, as does a renderer without render targets.
    void setWorldScale(float scale);
    // The scale the last frame's world was drawn at (1 when it went straight to the screen).
    float worldScaleDrawn() const { return worldScaleDrawn_; }
    // The first frame with art draws what is not made yet from half-size rasters, made in full one
    // a frame after it (ImageCache::setQuickFirst): for a start with no art cache to read.
    void quickFirstFrame() { quickFirstFrame_ = true; }
    // Lets go of the world's render target (a lost context); the next frame makes it anew.
    void releaseWorldTarget();
    // Draw calls and overdraw of the last frame recorded (drawn or not).
    const FrameCost& lastCost() const { return lastCost_; }
    // The last frame recorded: the screen's calls, and the world's when it went into the scaled
    // target (its screen is then {0, 0} at the full scale).
    const DrawList& lastScreenList() const { return frame_; }
    const DrawList& lastWorldList() const { return world_; }
    // Draws recorded lists as render() does (the world's into its target first, when it has
    // one); for measuring what each part of a frame costs.
    void drawLists(const DrawList& world, const DrawList& screen);

    // A drawing state as a GL driver tells them apart: what is read (no texture, or a texture's
    // format, filtering and whether its sides are powers of two), how it is blended, and whether it
    // is drawn into a render target or the window.
    struct DrawState {
        bool textured = false;
        Uint32 format = 0;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        bool powerOfTwoWide = false, powerOfTwoHigh = false;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        bool intoTarget = false;
        auto operator<=>(const DrawState&) const = default;
    };
    // Notes each state drawn from now on, by the frames and by the warm-up apart (for the tests).
    void noteDrawStates(bool note) { noteStates_ = note; }
    const std::set<DrawState>& statesDrawn() const { return statesDrawn_; }
    const std::set<DrawState>& statesWarmed() const { return statesWarmedSeen_; }
    // Whether every drawing state a run uses has been drawn once, out of sight.
    bool drawingStatesWarm() const;

    ImageCache& images() { return images_; }
    TextRenderer& text() { return text_; }

    // Night colour of lit sprites at atmosphere intensity 0 (kept light enough to read the game).
    static constexpr float kNight[3] = {0.30f, 0.34f, 0.56f};
    // The ambient colour at an atmosphere intensity (clamped to 0..1).
    static Color ambientFor(float atmosphere);
    // How far from where physics put it an object is drawn: its (or an ancestor's) moving body is
    // drawn `blend` of the way from its previous physics state to its current one.
    static Vec2 interpolationOffset(const SceneObject& object, float blend);

private:
    struct PointLight {
        Vec2 position;
        Color color;
        float intensity;
        float radius;
    };
    void drawWorld(Engine& engine, float blend, Vec2 screen);
    SDL_Texture* worldTargetFor(int width, int height);
    void drawSprite(const SpriteRenderer& sprite, const WorldView& view, Vec2 drawOffset);
    void drawGlows(const WorldView& view);
    void drawInterface(Engine& engine);
    void drawFocusRing(Engine& engine, float scale);
    void drawElement(Engine& engine, UiElement& element, float scale);
    Color lightAt(Vec2 world, bool lit) const;
    void fillRounded(float x, float y, float w, float h, float radius, Color c);
    void drawText(const std::string& text, float fontPixels, float x, float y, float w, float h, int align,
                  Color c, bool shadow);
    SDL_Texture* discTexture();
    void replay(const DrawList& list);
    // Draws the drawing states a run uses once each, out of sight, for about `seconds` (at least one
    // state; StateWarmUp.cpp); true once all have been drawn.
    bool warmDrawingStates(double seconds);
    void releaseWarmTextures();
    void noteState(SDL_Texture* texture, SDL_BlendMode blend, bool warming);
    // How the halos' layer is added: as it stands (it holds colour times strength already).
    static SDL_BlendMode glowAddMode();
    bool glowLayerFor(const WorldView& view, SDL_Texture* art);
    void drawGlowLayer();

    SDL_Renderer* renderer_;
    Log& log_;
    ImageCache images_;
    TextRenderer text_;
    SDL_Texture* disc_ = nullptr;
    bool discFailed_ = false;
    Color ambient_{1.0f, 1.0f, 1.0f, 1.0f};
    float atmosphere_ = 1.0f;
    std::vector<PointLight> lights_;
    std::string pendingScreenshot_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> opaqueIndices_;
    DrawList frame_;
    DrawList previous_;
    // With a world scale below 1: the world's calls, drawn into worldTarget_ (WorldTarget.cpp).
    DrawList world_;
    DrawList previousWorld_;
    SDL_Texture* worldTarget_ = nullptr;
    int worldTargetWidth_ = 0, worldTargetHeight_ = 0;
    bool worldTargetFailed_ = false;
    float worldScale_ = 1.0f;
    float worldScaleDrawn_ = 1.0f;
    // Art is rasterised at the screen's full density whatever the world scale, so a change of scale
    // never waits for art: device pixels per world-target pixel.
    float rasterBoost_ = 1.0f;
    bool warmDone_ = false;
    int statesWarmed_ = 0;
    std::vector<SDL_Texture*> warmTextures_;
    bool noteStates_ = false;
    std::set<DrawState> statesDrawn_, statesWarmedSeen_;
    bool drewArtYet_ = false;
    bool quickFirstFrame_ = false;
    long long warmWalk_ = 0;
    bool stale_ = true;
    // The lamps' halos summed once into a layer of a quarter of the screen's size each way, filtered
    // up and added in one pass while they stay the same (they ride with the camera, so they change
    // only as the lights step).
    SDL_Texture* glowLayer_ = nullptr;
    int glowWidth_ = 0, glowHeight_ = 0;
    SDL_Texture* glowArt_ = nullptr;
    std::vector<SDL_Vertex> glowVertices_;
    std::vector<int> glowIndices_;
    bool glowLayerDirty_ = true;
    bool glowLayerFailed_ = false;
    SDL_BlendMode addLayer_ = SDL_BLENDMODE_INVALID;
    bool softwareRasteriser_ = false;
    bool drawEverything_ = false;
    bool drewLastFrame_ = false;
    std::uint64_t texturesSeen_ = 0;
    FrameCost lastCost_;
};

}  // namespace roket

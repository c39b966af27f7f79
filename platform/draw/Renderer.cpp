#include "platform/draw/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Light.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/draw/SdlColor.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"

namespace roket {

namespace {

constexpr float kPi = 3.14159265358979f;
// Lit sprites are cut into cells about this large (world units), so light falls off smoothly.
constexpr float kLightCell = 0.18f;
constexpr int kMaxCells = 24;
// The halos' layer has a texel for this many pixels each way.
constexpr float kGlowDivisor = 4.0f;

Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float positiveFraction(float v) { return v - std::floor(v); }

}  // namespace

Vec2 Renderer::interpolationOffset(const SceneObject& object, float blend) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const PhysicsBody* body = o->get<PhysicsBody>();
        if (!body || body->type() == PhysicsBody::Type::Static) continue;
        const Vec3 now = o->position();
        const Vec2 before = body->previousPosition();
        const Vec2 drawn = before + (Vec2{now.x, now.y} - before) * blend;
        return drawn - Vec2{now.x, now.y};
    }
    return {};
}

Renderer::Renderer(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), images_(renderer, log), text_(renderer, log) {
    // What a run and the menu draw, as this build's own run noted it (scripts/make-art-warm).
    if (const std::string seed = Assets::path("art-warm", ".txt"); !seed.empty()) images_.readWarmList(seed);
    SDL_RendererInfo info{};
    softwareRasteriser_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string(info.name) == "software";
}

Renderer::~Renderer() {
    images_.writeWarmList();
    releaseWarmTextures();
    releaseWorldTarget();
    if (disc_) SDL_DestroyTexture(disc_);
    if (glowLayer_) SDL_DestroyTexture(glowLayer_);
}

Color Renderer::ambientFor(float atmosphere) {
    const float t = std::clamp(std::isfinite(atmosphere) ? atmosphere : 1.0f, 0.0f, 1.0f);
    return {kNight[0] + (1.0f - kNight[0]) * t, kNight[1] + (1.0f - kNight[1]) * t,
            kNight[2] + (1.0f - kNight[2]) * t, 1.0f};
}

void Renderer::densityChanged() {
    images_.clear();
    text_.clear();
    invalidate();
}

void Renderer::clearOnly(Engine& engine) {
    Camera* camera = engine.hasScene() ? engine.mainCamera() : nullptr;
    const Color bg = camera ? camera->background : Color{0.0f, 0.0f, 0.0f, 1.0f};
    SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(renderer_);
    stale_ = true;  // what is on screen now is not the last frame recorded
}

void Renderer::drawGlowLayer() {
    SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer_);  // the world's target, or the screen
    SDL_SetRenderTarget(renderer_, glowLayer_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(glowArt_, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(glowArt_, 255, 255, 255);
    SDL_SetTextureAlphaMod(glowArt_, 255);
    if (noteStates_) noteState(glowArt_, SDL_BLENDMODE_ADD, false);
    // The halos' screen positions at the layer's resolution.
    std::vector<SDL_Vertex> scaled = glowVertices_;
    for (SDL_Vertex& v : scaled) {
        v.position.x /= kGlowDivisor;
        v.position.y /= kGlowDivisor;
    }
    SDL_RenderGeometry(renderer_, glowArt_, scaled.data(), static_cast<int>(scaled.size()),
                       glowIndices_.data(), static_cast<int>(glowIndices_.size()));
    SDL_SetRenderTarget(renderer_, drawingInto);
    glowLayerDirty_ = false;
}

// Whether the halos just recorded (vertices_, indices_) can be drawn from the glow layer; it is
// made (or marked to be drawn anew) as needed.
bool Renderer::glowLayerFor(const WorldView& view, SDL_Texture* art) {
    if (glowLayerFailed_ || !art) return false;
    // A quarter of the screen's size each way, filtered up: the halos are soft through and through,
    // so the layer loses nothing a player could see, and summing them anew as the lights step
    // fills a sixteenth of the pixels.
    const int w = static_cast<int>(std::ceil(view.screen.x / kGlowDivisor)),
              h = static_cast<int>(std::ceil(view.screen.y / kGlowDivisor));
    if (!glowLayer_ || w != glowWidth_ || h != glowHeight_) {
        if (glowLayer_) SDL_DestroyTexture(glowLayer_);
        glowLayer_ = nullptr;
        addLayer_ = glowAddMode();
        if (SDL_RenderTargetSupported(renderer_))
            glowLayer_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!glowLayer_ || SDL_SetTextureBlendMode(glowLayer_, addLayer_) != 0) {
            if (glowLayer_) SDL_DestroyTexture(glowLayer_);
            glowLayer_ = nullptr;
            glowLayerFailed_ = true;  // the halos are drawn one by one
            return false;
        }
        SDL_SetTextureScaleMode(glowLayer_, SDL_ScaleModeLinear);
        glowWidth_ = w;
        glowHeight_ = h;
        glowLayerDirty_ = true;
    }
    auto sameVertex = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
               a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
               a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
    };
    const bool same = art == glowArt_ && indices_ == glowIndices_ &&
                      std::equal(vertices_.begin(), vertices_.end(), glowVertices_.begin(),
                                 glowVertices_.end(), sameVertex);
    if (!same) {
        glowArt_ = art;
        glowVertices_ = vertices_;
        glowIndices_ = indices_;
        glowLayerDirty_ = true;
    }
    // Only where the halos are, in whole texels of the layer.
    float x0 = view.screen.x, y0 = view.screen.y, x1 = 0.0f, y1 = 0.0f;
    for (const SDL_Vertex& v : vertices_) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    const int left = std::max(0, static_cast<int>(std::floor(x0 / kGlowDivisor))),
              top = std::max(0, static_cast<int>(std::floor(y0 / kGlowDivisor)));
    const int right = std::min(w, static_cast<int>(std::ceil(x1 / kGlowDivisor))),
              bottom = std::min(h, static_cast<int>(std::ceil(y1 / kGlowDivisor)));
    if (right > left && bottom > top) {
        const SDL_Rect source{left, top, right - left, bottom - top};
        frame_.addCopy(
            glowLayer_, addLayer_, {255, 255, 255, 255}, &source,
            SDL_FRect{static_cast<float>(left) * kGlowDivisor, static_cast<float>(top) * kGlowDivisor,
                      static_cast<float>(source.w) * kGlowDivisor,
                      static_cast<float>(source.h) * kGlowDivisor});
    }
    return true;
}

void Renderer::replay(const DrawList& list) {
    if (glowLayerDirty_ && glowLayer_ &&
        std::any_of(list.commands.begin(), list.commands.end(),
                    [&](const DrawCommand& c) { return c.texture == glowLayer_; }))
        drawGlowLayer();
    if (list.clears) {
        SDL_SetRenderDrawColor(renderer_, list.clearColour.r, list.clearColour.g, list.clearColour.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (const DrawCommand& c : list.commands) {
        if (noteStates_) noteState(c.kind == DrawCommand::Kind::Fill ? nullptr : c.texture, c.blend, false);
        switch (c.kind) {
            case DrawCommand::Kind::Geometry:
                if (c.texture) {
                    SDL_SetTextureBlendMode(c.texture, c.blend);
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                } else {
                    SDL_SetRenderDrawBlendMode(renderer_, c.blend);
                }
                SDL_RenderGeometry(renderer_, c.texture, list.vertices.data() + c.firstVertex, c.vertexCount,
                                   list.indices.data() + c.firstIndex, c.indexCount);
                break;
            case DrawCommand::Kind::Copy:
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.modulation.r, c.modulation.g, c.modulation.b);
                SDL_SetTextureAlphaMod(c.texture, c.modulation.a);
                SDL_RenderCopyF(renderer_, c.texture, c.hasSource ? &c.source : nullptr, &c.destination);
                break;
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
                SDL_SetRenderDrawColor(renderer_, c.modulation.r, c.modulation.g, c.modulation.b,
                                       c.modulation.a);
                SDL_RenderFillRectF(renderer_, &c.destination);
                break;
        }
    }
}

void Renderer::drawLists(const DrawList& world, const DrawList& screen) {
    if (world.screen.x > 0.0f && worldTarget_) {
        SDL_SetRenderTarget(renderer_, worldTarget_);
        replay(world);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    replay(screen);
}

void Renderer::render(Engine& engine, float blend) {
    std::swap(frame_, previous_);
    frame_.clear();
    std::swap(world_, previousWorld_);
    world_.clear();
    world_.screen = {};
    Camera* camera = engine.hasScene() ? engine.mainCamera() : nullptr;
    const Color bg = camera ? camera->background : Color{0.0f, 0.0f, 0.0f, 1.0f};
    frame_.clearColour = {channel(bg.r), channel(bg.g), channel(bg.b), 255};
    const Vec2 screen = engine.screenSize();
    frame_.screen = screen;
    worldScaleDrawn_ = 1.0f;
    rasterBoost_ = 1.0f;
    images_.setScene(engine.hasScene() ? engine.scene().name() : std::string(), screen.y,
                     UiElement::scaleFor(screen));
    // The first frame with art shows it at once, if at half its sharpness for a few frames.
    images_.setQuickFirst(quickFirstFrame_ && !drewArtYet_);
    if (engine.hasScene() && screen.x >= 1.0f && screen.y >= 1.0f) {
        // The world at the budget's scale: recorded into its own list, drawn into the target, which
        // the screen's list copies up over every pixel before the interface.
        SDL_Texture* target = nullptr;
        Vec2 worldScreen = screen;
        if (worldScale_ < 1.0f) {
            worldScreen = {std::max(1.0f, std::round(screen.x * worldScale_)),
                           std::max(1.0f, std::round(screen.y * worldScale_))};
            target = worldTargetFor(static_cast<int>(worldScreen.x), static_cast<int>(worldScreen.y));
            if (!target) worldScreen = screen;
        }
        if (target) {
            rasterBoost_ = screen.y / worldScreen.y;
            worldScaleDrawn_ = worldScreen.y / screen.y;
            frame_.screen = worldScreen;
            drawWorld(engine, std::clamp(blend, 0.0f, 1.0f), worldScreen);
            frame_.dropHidden();
            std::swap(frame_, world_);
            frame_.clearColour = world_.clearColour;
            frame_.screen = screen;
            frame_.currentSource = DrawSource::WorldCopy;
            frame_.currentOrigin = nullptr;
            frame_.addCopy(target, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, nullptr,
                           SDL_FRect{0.0f, 0.0f, screen.x, screen.y});
            frame_.clears = false;
            rasterBoost_ = 1.0f;
        } else {
            drawWorld(engine, std::clamp(blend, 0.0f, 1.0f), screen);
        }
        drawInterface(engine);
        frame_.dropHidden();
    }
    // A frame the same as the one on screen is neither drawn nor presented: an idle menu costs
    // the game's own step and no fill. Art made this frame may have replaced a texture in place.
    const bool texturesChanged = images_.generation() + text_.generation() != texturesSeen_;
    auto usesGlowLayer = [&](const DrawList& list) {
        return std::any_of(list.commands.begin(), list.commands.end(),
                           [&](const DrawCommand& c) { return c.texture == glowLayer_; });
    };
    const bool glowsChanged =
        glowLayerDirty_ && glowLayer_ && (usesGlowLayer(frame_) || usesGlowLayer(world_));
    drewLastFrame_ = stale_ || texturesChanged || glowsChanged || !pendingScreenshot_.empty() ||
                     !(frame_ == previous_) || !(world_ == previousWorld_);
    if (drewLastFrame_) {
        drawLists(world_, frame_);
        stale_ = false;
    }
    lastCost_ = frame_.cost();
    if (world_.screen.x > 0.0f) {
        // The world's fill counted in screen pixels, as if it were drawn there.
        const FrameCost w = world_.cost();
        lastCost_.drawCalls += w.drawCalls;
        lastCost_.overdraw += w.overdraw * (world_.screen.x * world_.screen.y) / (screen.x * screen.y);
    }
    if (!pendingScreenshot_.empty()) {
        saveScreenshot(pendingScreenshot_);
        pendingScreenshot_.clear();
    }
    if (engine.hasScene() && screen.x >= 1.0f) drewArtYet_ = true;
    images_.setQuickFirst(false);
    if (images_.refining()) images_.refineOne();
    // A frame that drew nothing leaves time to make the art the other scenes draw (a run's, while
    // the menu waits for a touch); once it is all made, a walk now and then keeps it alive.
    if (!drewLastFrame_ && (!warmDone_ || ++warmWalk_ % 60 == 0)) warmDone_ = images_.warmOtherScenes(0.004);
    // And the drawing states a run uses, one a frame that drew nothing, so a driver's first use of
    // them (shaders compiled or linked) falls on the idle menu, not on a run's first frames.
    if (!drewLastFrame_) warmDrawingStates(0.004);
    images_.endFrame(drewLastFrame_);
    text_.endFrame();
    texturesSeen_ = images_.generation() + text_.generation();
}

// ---------------------------------------------------------------------------------------------
// The world

Color Renderer::lightAt(Vec2 world, bool lit) const {
    if (!lit) return {1.0f, 1.0f, 1.0f, 1.0f};
    Color c = ambient_;
    for (const PointLight& l : lights_) {
        const Vec2 d = world - l.position;
        const float q = d.squaredLength() / (l.radius * l.radius);
        if (q >= 1.0f) continue;
        const float f = (1.0f - q) * (1.0f - q) * l.intensity / Light::kPointTop * 0.85f;
        c.r += l.color.r * f;
        c.g += l.color.g * f;
        c.b += l.color.b * f;
    }
    return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1.0f};
}

void Renderer::drawWorld(Engine& engine, float blend, Vec2 screen) {
    Camera* camera = engine.mainCamera();
    if (!camera) return;
    const WorldView view = WorldView::of(*camera, screen);

    const auto& objects = engine.scene().objects();
    atmosphere_ = 1.0f;
    bool atmosphereSeen = false;
    lights_.clear();
    struct Item {
        const SpriteRenderer* sprite;
        std::size_t index;
    };
    std::vector<Item> items;
    items.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject* o = objects[i];
        if (o->destroyPending() || !o->activeInScene()) continue;
        for (const auto& c : o->components()) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (s->visible) items.push_back({s, i});
            } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
                if (l->kind == Light::Kind::Atmosphere) {
                    if (!atmosphereSeen) atmosphere_ = l->intensity;
                    atmosphereSeen = true;
                } else if (l->intensity > 0.0f && l->radius > 0.0f) {
                    const Vec3 p = o->position();
                    lights_.push_back({{p.x, p.y}, l->color, std::min(l->intensity, 2.0f), l->radius});
                }
            }
        }
    }
    ambient_ = ambientFor(atmosphere_);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.sprite->sortingOrder < b.sprite->sortingOrder;
    });
    for (const Item& it : items) {
        frame_.currentSource = DrawSource::Sprite;
        frame_.currentOrigin = &it.sprite->object();
        drawSprite(*it.sprite, view, interpolationOffset(it.sprite->object(), blend));
    }
    frame_.currentSource = DrawSource::Halo;
    frame_.currentOrigin = nullptr;
    drawGlows(view);
}

void Renderer::drawSprite(const SpriteRenderer& sprite, const WorldView& view, Vec2 drawOffset) {
    const SceneObject& o = sprite.object();
    const Vec3 p = o.position();
    const Vec3 s = o.worldScale();
    const float rotation = o.rotation();
    const float halfW = std::fabs(sprite.size.x * s.x) * 0.5f;
    const float halfH = std::fabs(sprite.size.y * s.y) * 0.5f;
    if (!(halfW > 0.0f) || !(halfH > 0.0f) || sprite.color.a <= 0.0f) return;
    const Vec2 centre =
        Vec2{p.x, p.y} + drawOffset + rotate({sprite.offset.x * s.x, sprite.offset.y * s.y}, rotation);
    const bool flipX = s.x < 0.0f;
    const bool flipY = s.y < 0.0f;

    // The texture, rasterised at the size one repetition covers on the screen.
    const float repeatW = sprite.tiled ? std::fabs(sprite.tileSize.x * s.x) : halfW * 2.0f;
    const float repeatH = sprite.tiled ? std::fabs(sprite.tileSize.y * s.y) : halfH * 2.0f;
    SDL_Texture* texture = nullptr;
    if (repeatW > 0.0f && repeatH > 0.0f)
        texture = images_.get(sprite.image,
                              static_cast<int>(std::ceil(repeatW * view.pixelsPerUnit * rasterBoost_)),
                              static_cast<int>(std::ceil(repeatH * view.pixelsPerUnit * rasterBoost_)));
    // Art whose file is on its way is left out until it comes (a page's late files).
    if (!texture && images_.stillArriving(sprite.image)) return;
    Color base = sprite.color;
    if (!texture) base = {0.85f * base.r, 0.35f * base.g, 0.75f * base.b, 0.55f * base.a};  // placeholder
    const bool lit = sprite.lit && (atmosphere_ < 1.0f || !lights_.empty()) &&
                     !(ambient_.r >= 1.0f && ambient_.g >= 1.0f && ambient_.b >= 1.0f);

    // Art with transparent parts is cut into cells too, and cells that would draw nothing are left
    // out: transparent texels cost a software rasteriser or a weak GPU as much as coloured ones.
    const ImageCache::Coverage* coverage = texture ? images_.coverage(texture) : nullptr;
    // Tiles are sampled two texels inside their edge (below), which filtering reads one texel
    // further: a soft outermost row does not make them less opaque.
    const bool opaqueArt = coverage && (coverage->opaque || (sprite.tiled && coverage->opaqueFrom <= 1));
    // SDL's own software renderer blits an axis-aligned quad but rasterises cells, and the two do
    // not meet seamlessly; nor does it blend the same over what it did not clear. It draws as
    // it always did.
    const bool cull = coverage && !opaqueArt && !softwareRasteriser_ && !drawEverything_;
    const Uint8 alpha = channel(base.a);

    // Where the art is fully opaque it hides whatever was drawn under it, which is then left out
    // (DrawList::dropHidden): opaque art is cut into cells so that what it hides can be told apart.
    const bool occludes = coverage && alpha == 255 && rotation == 0.0f && view.rotation == 0.0f &&
                          !softwareRasteriser_ && !drawEverything_;
    std::vector<OccluderGrid> opaqueGrids;
    // Art with opaque parts and transparent ones: the opaque cells go in a call of their own,
    // unblended (blending costs a read of every pixel it writes, and changes nothing there).
    const bool splitOpaque = occludes && !opaqueArt;

    vertices_.clear();
    indices_.clear();
    opaqueIndices_.clear();
    // Adds the local rectangle [x0,x1] x [y0,y1] with texture coordinates (u0,v0) at its upper-left
    // and (u1,v1) at its lower-right corner, cut into cells when lit.
    auto addRect = [&](float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1) {
        int nx = 1, ny = 1;
        if (lit || cull || (opaqueArt && occludes)) {
            nx = std::clamp(static_cast<int>(std::ceil((x1 - x0) / kLightCell)), 1, kMaxCells);
            ny = std::clamp(static_cast<int>(std::ceil((y1 - y0) / kLightCell)), 1, kMaxCells);
        }
        const int first = static_cast<int>(vertices_.size());
        // The vertex `fx` of the way across the rectangle and `fy` of the way down it.
        auto vertexAt = [&](float fx, float fy) {
            const float ly = y1 + (y0 - y1) * fy;  // from the top down
            const float v = v0 + (v1 - v0) * fy;
            const float lx = x0 + (x1 - x0) * fx;
            const float u = u0 + (u1 - u0) * fx;
            const Vec2 world = centre + rotate({lx, ly}, rotation);
            const Vec2 px = view.toSdl(world);
            const Color light = lightAt(world, lit);
            const Color c{base.r * light.r, base.g * light.g, base.b * light.b, base.a};
            vertices_.push_back(
                SDL_Vertex{{px.x, px.y}, toSdl(c), {flipX ? 1.0f - u : u, flipY ? 1.0f - v : v}});
        };
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) vertexAt(static_cast<float>(i) / nx, static_cast<float>(j) / ny);
        std::vector<unsigned char> opaqueCell(occludes ? static_cast<std::size_t>(nx) * ny : 0, 0);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                int a = first + j * (nx + 1) + i;
                int b = a + 1;
                int d = a + (nx + 1);
                int e = d + 1;
                if (cull || occludes) {
                    const float ua = u0 + (u1 - u0) * i / nx, ub = u0 + (u1 - u0) * (i + 1) / nx;
                    const float va = v0 + (v1 - v0) * j / ny, vb = v0 + (v1 - v0) * (j + 1) / ny;
                    const float tu0 = flipX ? 1.0f - ua : ua, tu1 = flipX ? 1.0f - ub : ub;
                    const float tv0 = flipY ? 1.0f - va : va, tv1 = flipY ? 1.0f - vb : vb;
                    if (cull && !coverage->anyIn(tu0, tu1, tv0, tv1)) continue;
                    if (occludes && (opaqueArt || coverage->opaqueIn(tu0, tu1, tv0, tv1)))
                        opaqueCell[static_cast<std::size_t>(j) * nx + i] = 1;
                    // A cell with see-through parts is drawn only around its texels that show:
                    // the rest would be blended fully transparent, at the cost of every pixel.
                    if (cull && !(occludes && opaqueCell[static_cast<std::size_t>(j) * nx + i])) {
                        float su0 = std::min(tu0, tu1), su1 = std::max(tu0, tu1);
                        float sv0 = std::min(tv0, tv1), sv1 = std::max(tv0, tv1);
                        if (!coverage->tighten(su0, su1, sv0, sv1)) continue;
                        // Back to the fractions of the rectangle (texture space may run either way).
                        auto across = [&](float t, bool flip) {
                            return ((flip ? 1.0f - t : t) - u0) / (u1 - u0);
                        };
                        auto down = [&](float t, bool flip) {
                            return ((flip ? 1.0f - t : t) - v0) / (v1 - v0);
                        };
                        const float fxa =
                            std::clamp(std::min(across(su0, flipX), across(su1, flipX)),
                                       static_cast<float>(i) / nx, static_cast<float>(i + 1) / nx);
                        const float fxb =
                            std::clamp(std::max(across(su0, flipX), across(su1, flipX)),
                                       static_cast<float>(i) / nx, static_cast<float>(i + 1) / nx);
                        const float fya =
                            std::clamp(std::min(down(sv0, flipY), down(sv1, flipY)),
                                       static_cast<float>(j) / ny, static_cast<float>(j + 1) / ny);
                        const float fyb =
                            std::clamp(std::max(down(sv0, flipY), down(sv1, flipY)),
                                       static_cast<float>(j) / ny, static_cast<float>(j + 1) / ny);
                        if (!(fxb > fxa) || !(fyb > fya)) continue;
                        if (fxa > static_cast<float>(i) / nx || fxb < static_cast<float>(i + 1) / nx ||
                            fya > static_cast<float>(j) / ny || fyb < static_cast<float>(j + 1) / ny) {
                            a = static_cast<int>(vertices_.size());
                            vertexAt(fxa, fya);
                            vertexAt(fxb, fya);
                            vertexAt(fxa, fyb);
                            vertexAt(fxb, fyb);
                            b = a + 1, d = a + 2, e = a + 3;
                        }
                    }
                }
                const bool opaqueHere = splitOpaque && opaqueCell[static_cast<std::size_t>(j) * nx + i];
                (opaqueHere ? opaqueIndices_ : indices_)
                    .insert((opaqueHere ? opaqueIndices_ : indices_).end(), {a, b, e, a, e, d});
            }
        // The cells' edges on the screen, for what is under them (rows run down the screen).
        if (occludes && std::find(opaqueCell.begin(), opaqueCell.end(), 1) != opaqueCell.end()) {
            OccluderGrid grid;
            for (int i = 0; i <= nx; ++i) grid.xs.push_back(vertices_[first + i].position.x);
            for (int j = 0; j <= ny; ++j) grid.ys.push_back(vertices_[first + j * (nx + 1)].position.y);
            if (std::is_sorted(grid.xs.begin(), grid.xs.end()) &&
                std::is_sorted(grid.ys.begin(), grid.ys.end())) {
                grid.opaque = std::move(opaqueCell);
                opaqueGrids.push_back(std::move(grid));
            }
        }
    };

    if (!sprite.tiled || !texture) {
        addRect(-halfW, halfW, -halfH, halfH, 0.0f, 1.0f, 0.0f, 1.0f);
    } else {
        // Texture space runs with y up from the lower-left corner; the offset shifts the sampling,
        // so the picture slides the other way. Only the fraction matters, which keeps precision
        // however far the offset has drifted.
        const float uStart = positiveFraction(sprite.textureOffset.x);
        const float vStart = positiveFraction(sprite.textureOffset.y);
        const float uEnd = uStart + halfW * 2.0f / repeatW;
        const float vEnd = vStart + halfH * 2.0f / repeatH;
        const int cellsX = static_cast<int>(std::ceil(uEnd)), cellsY = static_cast<int>(std::ceil(vEnd));
        if (cellsX * cellsY > 4096) return;  // a degenerate tile size: nothing sensible to draw
        // The rasteriser softens (or half covers) a picture's outermost texels; sampling just inside keeps
        // the seams between repetitions from showing as lines.
        int texW = 1, texH = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
        const float edgeU = 2.0f / std::max(texW, 8), edgeV = 2.0f / std::max(texH, 8);
        auto inset = [](float t, float edge) { return edge + t * (1.0f - 2.0f * edge); };
        for (int cy = 0; cy < cellsY; ++cy) {
            const float va = std::max(vStart, static_cast<float>(cy));
            const float vb = std::min(vEnd, static_cast<float>(cy + 1));
            if (vb <= va) continue;
            for (int cx = 0; cx < cellsX; ++cx) {
                const float ua = std::max(uStart, static_cast<float>(cx));
                const float ub = std::min(uEnd, static_cast<float>(cx + 1));
                if (ub <= ua) continue;
                const float x0 = -halfW + (ua - uStart) * repeatW;
                const float x1 = -halfW + (ub - uStart) * repeatW;
                const float y0 = -halfH + (va - vStart) * repeatH;
                const float y1 = -halfH + (vb - vStart) * repeatH;
                // Image rows run downward: texture v (up) becomes 1 - v within the cell.
                addRect(x0, x1, y0, y1, inset(ua - cx, edgeU), inset(ub - cx, edgeU),
                        inset(1.0f - (vb - cy), edgeV), inset(1.0f - (va - cy), edgeV));
            }
        }
    }
    if (indices_.empty() && opaqueIndices_.empty()) return;
    if (!opaqueIndices_.empty()) {
        // First, with what it hides: the sprite's own transparent cells, drawn next, are beside
        // these, never under them.
        frame_.addCells(texture, SDL_BLENDMODE_NONE, vertices_.data(), static_cast<int>(vertices_.size()),
                        opaqueIndices_.data(), static_cast<int>(opaqueIndices_.size()), false,
                        std::move(opaqueGrids));
        opaqueGrids.clear();
        if (indices_.empty()) return;
    }
    // Opaque art replaces what is under it, so it needs no blending; drawn over the whole screen, it
    // hides everything drawn before it, the clear included.
    const bool opaque = opaqueArt && alpha == 255 && !softwareRasteriser_ && !drawEverything_;
    bool coversScreen = false;
    if (opaque && rotation == 0.0f && view.rotation == 0.0f) {
        const Vec2 a = view.toSdl(centre + Vec2{-halfW, halfH});
        const Vec2 b = view.toSdl(centre + Vec2{halfW, -halfH});
        coversScreen = std::min(a.x, b.x) <= 0.0f && std::min(a.y, b.y) <= 0.0f &&
                       std::max(a.x, b.x) >= view.screen.x && std::max(a.y, b.y) >= view.screen.y;
    }
    frame_.addCells(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, vertices_.data(),
                    static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()),
                    coversScreen, std::move(opaqueGrids));
}

// Lamps glow in the dark: an additive halo, stronger as the atmosphere fades.
void Renderer::drawGlows(const WorldView& view) {
    if (lights_.empty()) return;
    const float darkness = 1.0f - std::clamp(atmosphere_, 0.0f, 1.0f);
    if (darkness <= 0.0f) return;
    // The halo is round: drawn as a polygon around its disc rather than as its square, the corners
    // that add nothing are not filled, and all the lamps go in one call.
    constexpr int kSides = 16;
    const bool asDiscs = !softwareRasteriser_;
    vertices_.clear();
    indices_.clear();
    SDL_Texture* discsTexture = nullptr;
    for (const PointLight& l : lights_) {
        const float size = l.radius * 2.0f * view.pixelsPerUnit;
        const int raster = static_cast<int>(size * rasterBoost_);
        SDL_Texture* glow = images_.get("lamp", raster, raster);
        if (!glow) return;  // without the halo art the lamps only light what is near them
        const float strength =
            std::clamp(l.intensity / Light::kPointTop, 0.0f, 1.0f) * darkness * darkness * 0.4f;
        const Vec2 c = view.toSdl(l.position);
        const SDL_Color modulation{channel(l.color.r), channel(l.color.g), channel(l.color.b),
                                   channel(strength)};
        // Added at a strength that rounds to nothing (the first dusk), a halo changes no pixel: it
        // is not drawn, nor is the layer filled for it.
        if (modulation.a == 0 || (modulation.r == 0 && modulation.g == 0 && modulation.b == 0)) continue;
        if (!asDiscs || (discsTexture && discsTexture != glow)) {
            const SDL_FRect dst{c.x - size * 0.5f, c.y - size * 0.5f, size, size};
            frame_.addCopy(glow, SDL_BLENDMODE_ADD, modulation, nullptr, dst);
            continue;
        }
        discsTexture = glow;
        int texW = 1;
        SDL_QueryTexture(glow, nullptr, nullptr, &texW, nullptr);
        // The art fades to nothing at its disc's edge; a texel and a half more holds what filtering
        // spreads beyond it.
        const float half = size * 0.5f;
        const float ring = (half + 1.5f * size / std::max(texW, 1)) / std::cos(kPi / kSides);
        const int centre = static_cast<int>(vertices_.size());
        vertices_.push_back(SDL_Vertex{{c.x, c.y}, modulation, {0.5f, 0.5f}});
        for (int i = 0; i < kSides; ++i) {
            const float a = (2.0f * i + 1.0f) * kPi / kSides;
            // Kept on the square the art covers (texture coordinates stay within it).
            const float x = std::clamp(c.x + ring * std::cos(a), c.x - half, c.x + half);
            const float y = std::clamp(c.y + ring * std::sin(a), c.y - half, c.y + half);
            vertices_.push_back(SDL_Vertex{{x, y},
                                           modulation,
                                           {std::clamp(0.5f + (x - c.x) / size, 0.0f, 1.0f),
                                            std::clamp(0.5f + (y - c.y) / size, 0.0f, 1.0f)}});
            indices_.insert(indices_.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % kSides});
        }
    }
    if (indices_.empty() || glowLayerFor(view, discsTexture)) return;
    frame_.addGeometry(discsTexture, SDL_BLENDMODE_ADD, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        log_.warning("window", "no frame to save as " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = s &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log_.warning("window", "cannot save the screenshot " + path + " (" + SDL_GetError() + ")");
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace roket

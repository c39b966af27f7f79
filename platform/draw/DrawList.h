#pragma once
// One frame's drawing as data: the clear colour and the draw calls in order, with their vertices.
// The renderer records a frame into a draw list, compares it with the frame on screen and only
// then hands it to SDL, so a frame that shows nothing new costs no fill at all.
//
// Each call also knows how many screen pixels it touches (clipped to the screen), so a frame's
// overdraw (pixels drawn / screen pixels) and its draw calls can be read without a GPU counter.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace roket {

class SceneObject;

// What a call draws, for the figures of where a frame's pixels go (bench/draw_layers).
enum class DrawSource : std::uint8_t { Sprite, Halo, Interface, WorldCopy };

struct DrawCommand {
    enum class Kind : std::uint8_t { Geometry, Copy, Fill };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = nullptr;
    SDL_Color modulation{255, 255, 255, 255};  // texture colour and alpha, or the fill's colour
    bool hasSource = false;
    SDL_Rect source{};
    SDL_FRect destination{};
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    float pixels = 0.0f;  // screen pixels touched, clipped to the screen
    // Geometry of axis-aligned cells, six indices each, which calls drawn later may hide.
    bool cells = false;
    // Where this call covers the screen fully opaquely.
    int firstOccluder = 0;
    int occluderCount = 0;
    // Who asked for it: the sprite's or interface element's object (not compared: bookkeeping).
    DrawSource from = DrawSource::Sprite;
    const SceneObject* origin = nullptr;
    bool operator==(const DrawCommand& o) const;
};

// The cells of an axis-aligned sprite on the screen: column edges `xs` and row edges `ys`
// (increasing), and which cells are fully opaque (row by row).
struct OccluderGrid {
    std::vector<float> xs, ys;
    std::vector<unsigned char> opaque;
    // Whether the screen rectangle [x0, x1] x [y0, y1] lies on opaque cells only.
    bool hides(float x0, float x1, float y0, float y1) const;
    // The opaque cells' overlaps with the rectangle [x0, x1] x [y0, y1], four floats each (x0, x1,
    // y0, y1), added to `out`.
    void opaqueParts(float x0, float x1, float y0, float y1, std::vector<float>& out) const;
};

struct FrameCost {
    int drawCalls = 0;      // the clear counts as one
    double overdraw = 0.0;  // pixels drawn / screen pixels, the clear included
};

class DrawList {
public:
    Vec2 screen{};  // drawable pixels
    SDL_Color clearColour{0, 0, 0, 255};
    bool clears = true;  // false when the first calls cover every pixel opaquely
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<OccluderGrid> occluders;
    // Stamped on each call added from now on (see DrawCommand::origin).
    DrawSource currentSource = DrawSource::Sprite;
    const SceneObject* currentOrigin = nullptr;

    void clear();
    // Adds a triangle list of vertices (indices relative to the first of them); nothing when every
    // triangle lies off the screen. Geometry that `coversScreen` opaquely hides every call before it
    // and the clear, which are dropped.
    void addGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int vertexCount,
                     const int* index, int indexCount, bool coversScreen = false);
    // The same for cells (six indices each, see DrawCommand::cells), with the screen rectangles they
    // cover opaquely.
    void addCells(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int vertexCount,
                  const int* index, int indexCount, bool coversScreen, std::vector<OccluderGrid> opaque);
    // Leaves out what calls drawn after a cell cover of it opaquely: the whole cell, or the parts of
    // it they cover (an axis-aligned cell is cut along their edges); and calls left with nothing.
    void dropHidden();
    void addCopy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color modulation, const SDL_Rect* source,
                 const SDL_FRect& destination);
    void addFill(SDL_BlendMode blend, SDL_Color colour, const SDL_FRect& destination);

    FrameCost cost() const;
    bool operator==(const DrawList& o) const;

    // Area of the triangle a, b, c inside the rectangle [0, w] x [0, h].
    static float clippedTriangleArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, float w, float h);
    static float clippedRectArea(const SDL_FRect& r, float w, float h);
};

}  // namespace roket

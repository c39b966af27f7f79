/*
 * Collects a frame's draw calls with their vertices and indices, works out how many screen pixels
 * each touches, and trims what later opaque cells cover. The add methods append calls in drawing
 * order and refuse what falls off the screen, so screen must be set before the first of them.
 * Geometry added as cells can bring OccluderGrids; dropHidden() walks the calls from last to
 * first, gathers those grids, cuts or drops the cells beneath them and repacks the arrays. cost()
 * sums the pixel counts the calls carry, and operator== compares two lists call by call and vertex
 * by vertex.
 */
#include "platform/draw/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace roket {

namespace {

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && sameColour(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Sutherland-Hodgman against one edge of the screen, keeping points where `inside` holds.
template <typename Inside, typename Cross>
int clipEdge(const SDL_FPoint* in, int n, SDL_FPoint* out, Inside inside, Cross cross) {
    // Walks the closed polygon edge by edge: a point inside is copied, and an edge with its ends
    // on different sides adds the crossing point. So cross sees only edges with one end inside and
    // one outside, which keeps its divisor from being zero. in and out must be different arrays.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = in[i], q = in[(i + 1) % n];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out[m++] = p;
        if (pin != qin) out[m++] = cross(p, q);
    }
    return m;
}

}  // namespace

// Textures are compared by address, not by their pixels, and source counts only when hasSource is
// set. The pixel count and the occluder range are left out, as from and origin are. The vertices
// and indices behind the offsets are compared by DrawList::operator==.
bool DrawCommand::operator==(const DrawCommand& o) const {
    return kind == o.kind && blend == o.blend && texture == o.texture &&
           sameColour(modulation, o.modulation) && hasSource == o.hasSource &&
           (!hasSource || (source.x == o.source.x && source.y == o.source.y && source.w == o.source.w &&
                           source.h == o.source.h)) &&
           destination.x == o.destination.x && destination.y == o.destination.y &&
           destination.w == o.destination.w && destination.h == o.destination.h &&
           firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
           indexCount == o.indexCount && cells == o.cells;
}

// Turns the clear back on, which a covering call may have turned off. screen, clearColour and the
// current source and origin keep their values.
void DrawList::clear() {
    clears = true;
    commands.clear();
    vertices.clear();
    indices.clear();
    occluders.clear();
}

void DrawList::addCells(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int vertexCount,
                        const int* index, int indexCount, bool coversScreen,
                        std::vector<OccluderGrid> opaque) {
    const std::size_t before = commands.size();
    addGeometry(texture, blend, v, vertexCount, index, indexCount, coversScreen);
    if (commands.size() == before) return;
    DrawCommand& c = commands.back();
    c.cells = true;
    // Read after addGeometry(), which empties occluders when the call covers the screen; an offset
    // taken earlier could point past the grids that are left.
    c.firstOccluder = static_cast<int>(occluders.size());
    c.occluderCount = static_cast<int>(opaque.size());
    occluders.insert(occluders.end(), std::make_move_iterator(opaque.begin()),
                     std::make_move_iterator(opaque.end()));
}

bool OccluderGrid::hides(float x0, float x1, float y0, float y1) const {
    if (xs.size() < 2 || ys.size() < 2 || x0 < xs.front() || x1 > xs.back() || y0 < ys.front() ||
        y1 > ys.back())
        return false;
    // The cells from the one holding the rectangle's first edge to the one holding its last.
    auto span = [](const std::vector<float>& edges, float a, float b, int& first, int& last) {
        // With edges {0, 10, 20, 30}, a = 10 and b = 20, upper_bound gives index 2 and first
        // becomes 1, while lower_bound gives index 2 and last becomes 1. So a rectangle that ends
        // exactly on an edge does not pull in the cell after it. The clamps keep both in range
        // when a lies on the last edge, and keep last from falling below first when a equals b.
        first = static_cast<int>(std::upper_bound(edges.begin(), edges.end(), a) - edges.begin()) - 1;
        last = static_cast<int>(std::lower_bound(edges.begin(), edges.end(), b) - edges.begin()) - 1;
        first = std::clamp(first, 0, static_cast<int>(edges.size()) - 2);
        last = std::clamp(last, first, static_cast<int>(edges.size()) - 2);
    };
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    span(xs, x0, x1, i0, i1);
    span(ys, y0, y1, j0, j1);
    const int columns = static_cast<int>(xs.size()) - 1;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (!opaque[static_cast<std::size_t>(j) * columns + i]) return false;
    return true;
}

namespace {

struct Box {
    float x0, x1, y0, y1;
};

// A point of an axis-aligned cell whose corners are a (upper left), b (upper right), d (lower left)
// and e (lower right), its texture coordinates and colour taken between theirs.
SDL_Vertex pointOfCell(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& d, const SDL_Vertex& e,
                       float x, float y) {
    // The corners must span some width and height, or these would divide by zero; dropHidden()
    // calls this only for cells that passed its axisAligned test.
    const float fx = (x - a.position.x) / (b.position.x - a.position.x);
    const float fy = (y - a.position.y) / (d.position.y - a.position.y);
    auto mix = [&](float pa, float pb, float pd, float pe) {
        const float top = pa + (pb - pa) * fx, bottom = pd + (pe - pd) * fx;
        return top + (bottom - top) * fy;
    };
    auto channelOf = [&](Uint8 SDL_Color::*c) {
        return static_cast<Uint8>(
            std::lround(std::clamp(mix(static_cast<float>(a.color.*c), static_cast<float>(b.color.*c),
                                       static_cast<float>(d.color.*c), static_cast<float>(e.color.*c)),
                                   0.0f, 255.0f)));
    };
    SDL_Vertex v{};
    v.position = {x, y};
    v.color = {channelOf(&SDL_Color::r), channelOf(&SDL_Color::g), channelOf(&SDL_Color::b),
               channelOf(&SDL_Color::a)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x, d.tex_coord.x, e.tex_coord.x),
                   mix(a.tex_coord.y, b.tex_coord.y, d.tex_coord.y, e.tex_coord.y)};
    return v;
}

}  // namespace

// Unlike hides(), this accepts a rectangle that reaches beyond the grid and reports just the
// overlap; one that merely touches the grid's outline adds nothing. out is appended to, not
// cleared, so dropHidden() can gather the overlaps with several grids in one list.
void OccluderGrid::opaqueParts(float x0, float x1, float y0, float y1, std::vector<float>& out) const {
    if (xs.size() < 2 || ys.size() < 2 || x1 <= xs.front() || x0 >= xs.back() || y1 <= ys.front() ||
        y0 >= ys.back())
        return;
    const int columns = static_cast<int>(xs.size()) - 1, rows = static_cast<int>(ys.size()) - 1;
    const int i0 = std::max(0, static_cast<int>(std::upper_bound(xs.begin(), xs.end(), x0) - xs.begin()) - 1);
    const int j0 = std::max(0, static_cast<int>(std::upper_bound(ys.begin(), ys.end(), y0) - ys.begin()) - 1);
    for (int j = j0; j < rows && ys[j] < y1; ++j)
        for (int i = i0; i < columns && xs[i] < x1; ++i) {
            if (!opaque[static_cast<std::size_t>(j) * columns + i]) continue;
            const float a = std::max(x0, xs[i]), b = std::min(x1, xs[i + 1]);
            const float c = std::max(y0, ys[j]), d = std::min(y1, ys[j + 1]);
            if (b > a && d > c) out.insert(out.end(), {a, b, c, d});
        }
}

// Goes from the last call to the first, so later holds the grids of the calls drawn on top of the
// one in hand. What stays of call k is gathered in kept[k] and added[k], because v and index point
// into the shared arrays; those are replaced only at the end.
void DrawList::dropHidden() {
    std::vector<const OccluderGrid*> later;
    bool changed = false;
    // Per call, the vertices of the parts of cells that stay in view (numbered after its own).
    std::vector<std::vector<SDL_Vertex>> added(commands.size());
    std::vector<std::vector<int>> kept(commands.size());
    std::vector<float> covered;
    std::vector<float> xs, ys;
    for (std::size_t k = commands.size(); k-- > 0;) {
        DrawCommand& c = commands[k];
        if (c.kind == DrawCommand::Kind::Geometry && c.cells && !later.empty()) {
            const SDL_Vertex* v = vertices.data() + c.firstVertex;
            const int* index = indices.data() + c.firstIndex;
            std::vector<int>& out = kept[k];
            std::vector<SDL_Vertex>& more = added[k];
            float pixels = 0.0f;
            // Where the last whole cell kept begins in `out`: a cell kept whole right beside it in
            // its row, of one colour with it, widens it instead (fewer triangles, the same pixels).
            std::size_t lastWhole = SIZE_MAX;
            auto oneColour = [&](const int* t, SDL_Color colour) {
                for (int i = 0; i < 6; ++i)
                    if (!sameColour(v[t[i]].color, colour)) return false;
                return true;
            };
            auto keepTriangles = [&](const int* t, int count) {
                for (int i = 0; i + 2 < count; i += 3)
                    pixels += clippedTriangleArea(v[t[i]].position, v[t[i + 1]].position,
                                                  v[t[i + 2]].position, screen.x, screen.y);
                // A cell {a, b, e, a, e, d}: a upper left, b upper right, e lower right, d lower left.
                const bool cell = count == 6 && t[3] == t[0] && t[4] == t[2];
                // Neighbours are recognised by shared vertex numbers: {0, 1, 5, 0, 5, 4} and then
                // {1, 2, 6, 1, 6, 5} share 1 and 5 and become {0, 2, 6, 0, 6, 4}. A hidden cell
                // between two kept ones breaks the chain, as the numbers no longer meet. All
                // corners must have one colour, because the widened cell skips the vertices in the
                // middle and would lose a colour change there.
                if (cell && lastWhole != SIZE_MAX) {
                    int* last = out.data() + lastWhole;
                    const SDL_Color run = v[last[0]].color;
                    if (last[1] == t[0] && last[2] == t[5] && oneColour(t, run) && oneColour(last, run)) {
                        last[1] = t[1];
                        last[2] = last[4] = t[2];
                        changed = true;
                        return;
                    }
                }
                // Kept as an offset and not a pointer, because the insert below may move out to
                // new memory.
                lastWhole = cell ? out.size() : SIZE_MAX;
                out.insert(out.end(), t, t + count);
            };
            for (int q = 0; q + 5 < c.indexCount; q += 6) {
                float x0 = v[index[q]].position.x, x1 = x0, y0 = v[index[q]].position.y, y1 = y0;
                for (int i = 1; i < 6; ++i) {
                    const SDL_FPoint p = v[index[q + i]].position;
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                    y1 = std::max(y1, p.y);
                }
                covered.clear();
                for (const OccluderGrid* g : later) g->opaqueParts(x0, x1, y0, y1, covered);
                if (covered.empty()) {
                    keepTriangles(index + q, 6);
                    continue;
                }
                changed = true;
                const SDL_Vertex &a = v[index[q]], &b = v[index[q + 1]], &e = v[index[q + 2]],
                                 &d = v[index[q + 5]];
                // Cutting needs an upright rectangle of real size, with a left of b and above d,
                // and indices in the order {a, b, e, a, e, d}. A rotated or mirrored cell fails
                // this and is kept or dropped whole.
                const bool axisAligned = a.position.y == b.position.y && d.position.y == e.position.y &&
                                         a.position.x == d.position.x && b.position.x == e.position.x &&
                                         a.position.x < b.position.x && a.position.y < d.position.y &&
                                         index[q + 3] == index[q] && index[q + 4] == index[q + 2];
                auto hiddenAt = [&](float x, float y) {
                    for (std::size_t r = 0; r < covered.size(); r += 4)
                        if (x > covered[r] && x < covered[r + 1] && y > covered[r + 2] && y < covered[r + 3])
                            return true;
                    return false;
                };
                // The test takes the bounding box and one grid at a time, so a slanted cell that
                // only several grids together would hide is kept.
                if (!axisAligned) {
                    // Left out only when hidden whole (its corners and middle under opaque cells).
                    const bool whole = std::any_of(later.begin(), later.end(), [&](const OccluderGrid* g) {
                        return g->hides(x0, x1, y0, y1);
                    });
                    if (!whole) keepTriangles(index + q, 6);
                    continue;
                }
                // The cell cut along the edges of what hides it; the pieces in view are kept, those
                // side by side in a row as one.
                xs.assign({x0, x1});
                ys.assign({y0, y1});
                for (std::size_t r = 0; r < covered.size(); r += 4) {
                    xs.insert(xs.end(), {covered[r], covered[r + 1]});
                    ys.insert(ys.end(), {covered[r + 2], covered[r + 3]});
                }
                // Sorted and freed of duplicates, these borders divide the cell into pieces that
                // each lie wholly inside or wholly outside a covered rectangle, so testing the
                // middle settles the piece. A cell from x = 0 to 100, covered from 40 to 60 over
                // its full height, gives xs = {0, 40, 60, 100}: the middles 20 and 80 stay in
                // view, 50 is hidden.
                std::sort(xs.begin(), xs.end());
                xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
                std::sort(ys.begin(), ys.end());
                ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
                for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                    const float cy = (ys[j] + ys[j + 1]) * 0.5f;
                    std::size_t run = xs.size();
                    // Takes one turn more than there are pieces, so that a run reaching the right
                    // border is closed too. For xs = {0, 40, 60, 100}, i = 1 closes the piece 0 to
                    // 40, i = 2 opens a run and i = 3 closes 60 to 100. A run equal to xs.size()
                    // means none is open.
                    for (std::size_t i = 0; i + 1 <= xs.size(); ++i) {
                        const bool open = i + 1 < xs.size() && !hiddenAt((xs[i] + xs[i + 1]) * 0.5f, cy);
                        if (open && run == xs.size()) run = i;
                        if (open || run == xs.size()) continue;
                        // The piece [xs[run], xs[i]] x [ys[j], ys[j + 1]].
                        const int first = c.vertexCount + static_cast<int>(more.size());
                        if (xs[run] == x0 && xs[i] == x1 && ys[j] == y0 && ys[j + 1] == y1) {
                            keepTriangles(index + q, 6);
                        } else {
                            for (float py : {ys[j], ys[j + 1]})
                                for (float px : {xs[run], xs[i]})
                                    more.push_back(pointOfCell(a, b, d, e, px, py));
                            const int piece[6] = {first, first + 1, first + 3, first, first + 3, first + 2};
                            out.insert(out.end(), piece, piece + 6);
                            lastWhole = SIZE_MAX;
                            pixels +=
                                clippedRectArea(SDL_FRect{xs[run], ys[j], xs[i] - xs[run], ys[j + 1] - ys[j]},
                                                screen.x, screen.y);
                        }
                        run = xs.size();
                    }
                }
            }
            c.pixels = pixels;
        } else {
            // Kept whole: no grid lies above this call, or it is not made of cells. Copies and
            // fills have an index count of 0, so their list stays empty.
            kept[k].assign(indices.begin() + c.firstIndex, indices.begin() + c.firstIndex + c.indexCount);
        }
        // Added after the call itself was dealt with, so its own opaque cells never hide it.
        for (int i = 0; i < c.occluderCount; ++i) later.push_back(&occluders[c.firstOccluder + i]);
    }
    if (!changed) return;
    // Vertices and indices packed again, and calls that kept nothing (or nothing on the screen) left out.
    std::vector<DrawCommand> keptCommands;
    std::vector<SDL_Vertex> packedVertices;
    std::vector<int> packed;
    packed.reserve(indices.size());
    packedVertices.reserve(vertices.size());
    for (std::size_t k = 0; k < commands.size(); ++k) {
        DrawCommand c = commands[k];
        if (c.kind == DrawCommand::Kind::Geometry) {
            if (kept[k].empty() || !(c.pixels > 0.0f)) continue;
            const int firstVertex = static_cast<int>(packedVertices.size());
            // The call's own vertices are copied as one block even where some are no longer used:
            // the kept indices count from its first vertex and would go wrong if any were removed.
            packedVertices.insert(packedVertices.end(), vertices.begin() + c.firstVertex,
                                  vertices.begin() + c.firstVertex + c.vertexCount);
            packedVertices.insert(packedVertices.end(), added[k].begin(), added[k].end());
            c.firstVertex = firstVertex;
            c.vertexCount += static_cast<int>(added[k].size());
            c.firstIndex = static_cast<int>(packed.size());
            c.indexCount = static_cast<int>(kept[k].size());
            packed.insert(packed.end(), kept[k].begin(), kept[k].end());
        }
        keptCommands.push_back(c);
    }
    // occluders is left as it is, so the firstOccluder offsets copied with the commands still
    // hold.
    commands = std::move(keptCommands);
    indices = std::move(packed);
    vertices = std::move(packedVertices);
}

// A rectangle with negative width or height is taken by its real extent: x = 10 and w = -4 span 6
// to 10. One outside the screen ends with x1 <= x0 or y1 <= y0 and gives 0.
float DrawList::clippedRectArea(const SDL_FRect& r, float w, float h) {
    const float x0 = std::max(0.0f, std::min(r.x, r.x + r.w)), x1 = std::min(w, std::max(r.x, r.x + r.w));
    const float y0 = std::max(0.0f, std::min(r.y, r.y + r.h)), y1 = std::min(h, std::max(r.y, r.y + r.h));
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0f;
}

// Clips the triangle to the screen, then takes the area of the polygon that is left. For (-10, 0),
// (10, 0), (10, 20) on a 100 x 100 screen, the left edge cuts two sides at t = 0.5 and leaves (0,
// 0), (10, 0), (10, 20), (0, 10), with area 150 instead of 200.
float DrawList::clippedTriangleArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, float w, float h) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX <= 0.0f || maxY <= 0.0f || minX >= w || minY >= h) return 0.0f;
    // Three corners and at most one more per screen edge make 7 points, so 10 are enough. The four
    // passes swap between the two arrays and end in poly[0], where a triangle that needs no
    // clipping already is; an odd number of passes would leave the result in poly[1].
    SDL_FPoint poly[2][10] = {{a, b, c}, {}};
    int n = 3;
    if (minX < 0.0f || maxX > w || minY < 0.0f || maxY > h) {
        auto atX = [](float x) {
            return [x](SDL_FPoint p, SDL_FPoint q) {
                const float t = (x - p.x) / (q.x - p.x);
                return SDL_FPoint{x, p.y + (q.y - p.y) * t};
            };
        };
        auto atY = [](float y) {
            return [y](SDL_FPoint p, SDL_FPoint q) {
                const float t = (y - p.y) / (q.y - p.y);
                return SDL_FPoint{p.x + (q.x - p.x) * t, y};
            };
        };
        n = clipEdge(
            poly[0], n, poly[1], [](SDL_FPoint p) { return p.x >= 0.0f; }, atX(0.0f));
        n = clipEdge(
            poly[1], n, poly[0], [w](SDL_FPoint p) { return p.x <= w; }, atX(w));
        n = clipEdge(
            poly[0], n, poly[1], [](SDL_FPoint p) { return p.y >= 0.0f; }, atY(0.0f));
        n = clipEdge(
            poly[1], n, poly[0], [h](SDL_FPoint p) { return p.y <= h; }, atY(h));
    }
    float twice = 0.0f;
    // The cross products add up to twice the area, with a sign that depends on the winding, so
    // fabs makes both windings count alike.
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = poly[0][i], q = poly[0][(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) * 0.5f;
}

// The indices are stored as given, counted from the call's own first vertex, so firstVertex must
// be added when they are used. v and index must not point into this list's own arrays, which may
// be emptied or moved here.
void DrawList::addGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int vertexCount,
                           const int* index, int indexCount, bool coversScreen) {
    if (coversScreen) {
        commands.clear();
        vertices.clear();
        indices.clear();
        occluders.clear();
        clears = false;
    }
    float pixels = 0.0f;
    for (int i = 0; i + 2 < indexCount; i += 3)
        pixels += clippedTriangleArea(v[index[i]].position, v[index[i + 1]].position,
                                      v[index[i + 2]].position, screen.x, screen.y);
    // Written as a negation so that an area of NaN is refused too.
    if (!(pixels > 0.0f)) return;  // off the screen: the camera cannot see it
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.from = currentSource;
    c.origin = currentOrigin;
    c.blend = blend;
    c.texture = texture;
    c.firstVertex = static_cast<int>(vertices.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indices.size());
    c.indexCount = indexCount;
    c.pixels = pixels;
    vertices.insert(vertices.end(), v, v + vertexCount);
    indices.insert(indices.end(), index, index + indexCount);
    commands.push_back(c);
}

void DrawList::addCopy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color modulation,
                       const SDL_Rect* source, const SDL_FRect& destination) {
    const float pixels = clippedRectArea(destination, screen.x, screen.y);
    if (!(pixels > 0.0f) || !texture) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.from = currentSource;
    c.origin = currentOrigin;
    c.blend = blend;
    c.texture = texture;
    c.modulation = modulation;
    // A null source is recorded as hasSource = false. The rectangle itself is copied, so the
    // caller's need not outlive this call.
    c.hasSource = source != nullptr;
    if (source) c.source = *source;
    c.destination = destination;
    c.pixels = pixels;
    commands.push_back(c);
}

void DrawList::addFill(SDL_BlendMode blend, SDL_Color colour, const SDL_FRect& destination) {
    const float pixels = clippedRectArea(destination, screen.x, screen.y);
    if (!(pixels > 0.0f)) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.from = currentSource;
    c.origin = currentOrigin;
    c.blend = blend;
    c.modulation = colour;
    c.destination = destination;
    c.pixels = pixels;
    commands.push_back(c);
}

// On a 100 x 100 screen, a clear and one fill of 100 x 50 give 2 calls and an overdraw of (10000 +
// 5000) / 10000 = 1.5. A screen without area gives 0 instead of a division by zero.
FrameCost DrawList::cost() const {
    FrameCost f;
    const double screenPixels = static_cast<double>(screen.x) * screen.y;
    double pixels = clears ? screenPixels : 0.0;
    f.drawCalls = clears ? 1 : 0;
    for (const DrawCommand& c : commands) pixels += c.pixels;
    f.drawCalls += static_cast<int>(commands.size());
    f.overdraw = screenPixels > 0.0 ? pixels / screenPixels : 0.0;
    return f;
}

// The sizes are checked first, so the loops below stay within o's arrays. The occluders are not
// compared: they say what may be left out, not what is drawn.
bool DrawList::operator==(const DrawList& o) const {
    if (!(screen == o.screen) || !sameColour(clearColour, o.clearColour) || clears != o.clears ||
        commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
        indices.size() != o.indices.size())
        return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!(commands[i] == o.commands[i])) return false;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!sameVertex(vertices[i], o.vertices[i])) return false;
    // memcmp must not be given a null pointer, even for a length of 0, and data() of an empty
    // vector may be null.
    return indices.empty() ||
           std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0;
}

}  // namespace roket

// Painting the interface: the canvases' elements in their sorting order, over the world. Half of
// the Renderer; the other half (Renderer.cpp) records the frame and draws the world.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/draw/SdlColor.h"
#include "platform/interface/Ui.h"

namespace roket {

SDL_Texture* Renderer::discTexture() {
    // The disc is made on first use and kept. A failure is remembered too, so fillRounded, which
    // asks on every call, does not retry each time and falls back to square corners.
    if (disc_ || discFailed_) return disc_;
    // A white disc with a soft edge; its quarters are the corners of rounded rectangles.
    constexpr int kSize = 128;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        discFailed_ = true;
        return nullptr;
    }
    auto* px = static_cast<Uint32*>(s->pixels);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Alpha is the distance inside the rim, cut to 0..1, so the edge fades over about one
            // texel. Texel (0, 63) has its centre 63.5 from the middle of a disc of radius 64 and
            // gets about 0.5.
            const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The pitch is in bytes and may include padding at the end of a row, so rows are
            // stepped by pitch / 4 pixels rather than by kSize.
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, channel(a));
        }
    disc_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!disc_)
        discFailed_ = true;
    else
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    return disc_;
}

void Renderer::fillRounded(float x, float y, float w, float h, float radius, Color c) {
    // Empty sizes end here, which lets callers inset a rectangle without checking it first: the
    // button's highlight has a negative width once the button is narrower than 6 * scale.
    if (w <= 0.0f || h <= 0.0f || c.a <= 0.0f) return;
    // Beyond half the shorter side opposite corners would overlap. At exactly half, the ends
    // become semicircles, which is how drawElement gets the toggle's pill-shaped track and round
    // knob.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    SDL_Texture* disc = discTexture();
    if (!disc || radius < 1.0f) {
        frame_.addFill(SDL_BLENDMODE_BLEND, toSdl(c), SDL_FRect{x, y, w, h});
        return;
    }
    const SDL_Color modulation = toSdl(c);
    const int half = 64;
    // Nine pieces: four corners from the disc's quarters, edges and middle from its centre lines.
    const float xs[4] = {x, x + radius, x + w - radius, x + w};
    const float ys[4] = {y, y + radius, y + h - radius, y + h};
    // The corners take 63 texels each and the stretched middle takes the two centre ones, 63 and
    // 64, where the disc is solid across its width. Only the corner pieces keep the curve.
    const int sx[4] = {0, half - 1, half + 1, 2 * half};
    const int sy[4] = {0, half - 1, half + 1, 2 * half};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // With w 100, h 40 and radius 20 the columns are 20, 60 and 20 wide but the middle row
            // has no height, so six pieces are drawn instead of nine.
            if (dst.w <= 0.0f || dst.h <= 0.0f) continue;
            const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            frame_.addCopy(disc, SDL_BLENDMODE_BLEND, modulation, &src, dst);
        }
}

void Renderer::drawText(const std::string& text, float fontPixels, float x, float y, float w, float h,
                        int align, Color c, bool shadow) {
    if (text.empty() || c.a <= 0.0f) return;
    int size = static_cast<int>(std::lround(fontPixels));
    TextRenderer::Line line = text_.get(text, size);
    if (!line.texture) return;
    // Too wide for its box: set it smaller rather than squeezing it.
    if (w > 0.0f && line.width > w) {
        size = std::max(2, static_cast<int>(size * w / line.width));
        line = text_.get(text, size);
        if (!line.texture) return;
    }
    float tx = x + (w - line.width) * 0.5f;
    if (align == 0)
        tx = x;
    else if (align == 2)
        tx = x + w - line.width;
    const float ty = y + (h - line.height) * 0.5f;
    if (shadow) {
        // The offset grows with the final size: at 32 the shadow falls 2 pixels down and 1 to the
        // right. Its alpha follows the text's, so both fade together.
        const float d = std::max(1.0f, size / 16.0f);
        const SDL_FRect s{std::round(tx + d * 0.5f), std::round(ty + d), static_cast<float>(line.width),
                          static_cast<float>(line.height)};
        frame_.addCopy(line.texture, SDL_BLENDMODE_BLEND, {10, 12, 30, channel(c.a * 0.45f)}, nullptr, s);
    }
    // The line is drawn at its texture's own size and on whole pixels, so filtering does not blur
    // it.
    const SDL_FRect dst{std::round(tx), std::round(ty), static_cast<float>(line.width),
                        static_cast<float>(line.height)};
    frame_.addCopy(line.texture, SDL_BLENDMODE_BLEND, toSdl(c), nullptr, dst);
}

void Renderer::drawInterface(Engine& engine) {
    const auto& objects = engine.scene().objects();
    struct Item {
        UiElement* element;
        int canvasOrder;
        std::size_t canvasIndex;
        std::size_t index;
    };
    std::vector<Item> items;
    std::vector<std::pair<const SceneObject*, std::size_t>> canvasIndex;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->get<Canvas>()) canvasIndex.emplace_back(objects[i], i);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i];
        if (o->destroyPending() || !o->activeInScene()) continue;
        const Canvas* canvas = nullptr;
        const SceneObject* canvasObject = nullptr;
        for (const SceneObject* p = o; p && !canvas; p = p->parent())
            if ((canvas = p->get<Canvas>())) canvasObject = p;
        if (!canvas || !canvas->shown) continue;  // an element outside every shown canvas is not drawn
        std::size_t ci = 0;
        for (const auto& [obj, index] : canvasIndex)
            if (obj == canvasObject) ci = index;
        for (const auto& c : o->components())
            if (auto* e = dynamic_cast<UiElement*>(c.get()))
                items.push_back({e, canvas->sortingOrder, ci, i});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder < b.canvasOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex < b.canvasIndex;
        if (a.element->order != b.element->order) return a.element->order < b.element->order;
        return a.index < b.index;
    });
    const float scale = UiElement::scaleFor(engine.screenSize());
    frame_.currentSource = DrawSource::Interface;
    for (const Item& it : items) {
        frame_.currentOrigin = &it.element->object();
        drawElement(engine, *it.element, scale);
    }
    drawFocusRing(engine, scale);
    frame_.currentOrigin = nullptr;
}

// Around the focused control, over everything: a dark edge outside a bright ring, so it shows on
// light and dark art alike.
void Renderer::drawFocusRing(Engine& engine, float scale) {
    UiElement* focused = engine.keyFocus();
    // A press this frame may have opened a screen over it: the focus moves on next frame.
    if (!focused || !engine.keyFocusRingShown() || !engine.tapWouldReach(&focused->object())) return;
    frame_.currentOrigin = &focused->object();
    const Vec2 screen = engine.screenSize();
    const Rect area = toSdlRect(focused->screenRect(screen), screen);
    const float ring = std::max(2.0f, 4.0f * scale), edge = std::max(1.0f, 2.0f * scale);
    auto frame = [&](float grow, float width, Color c) {
        const float x = area.x - grow, y = area.y - grow, w = area.width + 2.0f * grow,
                    h = area.height + 2.0f * grow;
        fillRounded(x, y, w, width, width * 0.5f, c);
        fillRounded(x, y + h - width, w, width, width * 0.5f, c);
        fillRounded(x, y + width, width, h - 2.0f * width, width * 0.5f, c);
        fillRounded(x + w - width, y + width, width, h - 2.0f * width, width * 0.5f, c);
    };
    const float gap = 3.0f * scale;
    frame(gap + ring + edge, edge, {0.05f, 0.06f, 0.16f, 0.9f});
    frame(gap + ring, ring, {1.0f, 0.93f, 0.35f, 1.0f});
}

namespace {
// Whether a finger or the held mouse button is on the rectangle (screen pixels, lower-left).
bool pressedOn(Engine& engine, const Rect& r) {
    const Input& in = engine.input();
    // Touches that ended or were cancelled may still be listed, and must not hold a button down.
    for (const Touch& t : in.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && r.contains(t.position))
            return true;
    return in.mouseButtonHeld() && r.contains(in.mousePosition());
}

bool isWhite(Color c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }
// The relative luminance of a colour as the eye weighs it (sRGB made linear), for contrast.
float linearChannel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float relativeLuminance(Color c) {
    return 0.2126f * linearChannel(c.r) + 0.7152f * linearChannel(c.g) + 0.0722f * linearChannel(c.b);
}
Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
}  // namespace

void Renderer::drawElement(Engine& engine, UiElement& element, float scale) {
    const Vec2 screen = engine.screenSize();
    const Rect area = element.screenRect(screen);
    const Rect r = toSdlRect(area, screen);
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (r.x > screen.x || r.y > screen.y || r.x + r.width < 0.0f || r.y + r.height < 0.0f) return;
    const float corner = std::min(14.0f * scale, std::min(r.width, r.height) * 0.3f);
    const Color accent{0.98f, 0.55f, 0.12f, 1.0f};

    auto drawImage = [&](const std::string& image, Color tint, float x, float y, float w, float h) {
        SDL_Texture* t = images_.get(image, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)),
                                     ImageCache::Measure::Interface);
        if (!t) return false;
        frame_.addCopy(t, SDL_BLENDMODE_BLEND, toSdl(tint), nullptr, SDL_FRect{x, y, w, h});
        return true;
    };

    if (auto* b = dynamic_cast<Button*>(&element)) {
        const bool pressed = b->interactable && pressedOn(engine, area);
        const float alpha = b->color.a * (b->interactable ? 1.0f : 0.5f);
        const float sink = pressed ? 2.0f * scale : 0.0f;
        const float y = r.y + sink;
        Color tint = b->color;
        tint.a = alpha;
        if (pressed) tint = darker(tint, 0.82f);
        const bool drawn = !b->image.empty() && drawImage(b->image, tint, r.x, y, r.width, r.height);
        if (!drawn) {
            Color face = isWhite(b->color) ? accent : b->color;
            face.a = alpha;
            if (pressed) face = darker(face, 0.82f);
            if (!pressed)
                fillRounded(r.x, r.y + 3.0f * scale, r.width, r.height, corner,
                            {0.0f, 0.0f, 0.08f, 0.3f * alpha});
            fillRounded(r.x, y, r.width, r.height, corner, face);
            // A lighter upper half reads as a raised key.
            fillRounded(r.x + 3.0f * scale, y + 3.0f * scale, r.width - 6.0f * scale, r.height * 0.45f,
                        corner * 0.7f, {1.0f, 1.0f, 1.0f, 0.14f * alpha});
        }
        // White or dark ink, whichever stands out more from the face (green, orange and light faces
        // take the dark ink).
        const Color faceColour = drawn ? tint : (isWhite(b->color) ? accent : b->color);
        // A button picture is a white face for the tint to colour, its dark rim aside; only a
        // picture that is dark as a whole darkens what lies under the caption.
        const float mean = drawn ? images_.brightness(b->image) : 1.0f;
        const float imageBrightness = mean >= 0.0f && mean < 0.5f ? mean : 1.0f;
        const Color dark{0.12f, 0.13f, 0.25f, alpha};
        const float face = relativeLuminance({faceColour.r * imageBrightness, faceColour.g * imageBrightness,
                                              faceColour.b * imageBrightness, 1.0f});
        const bool lightFace = (face + 0.05f) / (relativeLuminance(dark) + 0.05f) > 1.05f / (face + 0.05f);
        const Color ink = lightFace ? dark : Color{1.0f, 1.0f, 1.0f, alpha};
        // Captions sit a little above the middle of an image button, clear of its lower lip.
        const float lip = drawn ? r.height * 0.08f : 0.0f;
        // Rounded ends leave less room than the box: keep captions clear of them.
        const float room = r.width * 0.84f;
        drawText(b->caption, std::min(r.height * 0.42f, 30.0f * scale), r.x + (r.width - room) * 0.5f,
                 y - lip, room, r.height, 1, ink, !lightFace);
        return;
    }
    if (auto* t = dynamic_cast<Toggle*>(&element)) {
        const float look = std::min(r.height, Toggle::kLookHeight * scale);
        const float trackH = std::min(look * 0.7f, r.width * 0.4f);
        const float trackW = trackH * 1.8f;
        float trackX = r.x + (r.width - trackW) * 0.5f;
        if (!t->caption.empty()) {
            trackX = r.x + r.width - trackW - 4.0f * scale;
            drawText(t->caption, std::min(look * 0.5f, 26.0f * scale), r.x + 4.0f * scale, r.y,
                     trackX - r.x - 12.0f * scale, r.height, 0, {1.0f, 1.0f, 1.0f, 1.0f}, true);
        }
        const float trackY = r.y + (r.height - trackH) * 0.5f;
        const Color on{0.27f, 0.78f, 0.42f, 1.0f};
        const Color off{0.45f, 0.47f, 0.55f, 1.0f};
        fillRounded(trackX, trackY + 2.0f * scale, trackW, trackH, trackH * 0.5f, {0.0f, 0.0f, 0.08f, 0.3f});
        fillRounded(trackX, trackY, trackW, trackH, trackH * 0.5f, t->isOn() ? on : off);
        const float knob = trackH * 0.8f;
        const float inset = (trackH - knob) * 0.5f;
        const float knobX = t->isOn() ? trackX + trackW - inset - knob : trackX + inset;
        fillRounded(knobX, trackY + inset, knob, knob, knob * 0.5f, {1.0f, 1.0f, 1.0f, 1.0f});
        return;
    }
    if (auto* l = dynamic_cast<TextLabel*>(&element)) {
        const int align = l->align == TextLabel::Align::Left    ? 0
                          : l->align == TextLabel::Align::Right ? 2
                                                                : 1;
        drawText(l->text, l->fontSize * scale, r.x, r.y, r.width, r.height, align, l->color, true);
        return;
    }
    if (auto* img = dynamic_cast<UiImage*>(&element)) {
        if (img->color.a <= 0.0f) return;
        if (!img->image.empty()) {
            if (drawImage(img->image, img->color, r.x, r.y, r.width, r.height)) return;
            if (images_.stillArriving(img->image)) return;  // drawn once its file has come
            fillRounded(r.x, r.y, r.width, r.height, corner,
                        {0.5f, 0.5f, 0.56f, 0.45f * img->color.a});  // placeholder
            return;
        }
        fillRounded(r.x, r.y, r.width, r.height, corner, img->color);
    }
}

}  // namespace roket

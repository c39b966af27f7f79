// ImageCache's warm-up: the art each scene draws, noted as it is drawn and made ready while another
// scene idles, so that the first frames of a run (or of the menu after it) never wait for
// rasterising, decoding or uploading art.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/draw/ImageCache.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {
constexpr float kUnit = 10000.0f;  // sizes are kept in ten-thousandths of the screen's height
// Beyond this many images a scene is not worth warming (a list gone wrong).
constexpr std::size_t kMostPerScene = 512;
}  // namespace

float ImageCache::unitFor(bool interface) const {
    return interface && interfaceScale_ > 0.0f ? interfaceScale_ * UiElement::kReferenceHeight
                                               : screenHeight_;
}

void ImageCache::setScene(const std::string& scene, float screenHeight, float interfaceScale) {
    // Kept when a scene ends, and every ten seconds or so (a run may end with the app).
    if ((scene != scene_ && !scene_.empty()) || frame_ % 600 == 599) writeWarmList();
    scene_ = scene;
    screenHeight_ = screenHeight;
    interfaceScale_ = interfaceScale;
}

void ImageCache::noteDrawn(const std::string& name, int pixelWidth, int pixelHeight, Measure measure) {
    if (scene_.empty() || !(screenHeight_ >= 1.0f)) return;
    std::set<WarmItem>& list = warm_[scene_];
    if (list.size() >= kMostPerScene) return;
    // The size asked for, not the raster it rounds up to: a raster's size is a step of this screen's
    // scale, and the same fraction of another screen rounds to another step than the art drawn
    // there. One size a raster: what this screen would make of a noted size is made already.
    const bool interface = measure == Measure::Interface && interfaceScale_ > 0.0f;
    const float unit = unitFor(interface);
    const int rasterWidth = rasterSize(pixelWidth), rasterHeight = rasterSize(pixelHeight);
    for (auto it = list.lower_bound(WarmItem{name, 0, 0, interface});
         it != list.end() && it->name == name && it->interface == interface; ++it)
        if (rasterSize(static_cast<int>(std::lround(it->width * unit / kUnit))) == rasterWidth &&
            rasterSize(static_cast<int>(std::lround(it->height * unit / kUnit))) == rasterHeight)
            return;
    WarmItem item{name, static_cast<int>(std::lround(pixelWidth * kUnit / unit)),
                  static_cast<int>(std::lround(pixelHeight * kUnit / unit)), interface};
    if (list.insert(std::move(item)).second) warmGrew_ = true;
}

bool ImageCache::warmOtherScenes(double seconds) {
    if (!(screenHeight_ >= 1.0f)) return true;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    warming_ = true;
    bool done = true;
    for (const auto& [scene, list] : warm_) {
        if (scene == scene_) continue;
        for (const WarmItem& item : list) {
            // A texture already made costs a lookup and stays alive; a new one costs its making.
            const std::uint64_t before = generation_;
            const float unit = unitFor(item.interface);
            get(item.name, std::max(1, static_cast<int>(std::lround(item.width * unit / kUnit))),
                std::max(1, static_cast<int>(std::lround(item.height * unit / kUnit))));
            if (generation_ != before &&
                static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency > seconds) {
                done = false;
                break;
            }
        }
        if (!done) break;
    }
    warming_ = false;
    // Art whose files are still on their way is warmed once they are in.
    return done && !Assets::arriving();
}

void ImageCache::readWarmList(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string scene;
        WarmItem item;
        if (!(fields >> scene >> item.name >> item.width >> item.height)) continue;
        std::string measure;
        if (fields >> measure) {
            if (measure != "interface") continue;
            item.interface = true;
        }
        if (!Assets::validName(item.name) || item.width <= 0 || item.height <= 0 || item.width > 4 * kUnit ||
            item.height > 4 * kUnit)
            continue;
        std::set<WarmItem>& list = warm_[scene];
        if (list.size() < kMostPerScene) list.insert(std::move(item));
    }
}

void ImageCache::writeWarmList() {
    if (!warmGrew_ || diskCache_.empty()) return;
    warmGrew_ = false;
    const std::string path = diskCache_ + "/art-warm.txt";
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        for (const auto& [scene, list] : warm_)
            for (const WarmItem& item : list)
                out << scene << ' ' << item.name << ' ' << item.width << ' ' << item.height
                    << (item.interface ? " interface\n" : "\n");
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
}

}  // namespace roket

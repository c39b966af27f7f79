#include "platform/interface/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

namespace roket {

namespace {

#ifdef __EMSCRIPTEN__
// The Vibration API: a phone's browser vibrates, a desktop's ignores it; a page that may not
// vibrate (no user gesture yet, a browser without the API) stays silent.
class BrowserHaptics : public HapticsBackend {
public:
    void vibrate(int milliseconds) override {
        EM_ASM(
            {
                try {
                    if (navigator.vibrate) navigator.vibrate($0);
                } catch (e) {
                }
            },
            milliseconds);
    }
};
#else
// SDL's haptics: the first device that can rumble (a phone's vibrator on Android and iOS, a game
// pad's motor on a desktop). Nothing is opened when there is none.
class SdlHaptics : public HapticsBackend {
public:
    SdlHaptics() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        initialised_ = true;
        for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                device_ = h;
            else if (h)
                SDL_HapticClose(h);
        }
    }
    ~SdlHaptics() override {
        if (device_) SDL_HapticClose(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;
    bool ready() const { return device_ != nullptr; }
    void vibrate(int milliseconds) override {
        if (device_) SDL_HapticRumblePlay(device_, 0.6f, static_cast<Uint32>(milliseconds));
    }

private:
    bool initialised_ = false;
    SDL_Haptic* device_ = nullptr;
};
#endif

}  // namespace

std::unique_ptr<HapticsBackend> openDeviceHaptics() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserHaptics>();
#else
    auto sdl = std::make_unique<SdlHaptics>();
    if (!sdl->ready()) return nullptr;
    return sdl;
#endif
}

}  // namespace roket

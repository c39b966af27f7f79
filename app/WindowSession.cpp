#include "WindowSession.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Application.h"
#include "app/PauseRun.h"
#include "app/UserFolders.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Share.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/draw/Window.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Haptics.h"

namespace roket {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kPageMayStay = true;
#else
constexpr bool kPageMayStay = false;
#endif

DevicePlatform platformOfThisDevice() {
    const std::string p = SDL_GetPlatform();
    if (p == "Android") return DevicePlatform::Android;
    if (p == "iOS") return DevicePlatform::IOS;
    if (p == "Emscripten") return DevicePlatform::Web;
    return DevicePlatform::Desktop;
}

Key keyFor(SDL_Keycode k, bool& known) {
    known = true;
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        default:
            known = false;
            return Key::Count;
    }
}

bool padButtonFor(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

WindowSession::WindowSession(Application& app, Window& window)
    : app_(app),
      engine_(app.engine()),
      log_(app.log()),
      window_(window),
      renderer_(std::make_unique<Renderer>(window.renderer(), log_)),
      audio_(log_) {}

WindowSession::~WindowSession() { end(); }

void WindowSession::prepareRenderer() {
    if (const std::string folder = userFolders().cache; !folder.empty())
        renderer_->images().setDiskCache(folder + "art-cache");
}

void WindowSession::begin() {
    if (Assets::folder().empty())
        log_.error("assets",
                   "no assets folder found (beside the binary, in its prefix's share/roket or ROKET_ASSETS); "
                   "the game is drawn with placeholders and plays silent");
    else
        log_.info("assets", "art, fonts and sounds from " + Assets::folder());
    prepareRenderer();
    engine_.setPlatform(platformOfThisDevice());
    engine_.input().setMousePresent(engine_.platform() == DevicePlatform::Desktop ||
                                    engine_.platform() == DevicePlatform::Web);
    refreshSize();
    // Game controllers through SDL's game controller API (in a browser, SDL maps the Gamepad API's
    // standard pads onto it); the ones plugged in already arrive as added devices.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_.info("input", std::string("no game controllers: ") + SDL_GetError());
    // A scene whose files are still on their way (a page's late package) is loaded once they are in.
    engine_.setSceneLoadHold([] { return Assets::arriving(); });
#ifdef __EMSCRIPTEN__
    // A page's first start rasterises every picture of the menu: the first frame should not wait
    // for all of them at the phone's full density.
    renderer_->quickFirstFrame();
#endif
    // The window shows the scene's colour at once, while the first frame's art is rasterised.
    renderer_->clearOnly(engine_);
    SDL_RenderPresent(window_.renderer());
}

bool WindowSession::drawable() const { return !minimised_ && pixels_.x >= 8.0f && pixels_.y >= 8.0f; }

bool WindowSession::frame(double frameTime) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (!running_) return false;
    readSticks();
    refreshSize();
    audio_.startArrivedMusic();
    const bool draw = drawable();
    engine_.setRenderer(draw ? renderer_.get() : nullptr);
    if (!app_.step(frameClock_.next(frameTime))) return false;
    ++stepped_;
    steppedDrawable_ = draw;
    // An unchanged frame was not drawn: the one on screen stays, and presenting it again would
    // only cost the copy to the display.
    presentedThisFrame_ = draw && renderer_->drewLastFrame();
    if (presentedThisFrame_) {
        SDL_RenderPresent(window_.renderer());
        ++presented_;
    }
    return true;
}

void WindowSession::end() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    engine_.setSceneLoadHold(nullptr);
    engine_.setRenderer(nullptr);
    if (engine_.audio() == &audio_) engine_.setAudio(nullptr);
    engine_.setHaptics(nullptr);
    haptics_.reset();
    engine_.setShare(nullptr);
    share_.reset();
}

bool WindowSession::rebuildDrawing() {
    engine_.setRenderer(nullptr);
    // The old textures go before the renderer that made them.
    renderer_.reset();
    const bool ok = window_.rebuildRenderer();
    renderer_ = std::make_unique<Renderer>(window_.renderer(), log_);
    prepareRenderer();
    if (!ok) return false;
    renderer_->clearOnly(engine_);
    SDL_RenderPresent(window_.renderer());
    return true;
}

void WindowSession::pauseGameIfPlaying() { pauseRunIfPlaying(engine_); }

// Focus lost, minimised, sent to the background: the run pauses as the pause button does and the
// sound stops. Coming back restores the sound; the player resumes the game from the pause screen.
void WindowSession::sendAway(bool away, const char* why) {
    if (away == away_) return;
    away_ = away;
    audio_.suspendAll(away);
    log_.info("window", std::string(away ? "sent away (" : "back (") + why + ")");
    if (away) pauseGameIfPlaying();
}

void WindowSession::startAudio() {
    if (audioStarted_) return;
    audioStarted_ = true;
    // At the first gesture, as the sound: a browser lets a page vibrate only after one.
    haptics_ = openDeviceHaptics();
    engine_.setHaptics(haptics_.get());
    share_ = openDeviceShare();
    engine_.setShare(share_.get());
    if (!audio_.open()) return;
    engine_.setAudio(&audio_);
    // Sources that were started before there was a device start sounding now.
    if (engine_.hasScene())
        for (SceneObject* o : engine_.scene().objects())
            if (auto* source = o->get<AudioSource>();
                source && source->state() == AudioSource::State::Playing)
                audio_.play(*source, false);
    if (away_) audio_.suspendAll(true);
}

void WindowSession::refreshSize() {
    const Vec2 px = window_.pixelSize();
    const float density = window_.pixelDensity();
    if (!(px == pixels_)) {
        if (pixels_.x > 0.0f)
            log_.info("window", "now " + std::to_string(static_cast<int>(px.x)) + "x" +
                                    std::to_string(static_cast<int>(px.y)) + " pixels");
        if (px.x < 8.0f || px.y < 8.0f) log_.info("window", "too small to draw anything; the game goes on");
        pixels_ = px;
    }
    if (density != density_) {
        log_.info("window",
                  "pixel density now " + std::to_string(density) + "; art is drawn anew at that density");
        density_ = density;
        renderer_->densityChanged();
    }
    if (px.x > 0.0f && px.y > 0.0f) engine_.setScreenSize(px);
}

int WindowSession::touchId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return 0;
    const int id = nextTouch_++;
    fingers_[finger] = id;
    return id;
}

void WindowSession::windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sendAway(true, "focus lost");
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sendAway(false, "focus");
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            sendAway(true, "minimised");
            break;
        // X11 hides and shows a new window while setting it up: not a reason to pause.
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            minimised_ = false;
            renderer_->invalidate();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            refreshSize();
            renderer_->invalidate();
            break;
        case SDL_WINDOWEVENT_ENTER:
            engine_.input().setMousePresent(true);
            break;
        default:
            break;
    }
}

void WindowSession::handle(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // A page hears "terminating" on `beforeunload`: the browser may yet keep it (the
            // back-forward cache) or the navigation may not happen at all. The saves are written
            // as they are made, so nothing waits for this; the loop goes on as long as the page.
            if (e.type == SDL_APP_TERMINATING && kPageMayStay) {
                log_.info("window", "the page may be leaving; the game goes on until it does");
                break;
            }
            running_ = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            sendAway(true, "background");
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            sendAway(false, "foreground");
            break;
        case SDL_WINDOWEVENT:
            windowEvent(e.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            log_.info("window", "the renderer lost its textures; drawing them anew");
            renderer_->densityChanged();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool known = false;
            const Key k = keyFor(e.key.keysym.sym, known);
            if (!known) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) break;
            in.feedKey(k, down);  // the back key is the game scene's to read
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p;
            if (!fingerToScreen(e.tfinger.x, e.tfinger.y, pixels_, p)) break;
            const int id = touchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id == 0) break;  // a finger that went down before the window saw it
            if (e.type == SDL_FINGERDOWN)
                in.feedTouch(id, p, TouchPhase::Began);
            else if (e.type == SDL_FINGERMOTION)
                in.feedTouch(id, p, TouchPhase::Moved);
            else {
                in.feedTouch(id, p, TouchPhase::Ended);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p;
            if (!pointsToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                window_.pointSize(), pixels_, p))
                break;
            in.setMousePresent(true);
            in.feedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p;
            if (!pointsToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                window_.pointSize(), pixels_, p))
                break;
            in.setMousePresent(true);
            in.feedMouseMotion(p);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            in.feedMouseWheel(e.wheel.preciseY);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerEvent(e);
            break;
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture && audio_.isOpen()) audio_.deviceLost();
            break;
        default:
            break;
    }
}

// A pad's buttons and left stick reach the game as the keys they stand for (Input.h).
void WindowSession::controllerEvent(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) break;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (controllers_.count(id)) {
                SDL_GameControllerClose(c);
                break;
            }
            controllers_[id] = c;
            const char* name = SDL_GameControllerName(c);
            log_.info("input", std::string("game controller: ") + (name ? name : "unnamed"));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (padButtonFor(e.cbutton.button, b)) in.feedPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        default:
            break;
    }
}

// The left sticks are read each frame rather than from their motion events: SDL takes an axis's
// first reported value as its resting place and sends no event for it, and the browser's pads
// report nothing until they move, so the first push of a stick would be lost.
void WindowSession::readSticks() {
    Vec2 stick{};
    for (const auto& [id, controller] : controllers_) {
        const float x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
        const float y = -SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;  // y up
        if (std::fabs(x) > std::fabs(stick.x)) stick.x = std::max(-1.0f, x);
        if (std::fabs(y) > std::fabs(stick.y)) stick.y = std::max(-1.0f, y);
    }
    engine_.input().feedStick(stick.x, stick.y);
}

}  // namespace roket

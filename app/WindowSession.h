#pragma once
// One game session in an open window, driven a frame at a time: the window loop runs it in real
// time, a test drives it frame by frame and hands it events.
//
// It turns SDL's events into the game's input (keys, fingers, the mouse, at the window's edge
// with the origin moved to the lower-left corner), pauses the run and silences the sound when the
// app is sent away, follows the window's size and pixel density, and draws and presents frames.
#include <SDL.h>

#include <map>
#include <memory>

#include "app/Replay.h"
#include "platform/core/Math.h"
#include "platform/device/Share.h"
#include "platform/draw/Renderer.h"
#include "platform/interface/Haptics.h"
#include "platform/interface/MixerAudio.h"

namespace roket {

class Application;
class Engine;
class Log;
class Window;

class WindowSession {
public:
    WindowSession(Application& app, Window& window);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Size, platform, the art cache, and a first frame of the scene's colour.
    void begin();
    // Pending events, one game frame of `frameTime` seconds, and the frame presented. False when
    // the run is over or the window was closed.
    bool frame(double frameTime);
    // One SDL event, as if it had been polled.
    void handle(const SDL_Event& e);
    // Opens the sound device (after the first frame is on screen: opening can be slow).
    void startAudio();
    // Detaches the renderer and the sound from the engine.
    void end();
    // The window's drawing was lost (a browser's WebGL context): the renderer and every texture
    // are made anew, the scene drawn as it stands. Everything else of the session stays as it
    // is, the sound above all: its device and its callback go on through the loss. False when
    // the window cannot draw again (logged).
    bool rebuildDrawing();

    bool closed() const { return !running_; }
    bool away() const { return away_; }
    bool drawable() const;
    long long presented() const { return presented_; }
    // Frames stepped; whether the last one could be drawn, and whether it was presented (a frame
    // that shows nothing new is not).
    long long stepped() const { return stepped_; }
    bool steppedDrawable() const { return steppedDrawable_; }
    bool presentedThisFrame() const { return presentedThisFrame_; }
    Renderer& renderer() { return *renderer_; }
    MixerAudio& audio() { return audio_; }

private:
    // The frames' times as the game is given them: even while the display's are (a replay holds
    // them in a few bytes and plays them again exactly).
    replay::EvenFrameClock frameClock_;
    void windowEvent(const SDL_WindowEvent& w);
    void sendAway(bool away, const char* why);
    void pauseGameIfPlaying();
    void refreshSize();
    int touchId(SDL_FingerID finger, bool create);
    void prepareRenderer();
    void controllerEvent(const SDL_Event& e);
    void readSticks();

    Application& app_;
    Engine& engine_;
    Log& log_;
    Window& window_;
    std::unique_ptr<Renderer> renderer_;
    MixerAudio audio_;
    std::unique_ptr<HapticsBackend> haptics_;
    std::unique_ptr<ShareTarget> share_;
    bool running_ = true;
    bool minimised_ = false;
    bool away_ = false;
    bool audioStarted_ = false;
    Vec2 pixels_{};
    float density_ = 1.0f;
    std::map<SDL_FingerID, int> fingers_;
    // Open game controllers by instance id.
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    int nextTouch_ = 1;
    long long presented_ = 0;
    long long stepped_ = 0;
    bool steppedDrawable_ = false;
    bool presentedThisFrame_ = false;
};

}  // namespace roket

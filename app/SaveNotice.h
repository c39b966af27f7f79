#pragma once
// Another copy of the game on the same save, said on screen as the browser says it of a second
// tab: "Roket is open in another window." and a "Play here" button, in the game's language, over
// everything (the game held still under it, time scale 0 and muted, nothing under it reachable).
//
// A copy that finds the save in use shows the notice from its first frame and plays nothing, so no
// coin is won where it cannot be kept. "Play here" asks the copy that holds the save to let go
// (platform/store/SaveHandover.h): that one commits everything it has, closes the file and shows
// the same notice; this one then opens the save, takes on its values and plays. Either can take
// the save back the same way.
//
// advance() is called once per frame, before the engine's frame, with the real frame time. Nothing
// happens for a store kept in memory or a file this launch cannot save to for another reason.
#include <string>

#include "platform/core/ObjectHandle.h"

namespace roket {

class Engine;
class Log;
struct OpenedStore;

class SaveNotice {
public:
    enum class State {
        Off,        // no save to share: memory, or a file this launch cannot use
        Holding,    // this copy holds the save and looks now and then whether another asks for it
        Elsewhere,  // another copy holds it: the notice is up
        Waiting,    // "Play here" was pressed: waiting for the other copy to let go
    };
    SaveNotice(Engine& engine, Log& log, OpenedStore& opened, std::string savePath);

    void advance(double seconds);
    State state() const { return state_; }
    bool shown() const { return state_ == State::Elsewhere || state_ == State::Waiting; }

    // Names of the notice's scene objects.
    static constexpr const char* kCanvasName = "BaskaPencere";
    static constexpr const char* kLineName = "BaskaPencereYazi";
    static constexpr const char* kButtonName = "BuradaOynaButonu";
    static constexpr int kSortingOrder = 1100;  // above the house advert
    // How often the holder looks for a request, and a waiting copy for the lock.
    static constexpr double kHolderLooks = 0.25;
    static constexpr double kWaiterLooks = 0.1;

private:
    void playHere();
    void letGo();
    bool tryTakeOver();
    void build();
    void refresh();
    void takeDown();
    void holdGame();
    void releaseGame();

    Engine& engine_;
    Log& log_;
    OpenedStore& opened_;
    std::string path_;
    State state_ = State::Off;
    double sinceLook_ = 0.0;
    ObjectHandle canvas_;
    ObjectHandle button_;
    bool holding_ = false;
    float heldTimeScale_ = 1.0f;
};

}  // namespace roket

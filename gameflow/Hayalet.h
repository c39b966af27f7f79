#pragma once
// The ghost: a kept run's climber drawn faint where it stood at the same moment of its run (the
// moment counted in physics steps from the scene's start, between two steps where the drawing puts
// the climber). It has no physics body and touches nothing; the run's checksum leaves it out.
// Passing it (the climber's height going above its height) plays a short sound, once until the
// ghost is ahead again. "HayaletDurum" 1 hides it (the settings' switch). Its objects carry the tag
// "Hayalet", which the run's checksum leaves out.
//
// Where the raced run stood comes from outside the scene (the application replays its record):
// `yaris` is given before the run's first frame, or never (no ghost to race).
#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Script.h"

namespace roket {

class AudioSource;
class SceneObject;
class Store;

class Hayalet : public Script {
public:
    static constexpr const char* kTag = "Hayalet";
    const char* className() const override { return "Hayalet"; }

    // Where the raced run's climber stood after a number of physics steps; none where it was not.
    using Yol = std::function<std::optional<Vec2>(double step)>;

    SceneObject* Karakter = nullptr;
    // The ghost's picture, a child of this script's object (shown only where there is a ghost).
    SceneObject* resim = nullptr;
    AudioSource* gecmeSesi = nullptr;
    // How far above the ghost the climber must be to have passed it, and below to be behind again.
    float gecmePayi = 0.05f;

    // Races the run whose path this is, drawn as character `karakter` (1..15).
    void yaris(Yol yol, int karakter);
    bool yarisVar() const { return static_cast<bool>(yol_); }

    void afterFrame() override;

    // Whether the ghost is shown: the switch is on.
    static bool acik(const Store& store);

private:
    Yol yol_;
    bool onde_ = false;      // the climber is ahead of the ghost
    bool gorulmus_ = false;  // the ghost has been seen this run (a pass counts only then)
};

}  // namespace roket

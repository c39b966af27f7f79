#pragma once
// The first-run guide: while the player is new, it shows when to press. As the climber nears the
// end of its ladder the end lights up, and when it gets there (while a jump is allowed) an arrow
// pulses over the direction button to press. After three jumps that caught the next ladder it stores
// "rehberTamam" = 1 and never shows again, until the stored values are wiped.
//
// It only looks: it never presses, pauses or changes a rule of the run.
#include <cstdint>

#include "platform/core/Script.h"
#include "platform/physics/Physics.h"

namespace roket {

class SceneObject;

class IlkOyunRehberi : public Script {
public:
    const char* className() const override { return "IlkOyunRehberi"; }

    SceneObject* Karakter = nullptr;
    // The climber controller's jump counter: 1 while a jump is allowed.
    const std::int32_t* ziplamaSayaci = nullptr;
    LayerMask merdivenKatmani = 0;
    LayerMask merdivenSonuKatmani = 0;
    float isinBoyu = 0.0f;          // the controller's ray length
    float onGorus = 0.45f;          // how far below a ladder's end its light comes up (a second's climb)
    float ortaNokta = 0.0f;         // the middle line between the columns
    SceneObject* rehber = nullptr;  // IlkOyunRehberi, the guide's interface element
    SceneObject* sagOk = nullptr;   // the arrow over the right button
    SceneObject* solOk = nullptr;   // the arrow over the left button
    SceneObject* merdivenSonuIsareti = nullptr;  // the light on the ladder's end (a world object)

    static constexpr int kGerekenYakalama = 3;
    // After a jump the climber is still over its own ladder for a moment: no new signal then.
    static constexpr float kZiplamaSuresi = 0.6f;
    // Jumps that caught the next ladder while the guide was up, over the runs of this launch.
    static std::int32_t yakalananZiplama;
    static void resetClassWide();

    void beforeFirstFrame() override;
    void physicsStep() override;
    void perFrame() override;

    // Where the signal shows, for tests: +1 right, -1 left, 0 none.
    int isaret() const { return isaret_; }

private:
    bool tamam() const;
    void gizle();
    int sonSutun_ = 0;  // the column of the last ladder climbed: -1 left, +1 right, 0 none yet
    std::int32_t sonZiplama_ = 0;
    float ziplamadanBeri_ = 1e9f;  // seconds of play since the last jump that has not landed yet
    int isaret_ = 0;
};

}  // namespace roket

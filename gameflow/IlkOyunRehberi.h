#pragma once
// The first-run guide: while the player is new, it shows when to press. As the climber nears the
// end of its ladder the end lights up, and when it gets there (while a jump is allowed) an arrow
// pulses over the direction button to press. After three jumps that caught the next ladder it stores
// "rehberTamam" = 1 and never shows again, until the stored values are wiped.
//
// Its second lesson comes with the first meteors: while a meteor's countdown runs, the hint says
// to jump while the countdown's ring is green, and once the meteor is past, that it is past. Until
// both lessons are done the arrow comes at every end, and only at the moments a press lives
// (AtlamaAni: the jump lands on the next ladder clear of every meteor). After two meteors come
// through it stores "rehberMeteorTamam" = 1, which a wipe brings back like "rehberTamam".
//
// Once the run has ended (or while it is paused) it shows nothing.
//
// It only looks: it never presses, pauses or changes a rule of the run.
#include <cstdint>
#include <string>

#include "climber/ClimberBody.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Script.h"
#include "platform/physics/Physics.h"

namespace roket {

class AtlamaAni;
class MeteorGeriSayim;
class SceneObject;
class TextLabel;

class IlkOyunRehberi : public Script {
public:
    const char* className() const override { return "IlkOyunRehberi"; }

    SceneObject* Karakter = nullptr;
    // The climber's body: its jump counter (1 while a jump is allowed), its ladder rays and the
    // middle line between the columns.
    const climber::ClimberBody* tirmanici = nullptr;
    float onGorus = 0.45f;          // how far below a ladder's end its light comes up (a second's climb)
    SceneObject* rehber = nullptr;  // IlkOyunRehberi, the guide's interface element
    SceneObject* sagOk = nullptr;   // the arrow over the right button
    SceneObject* solOk = nullptr;   // the arrow over the left button
    SceneObject* merdivenSonuIsareti = nullptr;  // the light on the ladder's end (a world object)
    SceneObject* CanvasKaybettin = nullptr;
    const MeteorGeriSayim* geriSayim = nullptr;  // the meteor warning's countdown
    AtlamaAni* atlamaAni = nullptr;              // when a press lives
    TextLabel* ipucu = nullptr;                  // the hint's label
    std::string ipucuMetni;                      // the hint of the first lesson
    std::string meteorMetni;                     // while a meteor's countdown runs
    std::string gectiMetni;                      // once it has gone by

    static constexpr int kGerekenYakalama = 3;
    // After a jump the climber is still over its own ladder for a moment: no new signal then.
    static constexpr float kZiplamaSuresi = 0.6f;
    // Jumps that caught the next ladder while the guide was up, over the runs of this launch.
    static std::int32_t yakalananZiplama;
    static constexpr int kGerekenMeteor = 2;
    // How long "the meteor is past" stays.
    static constexpr float kGectiSuresi = 1.5f;
    // Meteors come through while the lesson was on, over the runs of this launch.
    static std::int32_t atlatilanMeteor;
    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void beforeFirstFrame() override;
    void physicsStep() override;
    void perFrame() override;

    // Where the signal shows, for tests: +1 right, -1 left, 0 none.
    int isaret() const { return isaret_; }

private:
    bool tamam() const;
    bool meteorDersiTamam() const;
    bool bitti() const;
    void gizle();
    int sonSutun_ = 0;  // the column of the last ladder climbed: -1 left, +1 right, 0 none yet
    std::int32_t sonZiplama_ = 0;
    float ziplamadanBeri_ = 1e9f;  // seconds of play since the last jump that has not landed yet
    int isaret_ = 0;
    std::int32_t sonGecen_ = 0;
    float gectiKalan_ = 0.0f;  // seconds "the meteor is past" still shows
};

}  // namespace roket

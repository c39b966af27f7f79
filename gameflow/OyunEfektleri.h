#pragma once
// What the player sees and hears of each action in the game scene: the jump, the landing on a
// ladder, coins (a pop and a chime that rises through a quick series), the meteor warning, the
// game over (a shake, a flash, a tumbling fall and a falling tune; after a meteor hit, a burst
// where it struck, a crash and the climber knocked away from the rock; a fanfare for a new best
// once the game-over screen that shows it has come in), and a direction press that can do nothing
// or comes too soon (its button shakes; a press on the ladder away from its end also says "too
// early"). It also shows the run's coins beside the score.
//
// It watches the run and never changes it. Sounds obey the effects switch "SesDurum" (1 = off),
// as the game's other effects do. A jump that catches, a coin group picked up to its last coin, the
// meteor warning and the end of a run also vibrate the device, while the vibration switch
// "TitresimDurum" is not 1.
#include <cstdint>

#include "climber/ClimberBody.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/core/Template.h"
#include "platform/physics/Physics.h"

namespace roket {

class Animator;
class AudioSource;
class SceneObject;
class TextLabel;
class OyunSonuEkrani;

class OyunEfektleri : public Script {
public:
    const char* className() const override { return "OyunEfektleri"; }

    SceneObject* Karakter = nullptr;
    // The climber's body: its jump counter, its ladder rays and the middle line.
    const climber::ClimberBody* tirmanici = nullptr;
    SceneObject* CanvasKaybettin = nullptr;
    SceneObject* MeteorUyari = nullptr;
    OyunSonuEkrani* oyunSonu = nullptr;

    AudioSource* ziplamaSesi = nullptr;
    AudioSource* inisSesi = nullptr;
    AudioSource* coinSesleri[5] = {};
    AudioSource* oyunBittiSesi = nullptr;
    AudioSource* uyariSesi = nullptr;
    AudioSource* rekorSesi = nullptr;
    AudioSource* meteorSesi = nullptr;  // the crash of a meteor hit

    const Template* coinPatlamasi = nullptr;  // placed where a coin was picked up
    Animator* sarsinti = nullptr;             // the camera's game-over shake, "OyunBitti"
    Animator* flas = nullptr;                 // the game-over flash, "OyunBitti"
    SceneObject* dusenKarakter = nullptr;     // the climber's tumbling fall at the game over
    SceneObject* karakterParlama = nullptr;   // the light behind the climber, hidden with it
    SceneObject* carpma = nullptr;            // the burst where a meteor struck, "Carpma"
    SceneObject* erkenIsareti = nullptr;      // the "too early" cue, "Erken"
    Animator* sagButon = nullptr;             // the direction buttons' shake, "Bos"
    Animator* solButon = nullptr;
    TextLabel* coinText = nullptr;  // the run's coins beside the score

    // A quick series: the next coin within this many seconds sounds a step higher.
    static constexpr float kSeriAraligi = 0.6f;

    // Vibration lengths, milliseconds.
    static constexpr int kInisTitresimi = 25;
    static constexpr int kCoinGrubuTitresimi = 40;
    static constexpr int kUyariTitresimi = 90;
    static constexpr int kOyunSonuTitresimi = 180;
    // The "too early" cue stands this far (world units) over the climber's head, and never within
    // this far (reference pixels) of the screen's top, where the score is.
    static constexpr float kErkenYukari = 0.32f;
    static constexpr float kUstBant = 140.0f;
    // Coins of one group stand in a column this far apart at most (the coin trail's spacing).
    static constexpr float kGrupAraligi = 0.6f;

    // Coins picked up in this run (also with the earlier controller, which keeps no count).
    std::int32_t toplananCoin = 0;

    void created() override;
    void physicsStep() override;
    void perFrame() override;

    // From the climber's contact: a coin was picked up at this place.
    void coinToplandi(Vec2 yer);
    // A direction press (+1 right, -1 left), from a button or a key.
    void yonBasildi(int yon);
    // From the climber's contact: a meteor touched it here (the run ends at the manager's next step).
    void meteorCarpti(Vec2 yer);
    // Whether the last direction press that made a jump came too early (mid-ladder, toward the
    // other column) and no ladder across has been caught since: a fall now is that press's doing.
    bool erkenBasildi() const { return erkenBasildi_; }

private:
    void cal(AudioSource* ses);
    void erkenIsaretiniYerlestir();
    void titret(const char* ne, int milisaniye);
    // Coins of the same group still in the scene above or below `yer` (the one picked up excluded).
    int grubunKalani(Vec2 yer) const;
    float grupX_ = 1e9f;
    int grupBoyu_ = 0;
    int grupToplanan_ = 0;
    int sonSutun_ = 0;
    std::int32_t sonZiplama_ = 0;
    int seri_ = 0;
    float sonCoinZamani_ = -100.0f;
    float zaman_ = 0.0f;  // unscaled seconds since the scene began
    bool uyariGorunuyordu_ = false;
    bool oyunBittiGoruldu_ = false;
    bool bosTemizle_ = false;
    bool meteorCarpti_ = false;
    bool rekorCalindi_ = false;
    bool erkenBasildi_ = false;
    Vec2 erkenEkrani_{};  // the screen the "too early" cue was placed on
    Vec2 carpmaYeri_{};
};

}  // namespace roket

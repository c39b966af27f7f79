#pragma once
// The meteor warning's countdown: a ring in the meteor's column at the climber's height (or at the
// edge of the view nearest it, clear of the score and the direction buttons) that says when a tap
// lives (AtlamaAni): red, closing on its centre as the moment a tap lives nears; green with an
// arrow while a tap lives; grey, closing on the moment the rock crosses the climber's height,
// while there is nothing to say (the next end is far off, or no moment at it lives). The centre's
// pulse quickens as the ring closes. It starts when the warning marker appears and goes when the
// meteor has crossed the climber's height, at a game over, or when the meteor is gone.
//
// The time left is worked out each frame from the meteor's body as it really moves: its height
// and velocity against the climber's, and the acceleration its velocity showed over the last
// physics step (gravity, damping, whatever its settings are), so it stays true when they change.
//
// It also sets how the warning marker looks (never when it shows, which the meteor's own rule
// decides): bright while its rock is still above the view; faded once the rock is in view, so the
// rock, drawn over it, reads at once; grey and faint once the rock has gone by, for the rest of
// the time the warning stays up.
//
// It only looks: it never moves a meteor or changes a rule.
#include <cstdint>
#include <string>

#include "gameflow/AtlamaAni.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class SpriteRenderer;

class MeteorGeriSayim : public Script {
public:
    const char* className() const override { return "MeteorGeriSayim"; }

    SceneObject* Karakter = nullptr;
    SceneObject* MeteorUyari = nullptr;      // the warning marker: its showing starts a countdown
    SceneObject* Kamera = nullptr;           // the view the marker stays inside
    SceneObject* CanvasKaybettin = nullptr;  // the game-over screen: nothing shows once it is up
    SceneObject* halka = nullptr;            // the closing ring, a child of this object
    SceneObject* merkez = nullptr;           // the pulsing centre, a child of this object
    SpriteRenderer* uyariResmi = nullptr;    // the warning marker's picture, whose look changes
    AtlamaAni* atlamaAni = nullptr;          // when a tap lives
    // The pictures of the ring and its centre: waiting (and nothing to say, greyed) and going.
    std::string halkaBekle = "warning_ring", halkaAtla = "warning_ring_go";
    std::string merkezBekle = "warning_core", merkezAtla = "warning_core_go";
    float ustBosluk = 1.05f;      // world units kept clear under the top of the view (score, hint, warning)
    float altBosluk = 0.85f;      // and over its bottom (the direction buttons)
    float kapanmaSuresi = 3.0f;   // seconds before the crossing at which the ring starts to close
    float halkaBaslangic = 2.6f;  // the ring's scale while the crossing is further away

    void physicsStep() override;
    void perFrame() override;

    // Whether a meteor is being counted down (from its warning to its crossing).
    bool sayiyor() const { return durum_ == Durum::Sayiyor; }
    // Seconds left until the counted meteor crosses the climber's height (a large number when,
    // at the present rates, it never does).
    float kalan() const { return kalan_; }
    static const Color kGri;

    // How the warning marker looks now.
    enum class UyariGorunumu { Parlak, Soluk, Gecti };
    UyariGorunumu uyariGorunumu() const { return gorunum_; }
    static const Color& renkOf(UyariGorunumu g);

    // Meteors that went past the climber's height without ending the run, this scene.
    std::int32_t gecenMeteor() const { return gecen_; }

    // The time until a height d above (d > 0) is closed at relative velocity w and acceleration a:
    // the first t > 0 with d + w t + a t^2 / 2 = 0, or `kHicbir` when there is none.
    static float carpismaZamani(float d, float w, float a);
    static constexpr float kHicbir = 1e6f;
    // How far under the climber's height a meteor must be to count as gone by.
    static constexpr float kGecmePayi = 0.25f;

private:
    enum class Durum { Bos, Sayiyor, Geciyor };
    void gizle();
    void adim();
    void ciz(const SceneObject& m, float yC, bool gecerken);
    void uyariyiBoya(bool uyari, const SceneObject* m);
    float meteorYuksekligi(const SceneObject& m) const;
    Durum durum_ = Durum::Bos;
    ObjectHandle meteor_;
    bool uyariVardi_ = false;
    bool hizVar_ = false;
    float oncekiHiz_ = 0.0f;
    float ivme_ = 0.0f;
    float kalan_ = kHicbir;
    float faz_ = 0.0f;
    std::int32_t gecen_ = 0;
    bool sayildi_ = false;  // the warning up now has had its rock counted down
    UyariGorunumu gorunum_ = UyariGorunumu::Parlak;
};

}  // namespace roket

#pragma once
// Watches a run for the player's progress: the best height and the last run's drawn as lines in
// the world (a caption beside each), the record effect the moment the climber passes the best,
// height badges as they are reached, meteors dodged, coin groups taken or missed, and at the game
// over the run's statistics, its feats and the story the game-over screen tells: what ended the
// run, the badges it earned and how far it was from the best.
//
// It never changes the run, the score or the coins.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/Ilerleme.h"
#include "platform/core/Script.h"

namespace roket {

class Animator;
class AudioSource;
class OyunEfektleri;
class RozetAfisi;
class SceneObject;
class TextLabel;
class UiElement;

class IlerlemeTakibi : public Script {
public:
    const char* className() const override { return "IlerlemeTakibi"; }

    SceneObject* Karakter = nullptr;
    SceneObject* CanvasKaybettin = nullptr;
    SceneObject* enYuksekCizgi = nullptr;  // world lines, at the heights
    SceneObject* sonOyunCizgi = nullptr;
    UiElement* enYuksekYazi = nullptr;  // their captions, kept beside the lines on screen
    UiElement* sonOyunYazi = nullptr;
    Animator* rekorEfekti = nullptr;  // "Rekor" rises as the best is passed
    AudioSource* rekorSesi = nullptr;
    RozetAfisi* afis = nullptr;
    std::string rekorMetni;  // the banner as the best is passed

    // The game-over story.
    TextLabel* sebepYazi = nullptr;
    TextLabel* rozetYazi = nullptr;
    TextLabel* farkYazi = nullptr;
    std::string dustunMetni, meteorMetni;                 // what ended the run
    std::string erkenMetni;                               // a fall after a press that came too early
    const OyunEfektleri* efektler = nullptr;              // which knows of that press
    std::string rozetOnEk, rozetYokMetni;                 // "Rozet: ", "No badge this run"
    std::string dahaMetni;                                // "and {n} more", the badges not named
    std::string kalanMetni, gecilenMetni, ilkRekorMetni;  // "{d} m short", "{d} m past", first best
    std::string beraberMetni;                             // short by less than the figures show
    std::array<std::string, ilerleme::kRozetSayisi> rozetAdlari;

    // Screen band, as fractions of the height, outside of which the captions hide (the score
    // above, the direction buttons and the banner over them below).
    float yaziAlt = 0.27f;
    float yaziUst = 0.8f;

    void created() override;
    void beforeFirstFrame() override;
    void perFrame() override;

    // From the climber's contacts, before its controller acts on them.
    void coinAlindi(const SceneObject& coin);
    void meteorCarpti() { meteorCarpti_ = true; }
    // The program ends during the run (the window closed): the run is counted now, at its height,
    // as a game over would have counted it; once counted it is not counted again.
    void programKapaniyor();

    // What the run has done so far, for tests and the dump.
    std::int32_t kacilanMeteor() const { return kacilanMeteor_; }
    std::int32_t gecilenGrup() const { return gecilenGrup_; }
    std::int32_t kacanGrup() const { return kacanGrup_; }
    const std::vector<ilerleme::Rozet>& kosununRozetleri() const { return kosununRozetleri_; }
    bool rekorGecildi() const { return rekorGecildi_; }
    float oncekiRekor() const { return oncekiRekor_; }

private:
    struct Grup {
        float ust = 0.0f;  // the top coin's height
        std::int32_t alinan = 0;
        bool gecildi = false;
    };
    void kazan(ilerleme::Rozet r);
    void cizgiyiYerlestir(SceneObject* cizgi, UiElement* yazi, float skor, bool goster);
    void coinleriIzle();
    void meteoruIzle();
    void oyunBitti();
    std::string rozetListesi() const;

    float baslangicY_ = 0.0f;
    float oncekiRekor_ = 0.0f;
    float sonOyun_ = 0.0f;
    float enYuksek_ = 0.0f;  // the highest this run has been
    bool rekorGecildi_ = false;
    bool meteorCarpti_ = false;
    bool bitti_ = false;
    std::int32_t kacilanMeteor_ = 0;
    std::vector<Grup> gruplar_;
    std::vector<float> gruplarX_;
    std::size_t yeniGrupBasi_ = 0;  // groups from this frame's coins start here
    std::unordered_set<std::uint64_t> gecenMeteorlar_;
    std::unordered_map<std::uint64_t, std::size_t> coinGrubu_;  // coin id to its group
    std::int32_t gecilenGrup_ = 0;
    std::int32_t kacanGrup_ = 0;
    std::vector<ilerleme::Rozet> kosununRozetleri_;
};

}  // namespace roket

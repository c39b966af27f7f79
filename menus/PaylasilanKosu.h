#pragma once
// A run shared as a link, opened on the menu: a panel offers to race it (its climber as a ghost
// beside the player's own run) or to watch it, or says plainly why the link cannot be opened.
//
// The application reads the link and sets `durum` (and `skor`); the panel shows while `durum` is
// not 0. A press on race or watch sets `secim`, which the application takes and acts on; closing
// the panel sets `durum` back to 0. Nothing here touches the store.
#include <cstdint>
#include <string>

#include "platform/core/ClassWide.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class TextLabel;

class PaylasilanKosu : public Script {
public:
    const char* className() const override { return "PaylasilanKosu"; }

    // What the last link opened was: kYok none (or the panel closed), kTeklif a run to race or
    // watch, else why it was refused.
    static constexpr std::int32_t kYok = 0, kTeklif = 1, kYabanci = 2, kBozuk = 3, kSurum = 4;
    static std::int32_t durum;
    static float skor;  // the shared run's height
    // 1 while a shared run can be raced (the ghost is there to draw it).
    static std::int32_t yarisVar;
    // The player's answer, for the application: 0 none yet, kYaris or kIzle.
    static constexpr std::int32_t kYaris = 1, kIzle = 2;
    static std::int32_t secim;
    static const ClassWideList& classWide();

    SceneObject* panel = nullptr;
    TextLabel* baslik = nullptr;  // the heading: the offer, or that the link cannot be opened
    TextLabel* satir = nullptr;   // the run's height, or the reason
    SceneObject* yarisButonu = nullptr;
    SceneObject* izleButonu = nullptr;
    // Texts, "{m}" standing for the height.
    std::string teklifBasligi, teklifSatiri, retBasligi, yabanciSatiri, bozukSatiri, surumSatiri;

    void perFrame() override;
    const OperationTable* operations() const override;
    void Yaris();
    void Izle();
    void Kapat();
};

}  // namespace roket

#pragma once
// When a tap lives: at the ladder's end the climber is coming to (or on), the game foresees each
// moment a tap could make the jump across and whether that jump lands on the next ladder clear of
// every meteor (climber/CrossingForecast, the same steps the built-in player plans with) and, with
// meteors about, leaves a moment at the next end that lives too (with a grown rock about, a span
// of them a person can hit, where some moment here allows it). What it finds, the screen says: the meteor
// countdown's ring closes on the first such moment and turns green while a tap lives, and the first-run guide
// shows its arrow only then.
//
// Three answers: go (a tap now lives), wait (a tap now would not, a later one at this end will:
// how long until then), or nothing to say (no moment at this end lives, or none is near). Nothing
// on screen says go where a tap kills, or wait where waiting kills.
//
// It is worked out when asked, once a frame, from the scene as the frame's physics left it; a tap
// seen in a later frame reaches the next physics step, the first step the forecast plays.
//
// It only looks: it never presses or changes a rule of the run.
#include <map>

#include "platform/core/Script.h"

namespace roket {

class AtlamaAni : public Script {
public:
    const char* className() const override { return "AtlamaAni"; }

    enum class Tur { Yok, Bekle, Atla };
    struct Durum {
        Tur tur = Tur::Yok;
        float kalan = 0.0f;   // wait: seconds until a tap lives
        float aralik = 0.0f;  // go or wait: seconds the span of living taps lasts from its start
        int yon = 0;          // the way the jump goes: +1 right, -1 left
    };

    // The answer for this frame. `beklemeyiDe`: work out a wait and its time too (the ring asks);
    // without it only whether a tap now lives is worked out, which is cheap.
    const Durum& durum(bool beklemeyiDe = true);

    // How near a meteor may pass the climber's trigger and still count as clear (world units).
    static constexpr float kPay = 0.03f;
    // How far ahead a coming end is looked for (physics steps), and the longest span of living taps
    // worked out at one end.
    static constexpr int kOnGorus = 200;
    static constexpr int kEnUzunAralik = 45;

private:
    Durum durum_;
    long long hesaplanan_ = -1;  // the frame it was worked out for
    bool bekleyerek_ = false;    // and whether the wait was worked out too
    // Press moments already worked out, by physics step, while the same meteors are about and no
    // press has come.
    std::map<long long, int> bilinen_;
    int imza_ = -1;
};

}  // namespace roket

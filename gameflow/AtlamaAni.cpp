#include "AtlamaAni.h"

#include <algorithm>
#include <vector>

#include "climber/CourseGrid.h"
#include "climber/CrossingForecast.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace roket {

namespace {

using Forecast = climber::CrossingForecast;

// A tap reaches the jump at the ladder's end, or in the drop just after it while a jump is allowed.
bool hazir(const Forecast::Climber& c) { return c.atEnd || (!c.onLadder && c.jumpCount == 1); }

// Steps from a landing to the next end's first moment, at the most, and how finely the next
// end's moments are tried.
constexpr int kSonrakiSonaKadar = 320;
constexpr int kSonrakiAdim = 3;
// The span of living taps (physics steps) at the next end that a person's timing can hit.
constexpr int kGenisAralik = 15;

}  // namespace

const AtlamaAni::Durum& AtlamaAni::durum(bool beklemeyiDe) {
    const long long frame = engine().clock().frameCount();
    if (hesaplanan_ == frame && (bekleyerek_ || !beklemeyiDe)) return durum_;
    hesaplanan_ = frame;
    bekleyerek_ = beklemeyiDe;
    durum_ = Durum{};

    Forecast forecast;
    if (!forecast.read(engine().scene())) return durum_;
    const Forecast::World& w = forecast.world();
    const Forecast::Climber now = forecast.now();
    if (now.jumpCount != 1) return durum_;  // in the air after a jump, or before the first ladder
    const int dir = forecast.direction();
    durum_.yon = dir;

    // What was worked out in earlier frames stays true while nothing but time has passed: the
    // same meteors, no press since. Moments are kept by their physics step.
    const long long adim = engine().physicsSteps();
    const int imza =
        static_cast<int>(w.meteors.size()) * 16 + now.request * 2 + (now.ziplayabilmeDurumu ? 1 : 0);
    if (imza != imza_) {
        bilinen_.clear();
        imza_ = imza;
    }

    // The climber's way with no tap, until the end's moments are over.
    std::vector<Forecast::Climber> yol{now};
    int ilk = -1;
    {
        Forecast::Climber c = now;
        const int sinir = beklemeyiDe ? kOnGorus : 0;
        for (int i = 0; i < sinir + kEnUzunAralik; ++i) {
            if (ilk < 0 && hazir(c)) ilk = i;
            if (ilk < 0 && i >= sinir) break;
            if (ilk >= 0 && (!hazir(c) || i - ilk >= kEnUzunAralik)) break;
            Forecast::step(w, c, 0);
            yol.push_back(c);
            if (c.y < w.lowest) break;
        }
    }
    if (ilk < 0) return durum_;
    int son = ilk;  // the last moment of the end a tap could use
    while (son + 1 < static_cast<int>(yol.size()) && son + 1 - ilk < kEnUzunAralik) {
        const auto sonraki = static_cast<std::size_t>(son) + 1;
        if (!hazir(yol[sonraki])) break;
        ++son;
    }
    const bool meteorVar = !w.meteors.empty();
    forecast.foreseeMeteors(son + kSonrakiSonaKadar + kEnUzunAralik + Forecast::kJumpHorizon + 4);

    // What a tap at step d comes to: 0 it does not land clear of every meteor; 1 it does; 2 it
    // does and, with meteors about, leaves a moment at the next end that lands clear too; 3 the
    // next end leaves a span of such moments of kGenisAralik steps (or there is none to meet).
    auto seviye = [&](int d) {
        const auto key = adim + d;
        if (const auto it = bilinen_.find(key); it != bilinen_.end()) return it->second;
        float least = 1e9f;
        for (int i = 1; i <= d; ++i)
            least = std::min(least, forecast.meteorClearance(yol[static_cast<std::size_t>(i)], i));
        int level = 0;
        if (least >= kPay) {
            const Forecast::Outcome o = forecast.simulate(yol[static_cast<std::size_t>(d)], d, {d}, dir);
            if (o.lands && o.clearance >= kPay) level = meteorVar ? 1 : 3;
        }
        if (level == 1) {
            // Across, and on up to the next end.
            Forecast::Climber c = yol[static_cast<std::size_t>(d)];
            const bool left = c.x < w.tuning.middle;
            int i = d, landed = -1;
            bool ok = true;
            for (; i < d + Forecast::kJumpHorizon + kSonrakiSonaKadar; ++i) {
                Forecast::step(w, c, i == d ? dir : 0);
                least = std::min(least, forecast.meteorClearance(c, i + 1));
                if (least < kPay || c.y < w.lowest) {
                    ok = false;
                    break;
                }
                const bool across = left ? c.x > w.tuning.middle : c.x < w.tuning.middle;
                if (landed < 0 && c.onLadder && across) landed = i;
                if (landed >= 0 && i - landed >= Forecast::kSettleSteps && hazir(c)) break;
            }
            if (ok && landed >= 0 && hazir(c)) {
                const int at = i + 1;
                const int back = c.x < w.tuning.middle ? 1 : -1;
                std::vector<Forecast::Climber> next{c};
                for (int e = 0; e < kEnUzunAralik && hazir(next.back()); ++e) {
                    Forecast::Climber n = next.back();
                    Forecast::step(w, n, 0);
                    next.push_back(n);
                }
                // Two moments in a row that land clear, so that the foreseen way to that end may
                // be out by a step or two; a run of them as long as a person's timing needs makes
                // it an end worth being sent to.
                float onTheWay = 1e9f;
                int run = 0;
                for (int e = 0; e + 1 < static_cast<int>(next.size()) && level < 3; e += kSonrakiAdim) {
                    for (int j = std::max(1, e - kSonrakiAdim + 1); j <= e; ++j)
                        onTheWay = std::min(
                            onTheWay, forecast.meteorClearance(next[static_cast<std::size_t>(j)], at + j));
                    if (onTheWay < kPay) break;
                    const Forecast::Outcome o =
                        forecast.simulate(next[static_cast<std::size_t>(e)], at + e, {at + e}, back);
                    run = o.lands && o.clearance >= kPay ? run + 1 : 0;
                    if (run >= 2) level = std::max(level, 2);
                    if (run * kSonrakiAdim >= kGenisAralik) level = 3;
                }
            } else if (ok) {
                level = 3;  // no next end within reach: the landing is what counts
            }
        }
        bilinen_[key] = level;
        return level;
    };
    // A moment counts when the tap leaves the next end a way through there and one step later
    // too, so a tap that reaches the game a step late is not the one that kills. A tap that lands
    // clear only to meet an end where nothing lives is not pointed at: the screen then says nothing.
    // The end's last moment never counts on its own: a frame later it would need the step after it.
    // With a grown rock about, where some moment here sends the climber to an end with a span a
    // person can hit, only such moments count: a tap that lands clear on an end with a sliver of a
    // window is not pointed at. (The first minute's rocks leave wide ends; its cue and the guide's
    // lessons stay as they were.)
    const bool buyumus = std::any_of(w.meteors.begin(), w.meteors.end(), [](const Forecast::Falling& m) {
        return m.radius > climber::kMeteorRadius * 1.001f;
    });
    int gereken = 2;
    for (int d = ilk; buyumus && d < son && gereken < 3; ++d)
        if (seviye(d) >= 3 && seviye(d + 1) >= 3) gereken = 3;
    auto guvenli = [&](int d) { return d < son && seviye(d) >= gereken && seviye(d + 1) >= gereken; };
    auto araligi = [&](int from) {
        int n = 0;
        while (from + n < son && guvenli(from + n)) ++n;
        return static_cast<float>(n) * Clock::kPhysicsStep;
    };
    if (ilk == 0 && guvenli(0)) {
        durum_.tur = Tur::Atla;
        durum_.aralik = beklemeyiDe ? araligi(0) : Clock::kPhysicsStep;
        return durum_;
    }
    if (!beklemeyiDe) return durum_;
    for (int d = std::max(ilk, 1); d < son; ++d) {
        if (!guvenli(d)) continue;
        durum_.tur = Tur::Bekle;
        durum_.kalan = static_cast<float>(d) * Clock::kPhysicsStep;
        durum_.aralik = araligi(d);
        return durum_;
    }
    return durum_;
}

}  // namespace roket

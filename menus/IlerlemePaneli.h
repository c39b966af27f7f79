#pragma once
// The menu's progress panel: the statistics of every run, today's daily best and the badges,
// earned ones lit. It also
// awards the badge for owning every character, which only the shop can complete.
#include <array>
#include <string_view>

#include "common/Ilerleme.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class TextLabel;
class UiImage;

class IlerlemePaneli : public Script {
public:
    const char* className() const override { return "IlerlemePaneli"; }

    SceneObject* panel = nullptr;       // the canvas, hidden until opened
    SceneObject* geriButonu = nullptr;  // its way back, which the back key stands for
    TextLabel* oyunDegeri = nullptr;
    TextLabel* yukseklikDegeri = nullptr;
    TextLabel* coinDegeri = nullptr;
    TextLabel* meteorDegeri = nullptr;
    TextLabel* enIyiDegeri = nullptr;
    TextLabel* ortalamaDegeri = nullptr;
    TextLabel* gunlukDegeri = nullptr;                        // today's daily best
    static constexpr int kSatirSayisi = 7;                    // the statistics' rows, the day's best the last
    std::array<UiImage*, ilerleme::kRozetSayisi> rozetler{};  // each badge's chip
    std::array<TextLabel*, ilerleme::kRozetSayisi> rozetYazilari{};
    Color kazanilanZemin{1.0f, 1.0f, 1.0f, 1.0f}, kazanilanYazi{0.0f, 0.0f, 0.0f, 1.0f};
    Color bekleyenZemin{0.0f, 0.0f, 0.0f, 1.0f}, bekleyenYazi{1.0f, 1.0f, 1.0f, 1.0f};

    void perFrame() override;
    const OperationTable* operations() const override;

    void IlerlemeyeGit();
    void IlerlemedenDon();
};

}  // namespace roket

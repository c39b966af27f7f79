#pragma once
// A short banner for each badge as it is earned, whoever earned it (the run, the shop), and for
// other news of the moment (a new best). Banners wait their turn; none shows while one of the
// screens that cover the scene is up, so it never stands over that screen's buttons.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "common/Ilerleme.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class TextLabel;

class RozetAfisi : public Script {
public:
    const char* className() const override { return "RozetAfisi"; }

    SceneObject* afis = nullptr;  // the banner, hidden between banners
    TextLabel* yazi = nullptr;
    std::string onEk;  // before a badge's name ("ROZET: ")
    std::array<std::string, ilerleme::kRozetSayisi> adlar;
    std::vector<SceneObject*> ortuler;  // while one is up, banners wait

    static constexpr float kSure = 2.2f;  // seconds a banner stays

    void perFrame() override;
    // Shows this text when its turn comes.
    void goster(const std::string& metin);
    // Banners shown so far in this scene, for tests.
    int gosterilen() const { return gosterilen_; }

private:
    std::array<bool, ilerleme::kRozetSayisi> vardi_{};
    bool ilkKare_ = true;
    std::deque<std::string> sira_;
    float kalan_ = 0.0f;
    int gosterilen_ = 0;
};

}  // namespace roket

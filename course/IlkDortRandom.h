#pragma once
// The opening rockets of the earlier controller's course: the two lowest rows of its grid, drawn
// at random from the five templates, placed in the first frame.
#include <cstdint>

#include "climber/CourseGrid.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;
struct Template;

class IlkDortRandom : public Script {
public:
    const char* className() const override { return "IlkDortRandom"; }

    const Template* R1 = nullptr;
    const Template* R2 = nullptr;
    const Template* R3 = nullptr;
    const Template* R4 = nullptr;
    const Template* R5 = nullptr;
    SceneObject* Karakter = nullptr;
    std::int32_t RandomDeger = 0;
    std::int32_t RandomDegerb = 0;
    std::int32_t RandomDegerc = 0;
    std::int32_t RandomDegerd = 0;
    std::int32_t a = 0;

    static constexpr float kLeftX = climber::kLeftColumnX;
    static constexpr float kRightX = climber::kRightColumnX;
    static constexpr float kRightScale = climber::kRocketScale;

    // Placement waits for the first frame, not its time: it happens at time scale 0 as well.
    void perFrame() override;

private:
    void place(std::int32_t number, float x, float y, bool mirrored);
};

}  // namespace roket

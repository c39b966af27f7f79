#pragma once
// The earlier climber controller: runs, jumps and climbs like the current one, but lays its own
// course two rows of the rocket grid at a time ahead of the climber, above the four opening rockets.
#include <cstdint>
#include <string_view>

#include "climber/ClimberBody.h"
#include "climber/ClimberRules.h"
#include "climber/CourseGrid.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ObjectHandle.h"

namespace roket {

class SceneObject;
struct Template;

// The climber's body, its rays, tuning, climb and contacts are ClimberBody's; its middle line is
// its own, at 0.2.
class OyununFizigi : public climber::ClimberBody {
public:
    OyununFizigi() : ClimberBody(0.2f) {}
    const char* className() const override { return "OyununFizigi"; }

    SceneObject* olusturmaNoktasi = nullptr;
    float uzaklikx = 0.85f;
    static float uzaklikY;
    float sagdakiXNoktasi = climber::kRightColumnX;
    float soldakiXNoktasi = climber::kLeftColumnX;
    static float soldakiYNoktasi;
    float sagdakiYNoktasi = soldakiYNoktasi + 0.5f * uzaklikY;
    float olusturmaNoktasiY = soldakiYNoktasi + uzaklikY * 3.0f * 0.25f;
    std::int32_t c = 0;
    std::int32_t d = 0;
    static std::int32_t e;
    float olusturmaSayaci = 2.6666667f;
    std::int32_t roketIlkSayac = 2;
    std::int32_t roketIkinciSayac = 3;
    // The left-hand rocket of the lower row of the last placement.
    static ObjectHandle clone;

    static constexpr float kClimberScale = climber::kClimberScale;
    static constexpr float kRightRocketScale = climber::kRocketScale;

    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void beforeFirstFrame() override;

protected:
    // Two more rows once the climber passes the placing point; the space bar takes away the last
    // placement's lower left rocket.
    void layCourse() override;

private:
    void placeRockets();
    SceneObject* place(int number, float x, float y, bool mirrored);
};

}  // namespace roket

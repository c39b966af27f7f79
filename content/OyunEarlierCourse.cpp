// The earlier course of the game scene ("--course earlier"): the earlier climber controller,
// which lays its rockets two rows at a time above a spawn point, and the four opening rockets of
// the two lowest rows. Everything else of the course (rocket templates, the climber's body and
// animators, coins, meteors) is shared with the current course.
#include "climber/OyununFizigi.h"
#include "content/ClimberControls.h"
#include "content/CourseValues.h"
#include "content/Interface.h"
#include "content/OyunValues.h"
#include "content/SceneParts.h"
#include "course/IlkDortRandom.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"

namespace roket {

namespace {

// The first placement (rows 2 and 3) comes as the climber passes the base of the spawn point's
// heights, a little above the first right-hand rocket; from then on each placement is made two
// rows before the climber needs it.
constexpr float kSpawnPointStartY = 17.421f;

}  // namespace

void buildOyunEarlierCourse(Scene& scene, OyunParts& parts) {
    using namespace oyun;
    SceneObject& climber = *parts.climber;

    SceneObject& spawnPoint = scene.create("olusturmaNoktasi");
    spawnPoint.setPosition({0.0f, kSpawnPointStartY, 0.0f});

    // The same hands on the same climber as the current controller: speeds, jump and rays.
    auto& controller = climber.add<OyununFizigi>();
    wireClimberController(controller, scene, parts);
    controller.olusturmaNoktasi = &spawnPoint;

    SceneObject& opening = scene.create("IlkDortRandom");
    auto& first = opening.add<IlkDortRandom>();
    first.R1 = controller.R1;
    first.R2 = controller.R2;
    first.R3 = controller.R3;
    first.R4 = controller.R4;
    first.R5 = controller.R5;
    first.Karakter = &climber;
}

}  // namespace roket

/*
 * Once a frame this asks the path for the ghost's place at the current moment, moves the picture
 * there and compares the climber's height with it to catch a pass. The path comes through `yaris`;
 * without one, or where it has no position, the picture is hidden and the sighting forgotten.
 */
#include "gameflow/Hayalet.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Audio.h"
#include "platform/store/Store.h"

namespace roket {

void Hayalet::yaris(Yol yol, int karakter) {
    yol_ = std::move(yol);
    if (karakter < 1 || karakter > 15) karakter = 1;
    if (resim)
        if (auto* r = resim->get<SpriteRenderer>()) r->image = "characters/K" + std::to_string(karakter);
}

bool Hayalet::acik(const Store& store) { return store.getInt(keys::kHayaletDurum) != 1; }

void Hayalet::afterFrame() {
    Engine& e = engine();
    std::optional<Vec2> at;
    if (yol_ && acik(e.store())) {
        // Where the drawing puts the climber: between its last two physics states.
        const long long steps = e.physicsSteps() - e.sceneStartStep();
        // With 10 steps done and a fraction of 0.25 this asks for 9.25.
        at = yol_(static_cast<double>(steps - 1) + e.stepFraction());
        if (!at && steps == 0) at = yol_(0.0);
    }
    if (!resim) return;
    resim->setActive(at.has_value());
    if (!at) {
        gorulmus_ = false;
        return;
    }
    resim->setPosition({at->x, at->y, resim->position().z});
    if (!Karakter) return;
    const float height = Karakter->position().y;
    if (!gorulmus_) {
        // The first sighting only records who leads, so a climber already ahead sets off no sound.
        onde_ = height > at->y;
        gorulmus_ = true;
        return;
    }
    // The margin on both sides stops flicker: with the ghost at 2.00 a pass counts above 2.05 and
    // re-arms below 1.95.
    if (!onde_ && height > at->y + gecmePayi) {
        onde_ = true;
        if (gecmeSesi && e.store().getInt(keys::kSesDurum) != 1) gecmeSesi->playOnce();
    } else if (onde_ && height < at->y - gecmePayi) {
        onde_ = false;
    }
}

}  // namespace roket

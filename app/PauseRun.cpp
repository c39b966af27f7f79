/*
 * Looks up the game's own components on the objects of the "Oyun" scene and calls them from
 * outside the game. With no scene loaded, or another one, both functions return without touching
 * anything.
 */
#include "PauseRun.h"

#include <vector>

#include "gameflow/IlerlemeTakibi.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void pauseRunIfPlaying(Engine& engine) {
    if (!engine.hasScene() || engine.scene().name() != "Oyun" || engine.timeScale() != 1.0f) return;
    // A copy: pausing shows and hides objects, which must not disturb the walk.
    const std::vector<SceneObject*> objects = engine.scene().objects();
    for (SceneObject* o : objects) {
        // An object waiting to be destroyed is still in the list, so it has to be passed over.
        if (o->destroyPending()) continue;
        if (auto* manager = o->get<OyunYoneticisi>()) manager->OyunDurdurma();
    }
}

void countRunUnderWay(Engine& engine) {
    if (!engine.hasScene() || engine.scene().name() != "Oyun") return;
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending()) continue;
        if (auto* tracker = o->get<IlerlemeTakibi>()) tracker->programKapaniyor();
    }
}

}  // namespace roket

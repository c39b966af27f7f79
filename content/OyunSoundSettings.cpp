// The sound switches' script; the pause and game-over screens bind their music and sound toggles
// to it (content/OyunPauseScreen.cpp, content/OyunGameOverScreen.cpp).
#include "content/SceneParts.h"
#include "menus/SesAyarlariOyun.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void buildOyunSoundSettings(Scene& scene, OyunParts& parts) {
    // On an object of its own that is always up: the toggles follow the stored switches also
    // while both screens are hidden, and while the game is frozen under them.
    auto& settings = scene.create("SesAyarlariOyun").add<SesAyarlariOyun>();
    parts.soundSettings = &settings;
}

}  // namespace roket

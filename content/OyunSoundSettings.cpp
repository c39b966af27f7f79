// The sound switches' script, and the game-over screen's music and sound toggles (the pause
// screen's are built with it, content/OyunPauseScreen.cpp).
#include "content/Build.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "menus/SesAyarlariOyun.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void buildOyunSoundSettings(Scene& scene, OyunParts& parts) {
    // On an object of its own that is always up: the toggles follow the stored switches also
    // while both screens are hidden, and while the game is frozen under them.
    auto& settings = scene.create("SesAyarlariOyun").add<SesAyarlariOyun>();
    parts.soundSettings = &settings;

    // Side by side under the screens' buttons, a finger tall.
    const Vec2 size{162.0f, 56.0f};
    Toggle& overMusic = makeToggle(scene, parts.overScreen, "OyunBittiMuzik", text(Text::Music), {0.5f, 0.5f},
                                   {-84.0f, -252.0f}, size);
    Toggle& overSound = makeToggle(scene, parts.overScreen, "OyunBittiSes", text(Text::Sound), {0.5f, 0.5f},
                                   {84.0f, -252.0f}, size);

    parts.overRows.push_back(&overMusic);
    parts.overRows.push_back(&overSound);

    settings.OyunBittiMuzik = &overMusic;
    settings.OyunBittiSes = &overSound;
    bind(overMusic, settings, "MuzikDurumunuGuncelleBitti");
    bind(overSound, settings, "SesDurumunuGuncelleBitti");
}

}  // namespace roket

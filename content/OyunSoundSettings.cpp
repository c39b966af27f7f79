// Music and sound toggles of the pause and game-over screens.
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

    // Side by side under the screens' buttons, a finger tall.
    const Vec2 size{162.0f, 56.0f};
    Toggle& pauseMusic = makeToggle(scene, parts.pauseScreen, "OyunDurdurmaMuzik", text(Text::Music),
                                    {0.5f, 0.5f}, {-84.0f, -152.0f}, size);
    Toggle& pauseSound = makeToggle(scene, parts.pauseScreen, "OyunDurdurmaSes", text(Text::Sound),
                                    {0.5f, 0.5f}, {84.0f, -152.0f}, size);
    Toggle& overMusic = makeToggle(scene, parts.overScreen, "OyunBittiMuzik", text(Text::Music), {0.5f, 0.5f},
                                   {-84.0f, -252.0f}, size);
    Toggle& overSound = makeToggle(scene, parts.overScreen, "OyunBittiSes", text(Text::Sound), {0.5f, 0.5f},
                                   {84.0f, -252.0f}, size);

    parts.overRows.push_back(&overMusic);
    parts.overRows.push_back(&overSound);

    settings.OyunDurdurmaMuzik = &pauseMusic;
    settings.OyunBittiMuzik = &overMusic;
    settings.OyunBittiSes = &overSound;
    settings.OyunDurdurmaSes = &pauseSound;
    bind(pauseMusic, settings, "MuzikDurumuGuncelle");
    bind(overMusic, settings, "MuzikDurumunuGuncelleBitti");
    bind(pauseSound, settings, "SesDurumuGuncelle");
    bind(overSound, settings, "SesDurumunuGuncelleBitti");
}

}  // namespace roket

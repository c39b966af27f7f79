// The game-over screen's share button, in the panel's upper right corner, beside the heading. It
// shows only where the device can share (a browser with the Web Share API).
#include "content/Build.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "gameflow/SkorPaylasimi.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void buildOyunShare(Scene& scene, OyunParts& parts) {
    if (!parts.overPanel || !parts.overScore) return;
    Button& button = makeButton(scene, &parts.overPanel->object(), "PaylasButonu", "", "ui/share",
                                {1.0f, 1.0f}, {-58.0f, -68.0f}, {56.0f, 56.0f});
    button.object().setActive(false);
    auto& share = scene.create("SkorPaylasimi").add<SkorPaylasimi>();
    share.paylasButonu = &button.object();
    share.skor = parts.overScore;
    share.sablon = text(Text::ShareMessage);
    bind(button, share, "Paylas");
}

}  // namespace roket

// The game-over screen's share button's script (the button stands in the panel's upper right
// corner, content/OyunGameOverScreen.cpp): it shows only where the device can share (a browser
// with the Web Share API).
#include "content/Interface.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "gameflow/SkorPaylasimi.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void buildOyunShare(Scene& scene, OyunParts& parts) {
    if (!parts.shareButton || !parts.overScore) return;
    auto& share = scene.create("SkorPaylasimi").add<SkorPaylasimi>();
    share.paylasButonu = &parts.shareButton->object();
    share.skor = parts.overScore;
    share.sablon = text(Text::ShareMessage);
    bind(*parts.shareButton, share, "Paylas");
}

}  // namespace roket

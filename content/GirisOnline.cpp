// The menu scene's online parts: the connectivity overlay and the gift of coins for a watched advert.
#include "content/Interface.h"
#include "content/OnlineContent.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "online/GoogleAdsMenuOdullu.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void buildGirisServices(Scene& scene, GirisParts& parts) {
    auto& gift = scene.create("GoogleAdsMenuOdullu").add<GoogleAdsMenuOdullu>();
    // The menus' content places the gift button in the main panel; a menu built without it still
    // gets one, so the gift can always be asked for.
    SceneObject* buttonObject = scene.find("HediyeButonu");
    Button* button = buttonObject ? buttonObject->get<Button>() : nullptr;
    if (!button)
        button = &makeButton(scene, parts.mainPanel, "HediyeButonu", text(Text::Gift), "ui/button",
                             {1.0f, 0.0f}, {-80.0f, 74.0f}, {130.0f, 56.0f});
    bind(*button, gift, "CreateAndLoadRewardedAd");
    // The offline band: in the menu's top-left corner, beside the coin bar and over nothing.
    buildConnectivityOverlay(scene, {{0.0f, 1.0f}, {137.0f, -33.0f}, {266.0f, 50.0f}});
}

}  // namespace roket

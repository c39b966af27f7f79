// The game scene's services: the connectivity overlay and the interstitial between runs.
#include "content/SceneParts.h"
#include "content/ServicesContent.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "services/GoogleAdsOlumArasi.h"

namespace roket {

void buildOyunServices(Scene& scene, OyunParts&) {
    scene.create("GoogleAdsOlumArasi").add<GoogleAdsOlumArasi>();
    buildConnectivityOverlay(scene);
}

}  // namespace roket

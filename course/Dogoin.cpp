/*
 * While the climber is above the marker, a frame places one column of coins and moves the marker
 * up, so the marker alone records how far the coins are laid.
 */
#include "Dogoin.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void Dogoin::perFrame() {
    const float cy = Karakter->position().y;
    float py = coinOlusturmaNoktasi->position().y;
    if (cy <= py) return;
    if (cy - py > kMostCatchUp) {
        py = cy - kMostCatchUp;
        coinOlusturmaNoktasi->setPosition({0.0f, py, 0.0f});
    }
    Random& random = engine().random();
    const float x = random.range(-0.0683f, 0.455f);
    const float j = random.range(0.0f, 1.0f);
    const int n = random.range(3, 6);
    // With `pay` at 5, a marker at 10 starts the column between 15 and 16, then moves to 12.5.
    const float taban = py + pay + j;
    Scene& scene = object().scene();
    for (int i = 0; i < n; ++i)
        scene.instantiate(*Coin, {x, taban + static_cast<float>(i) * coinArasiUzaklik});
    coinOlusturmaNoktasi->setPosition({0.0f, py + 0.5f * pay, 0.0f});
}

}  // namespace roket

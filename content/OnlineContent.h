#pragma once
// What both scenes show of the internet: the connectivity overlay.
#include "platform/core/Math.h"

namespace roket {

class Network;
class Scene;

// Sorting order of the overlay's canvas: above every screen and the scene transitions (the
// house adverts, which stand for another app's screen, go higher still). It takes no press.
constexpr int kConnectivityOverlayOrder = 500;

// Where the offline band stands (reference pixels, as any element): a band 44 or more high gives
// the message a heading and a line, a lower one a single line.
struct OfflineBandPlace {
    Vec2 anchor;
    Vec2 offset;
    Vec2 size;
};

// Builds the overlay "Network" (the band "arkaFade" with its message "onFade" and its logo "logo",
// each with its animator) on a canvas of its own, and the gate that runs it.
Network& buildConnectivityOverlay(Scene& scene, const OfflineBandPlace& place);

}  // namespace roket

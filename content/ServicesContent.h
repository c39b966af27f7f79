#pragma once
// Content shared by both scenes' services: the connectivity overlay.
namespace roket {

class Network;
class Scene;

// Sorting order of the overlay's canvas: above every screen and the scene transitions (the
// house adverts, which stand for another app's screen, go higher still).
constexpr int kConnectivityOverlayOrder = 500;

// Builds the overlay "Network" (back fade, front fade and logo, each with its animator) on a
// canvas of its own, and the gate that runs it.
Network& buildConnectivityOverlay(Scene& scene);

}  // namespace roket

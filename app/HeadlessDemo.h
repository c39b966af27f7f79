#pragma once
// The demo shown where there is no display: the built-in player climbs for a minute of game time
// in a store of its own, so the player's saved values are never touched.
namespace roket {

struct Options;

// Plays the demo from the launch's options; returns the exit code.
int runHeadlessDemo(const Options& base);

}  // namespace roket

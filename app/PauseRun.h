#pragma once
// Pausing the run from outside the game (a window losing the focus, a page sent to the background):
// the game manager's own pause, as the pause button calls it. And the run the program ends in.
namespace roket {

class Engine;

// Pauses a run on the way in the game scene; does nothing in the menus or when already paused.
void pauseRunIfPlaying(Engine& engine);

// The program ends (the window closed) with a run under way in the game scene: it counts among
// the runs played, at the height it had. Nothing in the menus or when the run has been counted.
void countRunUnderWay(Engine& engine);

}  // namespace roket

#pragma once
// Pausing the run from outside the game (a window losing the focus, a page sent to the background):
// the game manager's own pause, as the pause button calls it.
namespace roket {

class Engine;

// Pauses a run on the way in the game scene; does nothing in the menus or when already paused.
void pauseRunIfPlaying(Engine& engine);

}  // namespace roket

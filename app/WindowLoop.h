#pragma once
// The game in a window.

namespace roket {

class Application;

// Runs until the window closes; returns the exit code. Without a display it says so in one line.
int runWindow(Application& app);

}  // namespace roket

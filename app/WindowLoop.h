#pragma once
// The game in a window.
//
// Without a display, a plain `roket` says so in one line and plays the headless demo (the
// built-in player in the game scene, printing the height reached); `--window` fails instead.
//
// Environment, for tests and benchmarks:
//   ROKET_SCREENSHOT_DIR=DIR and ROKET_SCREENSHOTS=FRAME:NAME,...  save the frame drawn at each
//       FRAME (0 is the first) as DIR/NAME.png (names of letters, digits, '-' and '_').
//   ROKET_WINDOW_STATS=FILE  writes timing figures at the end: first_present_unix_ns (wall clock
//       when the first frame was presented), frames, cpu_ms_per_frame, renderer.
#include <string>

namespace roket {

class Application;

// What runWindow answers where no window opens and the demo should play instead: main() then
// ends this application before the demo starts one of its own.
inline constexpr int kPlayHeadlessDemo = -1;

// Runs until the window closes or the run is over; returns the exit code, or kPlayHeadlessDemo.
int runWindow(Application& app);

// The system's preferred language code ("tr", "en_GB"...), empty when it names none.
std::string preferredLanguageCode();

}  // namespace roket

#pragma once
// A short vibration of the device, where it has a motor: SDL's haptics natively (a phone's
// vibrator, a game pad's rumble), the Vibration API in a browser. Elsewhere there is no backend
// and a vibration is only recorded (the dump's `haptics`).
#include <memory>

#include "platform/core/DeviceState.h"  // HapticsBackend

namespace roket {

// The platform's own backend, opened now; null when the device has nothing to vibrate (headless
// runs never ask for one). Close it before SDL quits.
std::unique_ptr<HapticsBackend> openDeviceHaptics();

}  // namespace roket

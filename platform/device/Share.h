#pragma once
// Sharing a line of text with the device's own share sheet: the Web Share API in a browser that has
// it (the page's address goes along), nothing elsewhere.
#include <memory>
#include <string>

#include "platform/core/DeviceState.h"  // ShareTarget

namespace roket {

// The platform's share sheet, or null where there is none (native builds, headless runs).
std::unique_ptr<ShareTarget> openDeviceShare();

}  // namespace roket

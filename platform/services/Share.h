#pragma once
// Sharing a line of text with the device's own share sheet: the Web Share API in a browser that has
// it (the page's address goes along), nothing elsewhere.
#include <memory>
#include <string>

namespace roket {

class ShareTarget {
public:
    virtual ~ShareTarget() = default;
    // Whether a share can be offered now.
    virtual bool available() const = 0;
    virtual void share(const std::string& text) = 0;
};

// The platform's share sheet, or null where there is none (native builds, headless runs).
std::unique_ptr<ShareTarget> openDeviceShare();

}  // namespace roket

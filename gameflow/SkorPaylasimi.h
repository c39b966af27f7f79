#pragma once
// Sharing a run from the game-over screen: "Roket'te 123.45 m tırmandım" with the page's address,
// through the device's share sheet. The button shows only where there is one (a browser with the
// Web Share API); elsewhere there is nothing to press.
#include <string>
#include <string_view>

#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class TextLabel;

class SkorPaylasimi : public Script {
public:
    const char* className() const override { return "SkorPaylasimi"; }

    SceneObject* paylasButonu = nullptr;
    const TextLabel* skor = nullptr;  // the game-over screen's height, "123.45"
    std::string sablon;               // the message, "{m}" standing for the height

    void perFrame() override;
    const OperationTable* operations() const override;
    void Paylas();

    // The message for a height as the screen shows it.
    static std::string mesaj(const std::string& sablon, const std::string& yukseklik);
};

}  // namespace roket

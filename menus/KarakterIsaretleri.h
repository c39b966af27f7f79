#pragma once
// The shop's signs of what the player owns and has chosen: a lock and the price on every
// character not owned, a frame around the chosen one, a "chosen" badge under the big picture, and
// the price in red while the coins do not cover it. It only reads the stored values.
#include <array>
#include <string>

#include "common/Karakterler.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class TextLabel;

class KarakterIsaretleri : public Script {
public:
    const char* className() const override { return "KarakterIsaretleri"; }

    std::array<TextLabel*, karakter::kSayi>
        listeEtiketleri{};                                 // under each list button: price, owned or chosen
    std::array<SceneObject*, karakter::kSayi> kilitler{};  // lock over a character not owned
    std::array<SceneObject*, karakter::kSayi>
        seciliCerceveler{};  // frame around the chosen character's button
    std::array<TextLabel*, karakter::kSayi - 1>
        fiyatEtiketleri{};                 // the price on each purchase panel, K2 first
    SceneObject* seciliIsareti = nullptr;  // badge under the big picture when it is the chosen one
    std::string seciliYazisi;              // the list's word for the chosen character (text table)
    std::string sahipYazisi = "✔";         // and for one owned
    Color uygunFiyatRengi;                 // a price the coins cover (red while they do not)

    void perFrame() override;
};

}  // namespace roket

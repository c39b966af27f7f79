#pragma once
// The menu's picture of the chosen character: of the characters' pictures, the chosen one is shown.
#include <array>
#include <cstdint>

#include "common/Karakterler.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class AnaMenuKarakterler : public Script {
public:
    const char* className() const override { return "AnaMenuKarakterler"; }

    // One per row of karakter::kKarakterler, character 1 first.
    std::array<SceneObject*, karakter::kSayi> resimler{};
    std::int32_t karakterNo = 1;

    void perFrame() override;
    const OperationTable* operations() const override;

    void karakterMenuyeGit();
};

}  // namespace roket

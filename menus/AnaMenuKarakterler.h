#pragma once
// The menu's picture of the chosen character: of fifteen pictures, the chosen one is shown.
#include <array>
#include <cstdint>

#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class AnaMenuKarakterler : public Script {
public:
    const char* className() const override { return "AnaMenuKarakterler"; }

    SceneObject* K1 = nullptr;
    SceneObject* K2 = nullptr;
    SceneObject* K3 = nullptr;
    SceneObject* K4 = nullptr;
    SceneObject* K5 = nullptr;
    SceneObject* K6 = nullptr;
    SceneObject* K7 = nullptr;
    SceneObject* K8 = nullptr;
    SceneObject* K9 = nullptr;
    SceneObject* K10 = nullptr;
    SceneObject* K11 = nullptr;
    SceneObject* K12 = nullptr;
    SceneObject* K13 = nullptr;
    SceneObject* K14 = nullptr;
    SceneObject* K15 = nullptr;
    std::int32_t karakterNo = 1;

    void perFrame() override;
    const OperationTable* operations() const override;

    void karakterMenuyeGit();

    // The fifteen pictures, K1 first.
    std::array<SceneObject*, 15> pictures() const;
};

}  // namespace roket

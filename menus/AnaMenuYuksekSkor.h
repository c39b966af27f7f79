#pragma once
// The menu's best score and the score of the last run, read again every frame.
#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class AnaMenuYuksekSkor : public Script {
public:
    const char* className() const override { return "AnaMenuYuksekSkor"; }

    SceneObject* yuksekSkorText = nullptr;
    SceneObject* sonSkorText = nullptr;

    void perFrame() override;
};

}  // namespace roket

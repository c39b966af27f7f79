#pragma once
// Removes its own object once the view has passed it.
#include "platform/core/Script.h"

namespace roket {

class GameobjectDestroy : public Script {
public:
    const char* className() const override { return "GameobjectDestroy"; }
    void leftView() override;
};

}  // namespace roket

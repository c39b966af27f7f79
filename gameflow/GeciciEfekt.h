#pragma once
// A short-lived effect (a coin's pop): its animation ends by calling `Bitir`, which removes it.
#include "platform/core/Script.h"

namespace roket {

class GeciciEfekt : public Script {
public:
    const char* className() const override { return "GeciciEfekt"; }
    void Bitir();
    const OperationTable* operations() const override;
};

}  // namespace roket

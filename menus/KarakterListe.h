#pragma once
// The shop's list of the characters: a press stores the character to show.
#include "platform/core/Script.h"

namespace roket {

class KarakterListe : public Script {
public:
    const char* className() const override { return "KarakterListe"; }

    // "K1eBasildi" onwards, one per character: a list button shows its character.
    const OperationTable* operations() const override;

private:
    void browse(int number);
};

}  // namespace roket

#pragma once
// The shop's list of fifteen characters: a press stores the character to show.
#include "platform/core/Script.h"

namespace roket {

class KarakterListe : public Script {
public:
    const char* className() const override { return "KarakterListe"; }

    const OperationTable* operations() const override;

    void K1eBasildi();
    void K2eBasildi();
    void K3eBasildi();
    void K4eBasildi();
    void K5eBasildi();
    void K6eBasildi();
    void K7eBasildi();
    void K8eBasildi();
    void K9eBasildi();
    void K10eBasildi();
    void K11eBasildi();
    void K12eBasildi();
    void K13eBasildi();
    void K14eBasildi();
    void K15eBasildi();

private:
    void browse(int number);
};

}  // namespace roket

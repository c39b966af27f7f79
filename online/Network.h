#pragma once
// The connectivity gate: covers the screen with a three-layer overlay (back fade, front fade,
// logo) while the device has no internet reachability, and takes it away when it returns.
//
// The gate does not time anything itself. It sets its layers' animator parameters, and the
// layers' animations report back through the four public operations, which move the state `m`.
#include <cstdint>

#include "platform/core/Script.h"

namespace roket {

class Animator;
class SceneObject;

class Network : public Script {
public:
    const char* className() const override { return "Network"; }

    Animator* ArkaFade = nullptr;
    Animator* OnFade = nullptr;
    Animator* Logo = nullptr;
    SceneObject* arkaFade = nullptr;
    SceneObject* onFade = nullptr;
    SceneObject* logo = nullptr;
    std::int32_t m = 0;

    void beforeFirstFrame() override;
    void perFrame() override;
    const OperationTable* operations() const override;

    void ArkaFadeAcildi();
    void OnFadeAcildi();
    void LogoAcildi();
    void ArkaFadeKapandi();
};

}  // namespace roket

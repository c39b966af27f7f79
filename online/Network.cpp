/*
 * Drives a layered overlay as a state machine: perFrame picks a rule from reachability and `m`,
 * the rule sets objects and animator parameters, and the operations called back move `m` on. While
 * offline it climbs 0, 1, 2, 3 (back, front, logo open); once online it steps down, ending at -1
 * and then 0. A return at 1 or 2 closes from that step without opening the rest.
 */
#include "Network.h"

#include "common/StoreKeys.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
// Only "not reachable at all" counts as offline; a carrier's data network is as good as a LAN.
bool offline(const Engine& engine) { return engine.reachability() == Reachability::NotReachable; }
}  // namespace

void Network::beforeFirstFrame() {
    arkaFade->setActive(false);
    onFade->setActive(false);
    logo->setActive(false);
}

void Network::perFrame() {
    const Engine& e = engine();
    // Each rule asks again; only the last one moves `m`, the animations move it otherwise.
    if (offline(e) && m == 0) {
        // Activated before its animation is asked for, because the engine does not advance
        // animators on inactive objects.
        arkaFade->setActive(true);
        ArkaFade->setFloat("AcilB", 1.0f);
    }
    if (offline(e) && m == 1) {
        onFade->setActive(true);
        OnFade->setFloat("AcilP", 1.0f);
    }
    if (offline(e) && m == 2) {
        logo->setActive(true);
        Logo->setFloat("AcilLogo", 1.0f);
    }
    if (offline(e) && m == 3) {
        Logo->setFloat("LogoDon", 1.0f);
        // Lowered again because a clip normally starts on a crossing: AcilLogo has to fall before
        // a later 1 can count as a rise.
        Logo->setFloat("AcilLogo", 0.0f);
    }
    if (!offline(e) && m == 3) {
        Logo->setFloat("LogoDon", 0.0f);
        Logo->setFloat("KapanLogo", 1.0f);
    }
    if (!offline(e) && m == 2) {
        logo->setActive(false);
        Logo->setFloat("KapanLogo", 0.0f);
        OnFade->setFloat("KapanP", 1.0f);
        OnFade->setFloat("AcilP", 0.0f);
    }
    if (!offline(e) && m == 1) {
        ArkaFade->setFloat("KapanB", 1.0f);
        ArkaFade->setFloat("AcilB", 0.0f);
    }
    // -1 means closed but still active. The layers are switched off here, and only then does 0
    // allow a new opening.
    if (!offline(e) && m == -1) {
        onFade->setActive(false);
        arkaFade->setActive(false);
        m = 0;
    }
}

void Network::ArkaFadeAcildi() {
    // Also the only way from 2 back to 1, so the stored 1 is written again while closing and
    // stands until ArkaFadeKapandi.
    m = 1;
    engine().store().setInt(keys::kNetworkBekleniyor, 1);
}

void Network::OnFadeAcildi() { m = 2; }

void Network::LogoAcildi() { m = 3; }

void Network::ArkaFadeKapandi() {
    m = -1;
    engine().store().setInt(keys::kNetworkBekleniyor, 0);
}

const OperationTable* Network::operations() const {
    static const Operations<Network> ops{
        {"ArkaFadeAcildi", &Network::ArkaFadeAcildi},
        {"OnFadeAcildi", &Network::OnFadeAcildi},
        {"LogoAcildi", &Network::LogoAcildi},
        {"ArkaFadeKapandi", &Network::ArkaFadeKapandi},
    };
    return &ops;
}

}  // namespace roket

/*
 * Drives the climber each physics step: the controller lays its course, then the climb gathers the
 * keys, the pending button request and the ladder rays, runs climbStep on them and applies the
 * result to the body and figure. The fields ziplamaSayaci, ziplayabilmeDurumu and b carry the
 * rule's state from one step to the next. Trigger contacts come in separately: a coin is destroyed
 * and credited, a meteor sets kOyunBitti in the store.
 */
#include "ClimberBody.h"

#include "camera/YeniKameraTakip.h"
#include "climber/ClimberRules.h"
#include "common/StoreKeys.h"
#include "common/Wallet.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Operations.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket::climber {

LadderRays ClimberBody::raysAt(const PhysicsWorld& world, Vec2 at) const {
    return {world.rayCast(at, {0.0f, 1.0f}, distance, WhatIsLadder),
            world.rayCast(at, {0.0f, 1.0f}, distance, WhatIsLadderBitis)};
}

ClimbTuning ClimberBody::tuning() const {
    return {ortaNokta, speed, YeniKameraTakip::speed + merdivenTirmanmaHizi, ziplamaGucu};
}

const Template* ClimberBody::rocketTemplate(std::int32_t number) const {
    switch (number) {
        case 1:
            return R1;
        case 2:
            return R2;
        case 3:
            return R3;
        case 4:
            return R4;
        case 5:
            return R5;
        default:
            return nullptr;
    }
}

void ClimberBody::physicsStep() {
    // Starts at 1 each step; climb() then puts it to 0 on a ladder while CanvasDurum is 0.
    OyunYoneticisi::sesVerisi = 1;
    layCourse();
    climb();
}

void ClimberBody::climb() {
    Engine& e = engine();
    Store& store = e.store();

    Karakter->setRotation(0.0f);
    // The shake is cleared first and set again below on a ladder, so it ends with the first step
    // off one.
    KameraShakeIcin->setFloat("KameraShake", 0.0f);
    coinsayac = store.getInt(keys::kCoinDegeri);
    const std::int32_t n = store.getInt(keys::kSecilenKarakterNo);
    Animasyoncu->setEnabled(true);

    // A key press is kept until a physics step has seen it, so a frame without a step loses none.
    const Input& input = e.input();
    const Vec3 here = Karakter->position();
    ClimbInputs in;
    // Where no button object is set, the key alone is enough.
    in.right = input.keyWentDownForPhysics(Key::Right) && (!sagButonu || e.tapWouldReach(sagButonu));
    in.left = input.keyWentDownForPhysics(Key::Left) && (!solButonu || e.tapWouldReach(solButonu));
    const LadderRays rays = raysAt(e.scene().physics(), {here.x, here.y});
    in.onLadder = rays.onLadder;
    in.atLadderEnd = rays.atLadderEnd;

    if (in.onLadder) {
        // A character number outside 0 to 15 gives null, and no climb parameter is set.
        if (const char* parameter = climbParameter(n)) Animasyoncu->setFloat(parameter, 1.0f);
        if (OyunYoneticisi::CanvasDurum == 0) OyunYoneticisi::sesVerisi = 0;
        KameraShakeIcin->setFloat("KameraShake", 1.0f);
    }

    const ClimbResult step =
        climbStep({here.x, rb->velocity(), ziplamaSayaci, ziplayabilmeDurumu, b}, in, tuning());
    applyClimb(step, *rb, *Karakter);
    // The write-back is what ends a request: after a jump the rule returns 0 for b, and keeping
    // the old value would ask for the same move again.
    ziplamaSayaci = step.next.jumpCount;
    ziplayabilmeDurumu = step.next.ziplayabilmeDurumu;
    b = step.next.request;
}

void ClimberBody::triggerContact(SceneObject& other) {
    Store& store = engine().store();
    if (other.compareTag("Coin")) {
        coinTaken();
        other.scene().destroy(&other);
        Wallet(store, coinsayac).credit(1);
    } else if (other.compareTag("DusecekMetero")) {
        store.setInt(keys::kOyunBitti, 1);
    }
}

const OperationTable* ClimberBody::operations() const {
    static const Operations<ClimberBody> ops{
        {"SagaGitme", &ClimberBody::SagaGitme},
        {"SolaGitme", &ClimberBody::SolaGitme},
    };
    return &ops;
}

}  // namespace roket::climber

#include "OyununFizigi.h"

#include <string>

#include "camera/YeniKameraTakip.h"
#include "climber/ClimbStep.h"
#include "climber/CourseGrid.h"
#include "common/StoreKeys.h"
#include "common/Wallet.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/store/Store.h"

namespace roket {

float OyununFizigi::uzaklikY = climber::kRowPitch;
float OyununFizigi::soldakiYNoktasi = climber::kFirstRowY;
std::int32_t OyununFizigi::e = 0;
ObjectHandle OyununFizigi::clone;

const ClassWideList& OyununFizigi::classWide() {
    static const ClassWideList list = ClassWideList("OyununFizigi")
                                          .value("uzaklikY", uzaklikY, climber::kRowPitch)
                                          .value("soldakiYNoktasi", soldakiYNoktasi, climber::kFirstRowY)
                                          .value("e", e, 0)
                                          .handle("clone", clone);
    return list;
}

void OyununFizigi::beforeFirstFrame() {
    rb = object().get<PhysicsBody>();
    rb->setGravityScale(climber::kFreeGravityScale);
}

const Template* OyununFizigi::rocket(int number) const {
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

SceneObject* OyununFizigi::place(int number, float x, float y, bool mirrored) {
    const Template* t = rocket(number);
    if (!t) return nullptr;
    SceneObject& copy = engine().scene().instantiate(*t, {x, y});
    if (mirrored) copy.setLocalScale({-kRightRocketScale, kRightRocketScale, kRightRocketScale});
    return &copy;
}

// Two rows of the grid per placement: row k has its left rocket at y0 + k U and its right one
// half a pitch higher.
void OyununFizigi::placeRockets() {
    Random& random = engine().random();
    const int d1 = random.range(1, 6);
    const int d2 = random.range(1, 6);
    const int d3 = random.range(1, 6);
    const int d4 = random.range(1, 6);

    const float lower = static_cast<float>(roketIlkSayac) * uzaklikY;
    clone = place(d1, soldakiXNoktasi, soldakiYNoktasi + lower, false);
    place(d2, sagdakiXNoktasi, sagdakiYNoktasi + lower, true);
    roketIlkSayac += 2;

    const float upper = static_cast<float>(roketIkinciSayac) * uzaklikY;
    place(d3, soldakiXNoktasi, soldakiYNoktasi + upper, false);
    place(d4, sagdakiXNoktasi, sagdakiYNoktasi + upper, true);
    roketIkinciSayac += 2;

    olusturmaNoktasi->setPosition(
        {0.0f, olusturmaNoktasiY + olusturmaSayaci * (uzaklikY * 3.0f * 0.25f), 0.0f});
    olusturmaSayaci += 2.6666667f;
}

void OyununFizigi::physicsStep() {
    Engine& eng = engine();
    const Input& input = eng.input();
    Store& store = eng.store();

    OyunYoneticisi::sesVerisi = 1;
    if (Karakter->position().y > olusturmaNoktasi->position().y) placeRockets();
    if (input.keyWentDownForPhysics(Key::Space)) {
        if (SceneObject* last = clone.get()) eng.scene().destroy(last);
    }
    KameraShakeIcin->setFloat("KameraShake", 0.0f);
    coinsayac = store.getInt(keys::kCoinDegeri);
    const std::int32_t n = store.getInt(keys::kSecilenKarakterNo);
    Karakter->setRotation(0.0f);
    Animasyoncu->setEnabled(true);

    const Vec3 here = Karakter->position();
    climber::ClimbInputs in;
    in.right = input.keyWentDownForPhysics(Key::Right) && (!sagButonu || eng.tapWouldReach(sagButonu));
    in.left = input.keyWentDownForPhysics(Key::Left) && (!solButonu || eng.tapWouldReach(solButonu));

    const PhysicsWorld& world = eng.scene().physics();
    const Vec2 origin{here.x, here.y};
    in.onLadder = world.rayCast(origin, {0.0f, 1.0f}, distance, WhatIsLadder);
    in.atLadderEnd = world.rayCast(origin, {0.0f, 1.0f}, distance, WhatIsLadderBitis);

    if (in.onLadder) {
        if (const char* parameter = climber::climbParameter(n)) Animasyoncu->setFloat(parameter, 1.0f);
        if (OyunYoneticisi::CanvasDurum == 0) OyunYoneticisi::sesVerisi = 0;
        KameraShakeIcin->setFloat("KameraShake", 1.0f);
    }

    const climber::ClimbResult step =
        climber::climbStep({here.x, rb->velocity(), ziplamaSayaci, ziplayabilmeDurumu, b}, in,
                           {ortaNokta, speed, YeniKameraTakip::speed + merdivenTirmanmaHizi, ziplamaGucu});
    climber::applyClimb(step, *rb, *Karakter);
    ziplamaSayaci = step.next.jumpCount;
    ziplayabilmeDurumu = step.next.jumpArmed;
    b = step.next.request;
}

void OyununFizigi::triggerContact(SceneObject& other) {
    Store& store = engine().store();
    if (other.compareTag("Coin")) {
        engine().scene().destroy(&other);
        Wallet(store, coinsayac).credit(1);
    }
    if (other.compareTag("DusecekMetero")) store.setInt(keys::kOyunBitti, 1);
}

const OperationTable* OyununFizigi::operations() const {
    static const Operations<OyununFizigi> ops{
        {"SagaGitme", &OyununFizigi::SagaGitme},
        {"SolaGitme", &OyununFizigi::SolaGitme},
    };
    return &ops;
}

}  // namespace roket

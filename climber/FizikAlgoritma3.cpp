/*
 * Lays an endless course of rockets by reusing six slots in two columns. beforeFirstFrame() places
 * the first six; after that each physics step compares the climber's height with the line
 * olusturmaCizgi, and once the climber is above it one slot is emptied, filled again higher up,
 * and the line raised. olusturmaCizgiSayaci names the slot whose turn it is, and a counter for
 * each column tells how many cycles up its next rocket goes. The handles tie each slot to its
 * present rocket so that it can be destroyed later.
 */
#include "FizikAlgoritma3.h"

#include <string>

#include "climber/ClimberRules.h"
#include "climber/CourseGrid.h"
#include "common/Saturating.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

namespace {
using climber::kFreeGravityScale;
}  // namespace

float FizikAlgoritma3::uzaklikY = climber::kRowPitch;
float FizikAlgoritma3::sagdakiXNoktasi = climber::kRightColumnX;
float FizikAlgoritma3::soldakiXNoktasi = climber::kLeftColumnX;
float FizikAlgoritma3::soldakiYNoktasi = climber::kFirstRowY;
std::int32_t FizikAlgoritma3::oyundaToplananCoinMiktari = 0;
ObjectHandle FizikAlgoritma3::destroyClonea;
ObjectHandle FizikAlgoritma3::destroyCloneb;
ObjectHandle FizikAlgoritma3::destroyClonec;
ObjectHandle FizikAlgoritma3::destroyCloned;
ObjectHandle FizikAlgoritma3::destroyClonee;
ObjectHandle FizikAlgoritma3::destroyClonef;

// The launch values repeat the initialisers above, so a change to one has to be made in the other
// as well.
const ClassWideList& FizikAlgoritma3::classWide() {
    static const ClassWideList list = ClassWideList("FizikAlgoritma3")
                                          .value("uzaklikY", uzaklikY, climber::kRowPitch)
                                          .value("sagdakiXNoktasi", sagdakiXNoktasi, climber::kRightColumnX)
                                          .value("soldakiXNoktasi", soldakiXNoktasi, climber::kLeftColumnX)
                                          .value("soldakiYNoktasi", soldakiYNoktasi, climber::kFirstRowY)
                                          .value("oyundaToplananCoinMiktari", oyundaToplananCoinMiktari, 0)
                                          .handle("destroyClonea", destroyClonea)
                                          .handle("destroyCloneb", destroyCloneb)
                                          .handle("destroyClonec", destroyClonec)
                                          .handle("destroyCloned", destroyCloned)
                                          .handle("destroyClonee", destroyClonee)
                                          .handle("destroyClonef", destroyClonef);
    return list;
}

void FizikAlgoritma3::beforeFirstFrame() {
    // Only the height of the line is set here; its x stays as the scene has it.
    olusturmaCizgi->setPosition({olusturmaCizgi->position().x, olusturmaCizgiY, 0.0f});
    rb = object().get<PhysicsBody>();
    rb->setGravityScale(kFreeGravityScale);
    ilkAltiRandomRoket();
    // The count is shared by the whole class and outlives this object, so each start has to zero
    // it.
    oyundaToplananCoinMiktari = 0;
}

void FizikAlgoritma3::layCourse() { kursAdimi(Karakter->position().y); }

// Counts coins apart from the stored total, which triggerContact credits afterwards.
void FizikAlgoritma3::coinTaken() { oyundaToplananCoinMiktari = saturatingAdd(oyundaToplananCoinMiktari, 1); }

// ---------------------------------------------------------------------------------------------
// The course: six slots, A C E on the left and B D F on the right, each refilled one cycle higher.

void FizikAlgoritma3::randomRoketSecim() {
    // All six numbers are drawn anew on each call, although a refill uses just one. Drawing fewer
    // would shift every later result taken from this generator.
    Random& r = engine().random();
    randomRoketOlustura = r.range(1, 6);
    randomRoketOlusturb = r.range(1, 6);
    randomRoketOlusturc = r.range(1, 6);
    randomRoketOlusturd = r.range(1, 6);
    randomRoketOlusture = r.range(1, 6);
    randomRoketOlusturf = r.range(1, 6);
}

void FizikAlgoritma3::roketYerlestir(std::int32_t number, float x, float height, bool rightColumn,
                                     ObjectHandle& handle) {
    const Template* sablon = rocketTemplate(number);
    // With no template for the number, nothing is placed and the handle keeps what it referred to
    // before.
    if (!sablon) return;
    SceneObject& kopya = object().scene().instantiate(*sablon, {x, height});
    handle = &kopya;
    // The negative x scale turns the rocket to face the other way; a left rocket keeps its
    // template's scale.
    if (rightColumn) kopya.setLocalScale({-roketBoyutu, roketBoyutu, roketBoyutu});
}

// Fills three rows, with each column one pitch higher per row. At the launch values the left
// rockets stand at 15.396, 18.096 and 20.796.
void FizikAlgoritma3::ilkAltiRandomRoket() {
    randomRoketSecim();
    roketYerlestir(randomRoketOlustura, soldakiXNoktasi, soldakiYNoktasi, false, destroyClonea);
    roketYerlestir(randomRoketOlusturb, sagdakiXNoktasi, sagdakiYNoktasi, true, destroyCloneb);
    roketYerlestir(randomRoketOlusturc, soldakiXNoktasi, soldakiYNoktasi + uzaklikY, false, destroyClonec);
    roketYerlestir(randomRoketOlusturd, sagdakiXNoktasi, sagdakiYNoktasi + uzaklikY, true, destroyCloned);
    roketYerlestir(randomRoketOlusture, soldakiXNoktasi, soldakiYNoktasi + (uzaklikY + uzaklikY), false,
                   destroyClonee);
    roketYerlestir(randomRoketOlusturf, sagdakiXNoktasi, sagdakiYNoktasi + (uzaklikY + uzaklikY), true,
                   destroyClonef);
}

// Heights are worked out from the slot's first place and the cycle count, not from the previous
// rocket, so rounding does not build up. When the constant times the counter is 3, cycle is 2.7 *
// 3 = 8.1 and slot A goes to 23.496.
void FizikAlgoritma3::roketOlusturAPozisyon() {
    const float cycle = uzaklikY * static_cast<float>(roketArasiUzaklikSabiti * roketSoldakiSayac);
    roketYerlestir(randomRoketOlustura, soldakiXNoktasi, soldakiYNoktasi + cycle, false, destroyClonea);
}

// B, D and F read the right column's counter, which moves on separately from the left one.
void FizikAlgoritma3::roketOlusturBPozisyon() {
    const float cycle = uzaklikY * static_cast<float>(roketArasiUzaklikSabiti * roketSagdakiSayac);
    roketYerlestir(randomRoketOlusturb, sagdakiXNoktasi, sagdakiYNoktasi + cycle, true, destroyCloneb);
}

// C sits one pitch above A in the same cycle, and E two, so the three must be placed with the same
// counter value.
void FizikAlgoritma3::roketOlusturCPozisyon() {
    const float cycle = uzaklikY * static_cast<float>(roketArasiUzaklikSabiti * roketSoldakiSayac);
    roketYerlestir(randomRoketOlusturc, soldakiXNoktasi, (soldakiYNoktasi + uzaklikY) + cycle, false,
                   destroyClonec);
}

void FizikAlgoritma3::roketOlusturDPozisyon() {
    const float cycle = uzaklikY * static_cast<float>(roketArasiUzaklikSabiti * roketSagdakiSayac);
    roketYerlestir(randomRoketOlusturd, sagdakiXNoktasi, (sagdakiYNoktasi + uzaklikY) + cycle, true,
                   destroyCloned);
}

void FizikAlgoritma3::roketOlusturEPozisyon() {
    const float cycle = uzaklikY * static_cast<float>(roketArasiUzaklikSabiti * roketSoldakiSayac);
    roketYerlestir(randomRoketOlusture, soldakiXNoktasi, (soldakiYNoktasi + (uzaklikY + uzaklikY)) + cycle,
                   false, destroyClonee);
}

void FizikAlgoritma3::roketOlusturFPozisyon() {
    const float cycle = uzaklikY * static_cast<float>(roketArasiUzaklikSabiti * roketSagdakiSayac);
    roketYerlestir(randomRoketOlusturf, sagdakiXNoktasi, (sagdakiYNoktasi + (uzaklikY + uzaklikY)) + cycle,
                   true, destroyClonef);
}

// At most one slot per step: a climber far above the line is caught up over several steps.
void FizikAlgoritma3::kursAdimi(float y) {
    // A climber exactly on the line does not trigger a refill; it has to be above it.
    if (!(y > olusturmaCizgi->position().y)) return;
    // A slot number outside 1 to 6 leaves rockets, line and counters as they are.
    if (olusturmaCizgiSayaci < 1 || olusturmaCizgiSayaci > 6) return;
    Scene& scene = object().scene();
    switch (olusturmaCizgiSayaci) {
        case 1:
            // The old rocket goes first, because placing the new one overwrites the handle and
            // nothing here could reach the old one afterwards. The other cases keep the same
            // order: destroy, draw, place.
            scene.destroy(destroyClonea.get());
            randomRoketSecim();
            roketOlusturAPozisyon();
            break;
        case 2:
            scene.destroy(destroyCloneb.get());
            randomRoketSecim();
            roketOlusturBPozisyon();
            break;
        case 3:
            scene.destroy(destroyClonec.get());
            randomRoketSecim();
            roketOlusturCPozisyon();
            break;
        case 4:
            scene.destroy(destroyCloned.get());
            randomRoketSecim();
            roketOlusturDPozisyon();
            break;
        case 5:
            scene.destroy(destroyClonee.get());
            randomRoketSecim();
            roketOlusturEPozisyon();
            break;
        case 6:
            scene.destroy(destroyClonef.get());
            randomRoketSecim();
            roketOlusturFPozisyon();
            break;
    }
    const Vec3 cizgi = olusturmaCizgi->position();
    // Half a pitch, since the slots alternate between columns that stand half a pitch apart. At
    // 2.7 the line rises 1.35 per refill, and 8.1 over a round of six, which is three rows.
    olusturmaCizgi->setPosition({cizgi.x, cizgi.y + uzaklikY * 0.5f, 0.0f});
    // Each column's counter rises after its last slot of the round, E on the left and F on the
    // right. Raising the left one sooner would put C or E a cycle higher than A.
    if (olusturmaCizgiSayaci == 5) roketSoldakiSayac = roketSoldakiSayac + 1;
    if (olusturmaCizgiSayaci == 6) {
        olusturmaCizgiSayaci = 1;
        roketSagdakiSayac = roketSagdakiSayac + 1;
    } else {
        olusturmaCizgiSayaci = olusturmaCizgiSayaci + 1;
    }
}

}  // namespace roket

#pragma once
// The climber's controller: direction requests, ladder climbing, the jump across, coin pickup and
// meteor hits; it also keeps the course of six rockets ahead of the climber.
#include <cstdint>
#include <string_view>

#include "climber/ClimberBody.h"
#include "climber/ClimberRules.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Template.h"

namespace roket {

class SceneObject;

// The climber's body, its rays, tuning, climb and contacts are ClimberBody's; its middle line is
// halfway between the two columns.
class FizikAlgoritma3 : public climber::ClimberBody {
public:
    FizikAlgoritma3() : ClimberBody((sagdakiXNoktasi + soldakiXNoktasi) * 0.5f) {}
    const char* className() const override { return "FizikAlgoritma3"; }

    SceneObject* olusturmaCizgi = nullptr;
    std::int32_t roketArasiUzaklikSabiti = 3;
    float roketBoyutu = climber::kRocketScale;
    static float uzaklikY;
    static float sagdakiXNoktasi;
    static float soldakiXNoktasi;
    static float soldakiYNoktasi;
    float sagdakiYNoktasi = soldakiYNoktasi + uzaklikY * 0.5f;
    float olusturmaCizgiY = (soldakiYNoktasi + uzaklikY) + uzaklikY * 0.5f;
    std::int32_t olusturmaCizgiSayaci = 1;
    std::int32_t roketSoldakiSayac = 1;
    std::int32_t roketSagdakiSayac = 1;
    static std::int32_t oyundaToplananCoinMiktari;
    static ObjectHandle destroyClonea;
    static ObjectHandle destroyCloneb;
    static ObjectHandle destroyClonec;
    static ObjectHandle destroyCloned;
    static ObjectHandle destroyClonee;
    static ObjectHandle destroyClonef;
    std::int32_t randomRoketOlustura = 0;
    std::int32_t randomRoketOlusturb = 0;
    std::int32_t randomRoketOlusturc = 0;
    std::int32_t randomRoketOlusturd = 0;
    std::int32_t randomRoketOlusture = 0;
    std::int32_t randomRoketOlusturf = 0;

    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void beforeFirstFrame() override;

protected:
    void layCourse() override;
    // The run's coin count, for the advert that doubles it.
    void coinTaken() override;

private:
    // Course of rockets.
    void ilkAltiRandomRoket();
    void randomRoketSecim();
    void roketOlusturAPozisyon();
    void roketOlusturBPozisyon();
    void roketOlusturCPozisyon();
    void roketOlusturDPozisyon();
    void roketOlusturEPozisyon();
    void roketOlusturFPozisyon();
    void kursAdimi(float y);

    // Places a copy of the drawn template; right-column copies are mirrored to the course's size.
    void roketYerlestir(std::int32_t number, float x, float height, bool rightColumn, ObjectHandle& handle);
};

}  // namespace roket

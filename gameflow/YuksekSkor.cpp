#include "YuksekSkor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/ReturnFlag.h"
#include "common/StoreKeys.h"
#include "gameflow/GunlukParkur.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

float YuksekSkor::skor = 0.0f;
float YuksekSkor::yuksekSkor = 0.0f;

const ClassWideList& YuksekSkor::classWide() {
    static const ClassWideList list =
        ClassWideList("YuksekSkor").value("skor", skor, 0.0f).value("yuksekSkor", yuksekSkor, 0.0f);
    return list;
}

void YuksekSkor::created() {
    const Vec3 p = Karakter->position();
    baslangicPosition = {p.x, p.y};
    skor = 0.0f;
}

void YuksekSkor::perFrame() {
    Store& store = engine().store();
    const std::string rekor = GunlukParkur::rekorAnahtari();
    const float s = store.getFloat(rekor);
    skor = std::fabs(Karakter->position().y - baslangicPosition.y);
    // On the way back to the menu the run has been left: the climber falls on under the curtain,
    // and that fall is no height of the run.
    if (ReturnFlag::AnaMenuyeDonBasildi != 0) return;
    // A daily run races the day's best alone: the ordinary best, stored or held for the launch,
    // never takes a height of the day's course.
    if (GunlukParkur::gun != 0) {
        if (skor > s) store.setFloat(rekor, skor);
        return;
    }
    yuksekSkor = std::max(skor, yuksekSkor);
    store.setFloat(keys::kYuksekSkor, std::max(yuksekSkor, s));
}

}  // namespace roket

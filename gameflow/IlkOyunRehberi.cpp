#include "IlkOyunRehberi.h"

#include <algorithm>
#include <cmath>

#include "common/StoreKeys.h"
#include "gameflow/AtlamaAni.h"
#include "gameflow/MeteorGeriSayim.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

std::int32_t IlkOyunRehberi::yakalananZiplama = 0;
std::int32_t IlkOyunRehberi::atlatilanMeteor = 0;

const ClassWideList& IlkOyunRehberi::classWide() {
    // The dodged-meteor count is the tutorial's own and stays out of the dump.
    static const ClassWideList list = ClassWideList("IlkOyunRehberi")
                                          .value("yakalananZiplama", yakalananZiplama, 0)
                                          .value("atlatilanMeteor", atlatilanMeteor, 0)
                                          .notDumped();
    return list;
}

bool IlkOyunRehberi::tamam() const { return engine().store().getInt(keys::kRehberTamam) == 1; }

bool IlkOyunRehberi::meteorDersiTamam() const {
    return engine().store().getInt(keys::kRehberMeteorTamam) == 1;
}

// Paused, or over: from the meteor's touch (stored at once) to the screen that follows.
bool IlkOyunRehberi::bitti() const {
    return OyunYoneticisi::CanvasDurum != 0 || (CanvasKaybettin && CanvasKaybettin->activeSelf()) ||
           engine().store().getInt(keys::kOyunBitti) == 1;
}

void IlkOyunRehberi::gizle() {
    isaret_ = 0;
    if (sagOk) sagOk->setActive(false);
    if (solOk) solOk->setActive(false);
    if (merdivenSonuIsareti) merdivenSonuIsareti->setActive(false);
}

void IlkOyunRehberi::beforeFirstFrame() {
    gizle();
    if (rehber) rehber->setActive(!tamam());
    if (ipucu) ipucu->text = ipucuMetni;
}

void IlkOyunRehberi::physicsStep() {
    const std::int32_t z = tirmanici ? tirmanici->ziplamaSayaci : 0;
    if (z > sonZiplama_ && z >= 2)
        ziplamadanBeri_ = 0.0f;
    else
        ziplamadanBeri_ += engine().clock().frameTime();
    sonZiplama_ = z;

    // A ladder in the other column than the last one climbed: a jump caught the next ladder.
    const Vec3 p = Karakter->position();
    const PhysicsWorld& world = engine().scene().physics();
    if (!tirmanici || !tirmanici->raysAt(world, {p.x, p.y}).onLadder) return;
    const int sutun = p.x < tirmanici->ortaNokta ? -1 : 1;
    if (sutun != sonSutun_) ziplamadanBeri_ = 1e9f;
    if (sonSutun_ != 0 && sutun != sonSutun_ && !tamam()) {
        yakalananZiplama += 1;
        if (yakalananZiplama >= kGerekenYakalama) {
            engine().store().setInt(keys::kRehberTamam, 1);
            yakalananZiplama = 0;
        }
    }
    sonSutun_ = sutun;
}

void IlkOyunRehberi::perFrame() {
    const bool ilkDers = !tamam();
    const bool meteorDersi = !meteorDersiTamam();
    const bool son = bitti();
    // The meteors that went by while the lesson was on.
    if (geriSayim) {
        const std::int32_t gecen = geriSayim->gecenMeteor();
        if (gecen > sonGecen_ && meteorDersi && !son) {
            atlatilanMeteor += gecen - sonGecen_;
            gectiKalan_ = kGectiSuresi;
            if (atlatilanMeteor >= kGerekenMeteor) {
                engine().store().setInt(keys::kRehberMeteorTamam, 1);
                atlatilanMeteor = 0;
            }
        }
        sonGecen_ = gecen;
    }
    gectiKalan_ = std::max(0.0f, gectiKalan_ - engine().clock().frameTime());
    const bool meteorYakin = meteorDersi && geriSayim && geriSayim->sayiyor();
    const bool gecti = gectiKalan_ > 0.0f && !meteorYakin;
    // The hint while a lesson has words to say; the arrow at every end until both lessons are done.
    const bool acik = (ilkDers || meteorYakin || gecti) && !son;
    const bool ders = (ilkDers || meteorDersi) && !son;
    if (rehber) rehber->setActive(acik);
    if (!ders) {
        gizle();
        return;
    }
    if (ipucu) ipucu->text = meteorYakin ? meteorMetni : gecti ? gectiMetni : ipucuMetni;
    const Vec3 p = Karakter->position();
    const PhysicsWorld& world = engine().scene().physics();
    const climber::LadderRays isinlar =
        tirmanici ? tirmanici->raysAt(world, {p.x, p.y}) : climber::LadderRays{};
    const bool merdivende = isinlar.onLadder;
    const bool sonunda = isinlar.atLadderEnd;
    const bool sonaYakin =
        tirmanici && world.rayCast({p.x, p.y}, {0.0f, 1.0f}, onGorus, tirmanici->WhatIsLadderBitis);
    const bool ziplayabilir = tirmanici && tirmanici->ziplamaSayaci == 1 && ziplamadanBeri_ >= kZiplamaSuresi;
    const float ortaNokta = tirmanici ? tirmanici->ortaNokta : 0.0f;
    // The ladder's end lights up as it comes near; the arrow comes at the moment a press makes the
    // jump that carries the climber across (on the end, or just after walking off it) and the jump
    // lands on the next ladder clear of every meteor. Lower on the ladder the climbing would
    // swallow the jump.
    // Toward the column across from the last ladder climbed; once the climber has crossed the
    // middle line (walked off the end and falling), a press would send it back: no arrow then.
    const int karsi = sonSutun_ != 0 ? -sonSutun_ : (p.x < ortaNokta ? 1 : -1);
    const bool ortayiGecti = karsi > 0 ? p.x > ortaNokta : p.x < ortaNokta;
    const bool ani = ziplayabilir && (sonunda || !merdivende) && !ortayiGecti;
    const bool yasar = atlamaAni ? atlamaAni->durum(false).tur == AtlamaAni::Tur::Atla : true;
    const bool zamani = ani && yasar;
    isaret_ = zamani ? karsi : 0;
    if (sagOk) sagOk->setActive(isaret_ > 0);
    if (solOk) solOk->setActive(isaret_ < 0);
    if (!ziplayabilir || !(sonaYakin || zamani)) {
        if (merdivenSonuIsareti) merdivenSonuIsareti->setActive(false);
        return;
    }

    // Light the end of the ladder being climbed: the nearest ladder end above, in this column.
    if (!merdivenSonuIsareti) return;
    SceneObject* enYakin = nullptr;
    float enAz = 1e9f;
    for (SceneObject* o : engine().scene().objects()) {
        if (o->destroyPending() || !o->activeInScene() || o->name() != "MerdivenSonu") continue;
        const Collider* c = o->get<Collider>();
        if (!c) continue;
        const Vec3 q = o->position();
        const Vec3 s = o->worldScale();
        const float cx = q.x + c->offset().x * s.x;
        const float cy = q.y + c->offset().y * s.y;
        const float halfWidth = std::fabs(c->size().x * s.x) * 0.5f;
        if (std::fabs(p.x - cx) > halfWidth + 0.1f) continue;
        const float above = cy - p.y;
        if (above < -0.2f || above > enAz) continue;
        enAz = above;
        enYakin = o;
    }
    merdivenSonuIsareti->setActive(enYakin != nullptr);
    if (enYakin) {
        const Collider* c = enYakin->get<Collider>();
        const Vec3 q = enYakin->position();
        const Vec3 s = enYakin->worldScale();
        merdivenSonuIsareti->setPosition({q.x + c->offset().x * s.x, q.y + c->offset().y * s.y, 0.0f});
    }
}

}  // namespace roket

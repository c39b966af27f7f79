#include "MeteorGeriSayim.h"

#include <algorithm>
#include <cmath>

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
constexpr float kAdim = 0.02f;  // the engine's physics step
}

float MeteorGeriSayim::carpismaZamani(float d, float w, float a) {
    if (d <= 0.0f) return 0.0f;
    if (std::fabs(a) < 1e-6f) return w < 0.0f ? -d / w : kHicbir;
    const float disc = w * w - 2.0f * a * d;
    if (disc < 0.0f) return kHicbir;  // it turns back before it gets there
    const float root = std::sqrt(disc);
    const float t1 = (-w - root) / a;
    const float t2 = (-w + root) / a;
    const float first = std::min(t1, t2), second = std::max(t1, t2);
    if (first > 0.0f) return first;
    if (second > 0.0f) return second;
    return kHicbir;
}

// The height that meets the climber: the centre of the meteor's trigger shape.
float MeteorGeriSayim::meteorYuksekligi(const SceneObject& m) const {
    const float y = m.position().y;
    if (const Collider* c = m.get<Collider>(); c && c->isTrigger())
        return y + c->offset().y * m.worldScale().y;
    for (const SceneObject* o : engine().scene().objects()) {
        if (o->parent() != &m) continue;
        if (const Collider* c = o->get<Collider>(); c && c->isTrigger())
            return o->position().y + c->offset().y * o->worldScale().y;
    }
    return y;
}

const Color MeteorGeriSayim::kGri{0.62f, 0.64f, 0.7f, 0.8f};

const Color& MeteorGeriSayim::renkOf(UyariGorunumu g) {
    static const Color parlak{1.0f, 1.0f, 1.0f, 1.0f};
    static const Color soluk{1.0f, 1.0f, 1.0f, 0.45f};
    static const Color gecti{0.62f, 0.64f, 0.7f, 0.35f};
    return g == UyariGorunumu::Parlak ? parlak : g == UyariGorunumu::Soluk ? soluk : gecti;
}

void MeteorGeriSayim::uyariyiBoya(bool uyari, const SceneObject* m) {
    if (!uyari) {
        sayildi_ = false;
        gorunum_ = UyariGorunumu::Parlak;
    } else if (durum_ == Durum::Sayiyor && m) {
        bool gorunuyor = false;
        if (Kamera) {
            const Camera* cam = Kamera->get<Camera>();
            const float half = cam ? cam->orthographicSize : 1.45f;
            gorunuyor = meteorYuksekligi(*m) < Kamera->position().y + half;
        }
        gorunum_ = gorunuyor ? UyariGorunumu::Soluk : UyariGorunumu::Parlak;
    } else if (sayildi_) {
        gorunum_ = UyariGorunumu::Gecti;
    }
    if (uyariResmi) uyariResmi->color = renkOf(gorunum_);
}

void MeteorGeriSayim::gizle() {
    if (halka) halka->setActive(false);
    if (merkez) merkez->setActive(false);
}

void MeteorGeriSayim::physicsStep() {
    // The acceleration the meteor's velocity showed over the last step; the push of its first
    // step is not gravity, so a step is skipped after the meteor is taken up.
    SceneObject* m = meteor_.get();
    const PhysicsBody* body = m ? m->get<PhysicsBody>() : nullptr;
    if (!body) {
        hizVar_ = false;
        return;
    }
    const float v = body->velocity().y;
    if (hizVar_) ivme_ = (v - oncekiHiz_) / kAdim;
    oncekiHiz_ = v;
    hizVar_ = true;
}

void MeteorGeriSayim::perFrame() {
    adim();
    const bool uyari = MeteorUyari && MeteorUyari->activeInScene();
    uyariyiBoya(uyari, meteor_.get());
}

void MeteorGeriSayim::adim() {
    Engine& e = engine();
    const bool uyari = MeteorUyari && MeteorUyari->activeInScene();
    const bool bitti =
        (CanvasKaybettin && CanvasKaybettin->activeSelf()) || e.store().getInt(keys::kOyunBitti) == 1;
    // The warning has just appeared: count down the meteor it warns of, the one placed last.
    if (uyari && !uyariVardi_ && !bitti) {
        SceneObject* newest = nullptr;
        for (SceneObject* o : e.scene().objects()) {
            if (o->destroyPending() || !o->activeInScene() || !o->compareTag("DusecekMetero")) continue;
            if (!newest || o->position().y > newest->position().y) newest = o;
        }
        if (newest) {
            meteor_ = newest;
            durum_ = Durum::Sayiyor;
            sayildi_ = true;
            hizVar_ = false;
            const PhysicsBody* body = newest->get<PhysicsBody>();
            ivme_ = body ? e.scene().physics().gravity().y * body->gravityScale() : 0.0f;
        }
    }
    uyariVardi_ = uyari;

    SceneObject* m = meteor_.get();
    if (!m || m->destroyPending()) {
        durum_ = Durum::Bos;
        meteor_.reset();
    }
    if (durum_ == Durum::Bos || bitti) {
        kalan_ = kHicbir;
        gizle();
        return;
    }

    const float yM = meteorYuksekligi(*m);
    const float yC = Karakter->position().y;
    if (durum_ == Durum::Geciyor) {
        if (yM < yC - kGecmePayi) {
            ++gecen_;
            durum_ = Durum::Bos;
            meteor_.reset();
            gizle();
            return;
        }
        kalan_ = 0.0f;
        ciz(*m, yC, true);
        return;
    }

    const PhysicsBody* body = m->get<PhysicsBody>();
    const PhysicsBody* climberBody = Karakter->get<PhysicsBody>();
    const float w = (body ? body->velocity().y : 0.0f) - (climberBody ? climberBody->velocity().y : 0.0f);
    kalan_ = carpismaZamani(yM - yC, w, ivme_);
    if (yM <= yC) {
        kalan_ = 0.0f;
        durum_ = Durum::Geciyor;
        ciz(*m, yC, true);
        return;
    }
    ciz(*m, yC, false);
}

// The ring and its centre. While the rock goes by (level with the climber, not yet clear below
// it) the ring stays only to say wait or go: a rock there can still meet a jump.
void MeteorGeriSayim::ciz(const SceneObject& m, float yC, bool gecerken) {
    Engine& e = engine();
    AtlamaAni::Durum ani;
    if (atlamaAni) ani = atlamaAni->durum();
    if (gecerken && ani.tur == AtlamaAni::Tur::Yok) {
        gizle();
        return;
    }

    // In the meteor's column at the climber's height, inside the view and clear of the score and
    // the buttons.
    float y = yC;
    if (Kamera) {
        const Camera* cam = Kamera->get<Camera>();
        const float half = cam ? cam->orthographicSize : 1.45f;
        const float ky = Kamera->position().y;
        y = std::clamp(yC, ky - half + altBosluk, ky + half - ustBosluk);
    }
    object().setPosition({m.position().x, y, 0.0f});

    // What the ring says: the moment a tap lives, or else the crossing, greyed.
    const bool atla = ani.tur == AtlamaAni::Tur::Atla;
    const float hedef = ani.tur == AtlamaAni::Tur::Bekle ? ani.kalan : atla ? 0.0f : kalan_;
    const float kapanma = std::clamp(hedef / kapanmaSuresi, 0.0f, 1.0f);
    const Color renk = ani.tur == AtlamaAni::Tur::Yok ? kGri : Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (halka) {
        halka->setActive(true);
        const float s = 1.0f + (halkaBaslangic - 1.0f) * kapanma;
        halka->setLocalScale({s, s, 1.0f});
        if (auto* r = halka->get<SpriteRenderer>()) {
            r->image = atla ? halkaAtla : halkaBekle;
            r->color = renk;
        }
    }
    if (merkez) {
        merkez->setActive(true);
        // A pulse that quickens from about twice a second to eight times as the ring closes.
        const float periode = 0.125f + 0.375f * kapanma;
        if (e.timeScale() > 0.0f) faz_ = std::fmod(faz_ + e.clock().frameTime() / periode, 1.0f);
        const float parlak = 0.55f + 0.45f * std::cos(faz_ * 6.2831853f);
        if (auto* r = merkez->get<SpriteRenderer>()) {
            r->image = atla ? merkezAtla : merkezBekle;
            r->color = renk;
            r->color.a = atla ? 1.0f : renk.a * parlak;
        }
        // The go picture's arrow points the way the jump goes.
        const float s = 1.0f + 0.15f * parlak;
        merkez->setLocalScale({atla && ani.yon < 0 ? -s : s, s, 1.0f});
    }
}

}  // namespace roket

#include "OyunEfektleri.h"

#include <algorithm>
#include <cmath>

#include "common/StoreKeys.h"
#include "gameflow/OyunSonuEkrani.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void OyunEfektleri::created() { toplananCoin = 0; }

void OyunEfektleri::cal(AudioSource* ses) {
    if (!ses || engine().store().getInt(keys::kSesDurum) == 1) return;
    ses->playOnce();
}

void OyunEfektleri::titret(const char* ne, int milisaniye) {
    if (engine().store().getInt(keys::kTitresimDurum) == 1) return;
    engine().vibrate(ne, milisaniye);
}

int OyunEfektleri::grubunKalani(Vec2 yer) const {
    int n = 0;
    for (SceneObject* o : object().scene().objects()) {
        if (o->destroyPending() || o->templateName() != "Coin" || !o->activeInScene()) continue;
        const Vec3 p = o->position();
        if (std::abs(p.x - yer.x) < 1e-3f && std::abs(p.y - yer.y) <= kGrupAraligi &&
            std::abs(p.y - yer.y) > 1e-4f)
            ++n;
    }
    return n;
}

void OyunEfektleri::physicsStep() {
    const std::int32_t z = tirmanici ? tirmanici->ziplamaSayaci : 0;
    // The controller raises its counter past 1 in the step it jumps, and only then.
    if (z > sonZiplama_ && z >= 2) cal(ziplamaSesi);
    sonZiplama_ = z;

    const Vec3 p = Karakter->position();
    if (!tirmanici || !tirmanici->raysAt(engine().scene().physics(), {p.x, p.y}).onLadder) return;
    const int sutun = p.x < tirmanici->ortaNokta ? -1 : 1;
    if (sonSutun_ != 0 && sutun != sonSutun_) {
        erkenBasildi_ = false;
        cal(inisSesi);
        titret("land", kInisTitresimi);
    }
    sonSutun_ = sutun;
}

void OyunEfektleri::coinToplandi(Vec2 yer) {
    toplananCoin = toplananCoin < INT32_MAX ? toplananCoin + 1 : toplananCoin;
    seri_ = zaman_ - sonCoinZamani_ <= kSeriAraligi ? std::min(seri_ + 1, 4) : 0;
    sonCoinZamani_ = zaman_;
    cal(coinSesleri[seri_]);
    // A group is the column of coins laid at once, all at one x: the first coin picked up of it
    // counts the group; picking up its last one completes it.
    if (std::abs(yer.x - grupX_) >= 1e-3f || grupToplanan_ >= grupBoyu_) {
        grupX_ = yer.x;
        grupBoyu_ = 1 + grubunKalani(yer);
        grupToplanan_ = 0;
    }
    if (++grupToplanan_ == grupBoyu_ && grupBoyu_ > 1) titret("coinGroup", kCoinGrubuTitresimi);
    if (coinPatlamasi) object().scene().instantiate(*coinPatlamasi, yer);
}

void OyunEfektleri::yonBasildi(int yon) {
    if (oyunBittiGoruldu_) return;
    const Vec3 p = Karakter->position();
    // Toward the column the climber is in; with no jump to follow (before the first ladder, or in
    // the air after a jump); or mid-ladder, where the climb swallows the jump: the press cannot
    // carry the climber across.
    const float ortaNokta = tirmanici ? tirmanici->ortaNokta : 0.0f;
    const bool kendiSutunu = yon > 0 ? !(p.x < ortaNokta) : !(p.x > ortaNokta);
    const bool ziplayamaz = !tirmanici || tirmanici->ziplamaSayaci != 1;
    const climber::LadderRays isinlar =
        tirmanici ? tirmanici->raysAt(engine().scene().physics(), {p.x, p.y}) : climber::LadderRays{};
    const bool merdivenOrtasi = isinlar.onLadder && !isinlar.atLadderEnd;
    if (!kendiSutunu && !ziplayamaz && !merdivenOrtasi) {
        erkenBasildi_ = false;  // a jump from the ladder's end: in time
        return;
    }
    if (Animator* a = yon > 0 ? sagButon : solButon) a->setFloat("Bos", 1.0f);
    bosTemizle_ = true;
    // Mid-ladder toward the other column the press is not lost: the climber leaves the ladder and
    // runs off into nothing. It says so, in the guide and long after it, since that fall is the
    // press's doing.
    if (merdivenOrtasi && !kendiSutunu && !ziplayamaz) erkenBasildi_ = true;
    if (merdivenOrtasi && !kendiSutunu && !ziplayamaz && erkenIsareti) {
        erkenIsaretiniYerlestir();
        erkenIsareti->setActive(true);
        if (Animator* a = erkenIsareti->animator()) a->setFloat("Erken", 1.0f);
    }
}

// Over the climber's head, where the player is looking, high enough that the little hop of the
// spent jump does not carry the climber into it; never up in the score's band.
void OyunEfektleri::erkenIsaretiniYerlestir() {
    auto* pill = erkenIsareti->get<UiElement>();
    const auto* resim = Karakter->get<SpriteRenderer>();
    const Camera* camera = engine().mainCamera();
    const Vec2 screen = engine().screenSize();
    if (!pill || !resim || !camera || screen.y <= 0.0f) return;
    const float scale = UiElement::scaleFor(screen);
    // The safe area's bottom middle: where the cue stands at offset 0.
    pill->anchor = {0.5f, 0.0f};
    pill->offset = {0.0f, 0.0f};
    const Rect origin = pill->screenRect(screen);
    const float h = origin.height;
    const Rect b = resim->worldBounds();
    const float ust = camera->worldToScreen({b.x, b.y + b.height + kErkenYukari, 0.0f}, screen).y;
    const float sinir = screen.y - engine().safeInsets().top - kUstBant * scale - h * 0.5f;
    const float y = std::min(ust + h * 0.5f, sinir);
    pill->offset.y = (y - (origin.y + h * 0.5f)) / scale;
    erkenEkrani_ = screen;
}

void OyunEfektleri::meteorCarpti(Vec2 yer) {
    if (meteorCarpti_ || oyunBittiGoruldu_) return;
    meteorCarpti_ = true;
    carpmaYeri_ = yer;
}

void OyunEfektleri::perFrame() {
    Engine& e = engine();
    zaman_ += e.clock().unscaledFrameTime();
    // The shake starts when "Bos" rises; lowering it a frame later lets the next press start it again.
    if (bosTemizle_) {
        bosTemizle_ = false;
    } else {
        if (sagButon) sagButon->setFloat("Bos", 0.0f);
        if (solButon) solButon->setFloat("Bos", 0.0f);
        if (erkenIsareti)
            if (Animator* a = erkenIsareti->animator()) a->setFloat("Erken", 0.0f);
    }
    // A screen turned while the cue is up: placed again for the new shape.
    if (erkenIsareti && erkenIsareti->activeSelf() && !(e.screenSize() == erkenEkrani_))
        erkenIsaretiniYerlestir();
    if (e.timeScale() > 0.0f) {
        if (e.input().keyWentDown(Key::Right)) yonBasildi(1);
        if (e.input().keyWentDown(Key::Left)) yonBasildi(-1);
    }

    const bool uyari = MeteorUyari && MeteorUyari->activeInScene();
    if (uyari && !uyariGorunuyordu_) {
        cal(uyariSesi);
        titret("warning", kUyariTitresimi);
    }
    uyariGorunuyordu_ = uyari;

    if (coinText) coinText->text = std::to_string(toplananCoin);

    const bool bitti = CanvasKaybettin && CanvasKaybettin->activeSelf();
    if (bitti && !oyunBittiGoruldu_) {
        // A meteor's crash, or the falling tune of a fall: the player hears what ended the run.
        cal(meteorCarpti_ ? meteorSesi : oyunBittiSesi);
        titret("gameover", kOyunSonuTitresimi);
        if (sarsinti) sarsinti->setFloat("OyunBitti", 1.0f);
        if (flas) flas->setFloat("OyunBitti", 1.0f);
        if (dusenKarakter) {
            // A stand-in takes the climber's place and tumbles out of the frozen scene.
            auto* asil = Karakter->get<SpriteRenderer>();
            auto* kopya = dusenKarakter->get<SpriteRenderer>();
            if (asil && kopya) {
                kopya->image = asil->image;
                asil->visible = false;
            }
            if (karakterParlama) karakterParlama->setActive(false);
            dusenKarakter->setPosition(Karakter->position());
            dusenKarakter->setLocalScale(Karakter->worldScale());
            dusenKarakter->setActive(true);
            if (Animator* a = dusenKarakter->animator()) {
                // Knocked away from the rock: toward the side the climber stood of it. The picture's
                // offset is in its own units, so the facing (the x scale's sign) turns it too.
                const float facing = Karakter->worldScale().x < 0.0f ? -1.0f : 1.0f;
                const float away = Karakter->position().x < carpmaYeri_.x ? -1.0f : 1.0f;
                if (!meteorCarpti_)
                    a->setFloat("OyunBitti", 1.0f);
                else
                    a->setFloat(away * facing > 0.0f ? "MeteorSag" : "MeteorSol", 1.0f);
            }
        }
        if (meteorCarpti_ && carpma) {
            carpma->setPosition({carpmaYeri_.x, carpmaYeri_.y, 0.0f});
            carpma->setActive(true);
            if (Animator* a = carpma->animator()) a->setFloat("Carpma", 1.0f);
        }
    }
    oyunBittiGoruldu_ = bitti;
    // The fanfare of a new best waits for the screen that shows it, so the crash is heard alone.
    if (!bitti) {
        rekorCalindi_ = false;
    } else if (!rekorCalindi_ && oyunSonu && oyunSonu->gorunuyor() && oyunSonu->yeniRekor()) {
        rekorCalindi_ = true;
        cal(rekorSesi);
    }
}

}  // namespace roket

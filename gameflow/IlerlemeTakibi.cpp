/*
 * Follows one run from its start height to a single closing. The stored best and last score are
 * read before the first frame; then each frame raises the peak, gives height badges, sorts coins
 * into groups, counts meteors gone by and sets off the record effect once. Coin contacts arrive
 * separately and feed the same groups. The run is closed either by the game-over screen or by the
 * program's end, and `bitti_` keeps the second from counting it again.
 */
#include "IlerlemeTakibi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "common/StoreKeys.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/OyunEfektleri.h"
#include "gameflow/RozetAfisi.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {

// A coin group counts as passed once the climber is this far above its top coin; a meteor as
// dodged once it has fallen this far below the climber.
constexpr float kGrupGecildi = 0.4f;
constexpr float kMeteorGecti = 0.4f;

// "{d}" becomes the metres, from hundredths, as the score is written.
std::string yerineKoy(std::string metin, std::int64_t yuzdeBir) {
    char sayi[32];
    // 1234 becomes "12.34" and 5 becomes "0.05". The value must not be negative, since the
    // remainder would carry its own minus sign.
    std::snprintf(sayi, sizeof sayi, "%lld.%02lld", static_cast<long long>(yuzdeBir / 100),
                  static_cast<long long>(yuzdeBir % 100));
    const std::size_t at = metin.find("{d}");
    if (at != std::string::npos) metin.replace(at, 3, sayi);
    return metin;
}

// "{n}" becomes the number.
std::string sayiKoy(std::string metin, std::size_t n) {
    const std::size_t at = metin.find("{n}");
    if (at != std::string::npos) metin.replace(at, 3, std::to_string(n));
    return metin;
}

}  // namespace

void IlerlemeTakibi::created() { baslangicY_ = Karakter->position().y; }

// Before any frame of the run has written into the stored best.
void IlerlemeTakibi::beforeFirstFrame() {
    Store& store = engine().store();
    oncekiRekor_ = store.getFloat(GunlukParkur::rekorAnahtari());
    sonOyun_ = store.getFloat(keys::kSonOyundakiSkor);
    const float x = Karakter->position().x;
    if (enYuksekCizgi) {
        // Scores are heights above the start, so the start height is added back: a start of -1.0
        // and a best of 12.5 put the line at 11.5.
        enYuksekCizgi->setPosition({x, baslangicY_ + oncekiRekor_, 0.0f});
        enYuksekCizgi->setActive(oncekiRekor_ > 0.0f);
    }
    // A last run at the best's very height would only double its line.
    const bool sonAyri = sonOyun_ > 0.0f && std::abs(sonOyun_ - oncekiRekor_) > 0.05f;
    if (sonOyunCizgi) {
        sonOyunCizgi->setPosition({x, baslangicY_ + sonOyun_, 0.0f});
        sonOyunCizgi->setActive(sonAyri);
    }
}

void IlerlemeTakibi::kazan(ilerleme::Rozet r) {
    // Callers ask again for badges already reached, height badges even on every frame, so the
    // run's list grows only when the store call answers true.
    if (ilerleme::kazan(engine().store(), r)) kosununRozetleri_.push_back(r);
}

void IlerlemeTakibi::cizgiyiYerlestir(SceneObject* cizgi, UiElement* yazi, float skor, bool goster) {
    if (!yazi) return;
    const Camera* camera = engine().mainCamera();
    const Vec2 ekran = engine().screenSize();
    // A caption needs its line active; the height test also keeps the division below from meeting
    // zero.
    bool gorunur = goster && camera && cizgi && cizgi->activeSelf() && ekran.y > 0.0f;
    if (gorunur) {
        // As a fraction of the screen height: 600 of 1000 gives 0.6, which lies inside the default
        // band of 0.27 to 0.8 and becomes the anchor.
        const float y = camera->worldToScreen({0.0f, baslangicY_ + skor, 0.0f}, ekran).y / ekran.y;
        gorunur = y > yaziAlt && y < yaziUst;
        yazi->anchor.y = y;
    }
    yazi->object().setActive(gorunur);
}

void IlerlemeTakibi::coinAlindi(const SceneObject& coin) {
    if (bitti_) return;
    ilerleme::coinToplandi(engine().store());
    // A coin laid since the last frame's look is met here first.
    if (!coinGrubu_.count(coin.id())) coinleriIzle();
    auto it = coinGrubu_.find(coin.id());
    // This count is what later tells a taken group from a missed one; one coin is enough.
    if (it != coinGrubu_.end()) ++gruplar_[it->second].alinan;
}

void IlerlemeTakibi::coinleriIzle() {
    const float y = Karakter->position().y;
    // New coins: those laid in one frame at one x make a group.
    for (SceneObject* o : object().scene().objects()) {
        if (o->destroyPending() || !o->compareTag("Coin") || coinGrubu_.count(o->id())) continue;
        const Vec3 p = o->position();
        // The search starts at this pass's first group, so a coin laid later at the same x opens a
        // new group instead of joining an old one. Coins at x -0.5, -0.5 and 0.5 in one pass make
        // two groups.
        std::size_t g = yeniGrupBasi_;
        while (g < gruplar_.size() && std::abs(gruplarX_[g] - p.x) >= 1e-4f) ++g;
        if (g == gruplar_.size()) {
            // `gruplar_` and `gruplarX_` share their indices, so they must grow together.
            gruplar_.push_back({p.y, 0, false});
            gruplarX_.push_back(p.x);
        }
        gruplar_[g].ust = std::max(gruplar_[g].ust, p.y);
        coinGrubu_[o->id()] = g;
    }
    // Closes this pass's groups to later coins, also when the pass was started by a contact.
    yeniGrupBasi_ = gruplar_.size();
    for (Grup& g : gruplar_) {
        // A group with its top coin at 5.0 is passed above 5.4. The flag then keeps it from being
        // counted again if the climber drops and rises.
        if (g.gecildi || y <= g.ust + kGrupGecildi) continue;
        g.gecildi = true;
        ++gecilenGrup_;
        if (g.alinan == 0) ++kacanGrup_;
    }
}

void IlerlemeTakibi::meteoruIzle() {
    const float y = Karakter->position().y;
    for (SceneObject* o : object().scene().objects()) {
        if (o->destroyPending() || !o->compareTag("DusecekMetero") || gecenMeteorlar_.count(o->id()))
            continue;
        // With the climber at 10.0 a meteor counts once below 9.6; its id is then kept, so it
        // counts once.
        if (o->position().y >= y - kMeteorGecti) continue;
        gecenMeteorlar_.insert(o->id());
        ++kacilanMeteor_;
        ilerleme::meteorKacti(engine().store());
        kazan(ilerleme::Rozet::IlkMeteor);
        if (kacilanMeteor_ >= ilerleme::kOnMeteor) kazan(ilerleme::Rozet::OnMeteor);
    }
}

std::string IlerlemeTakibi::rozetListesi() const {
    if (kosununRozetleri_.empty()) return rozetYokMetni;
    std::string s = rozetOnEk;
    // Up to three badges are all named; from four on, two are named and the rest counted, so four
    // give two names and a rest of 2, and the rest is never a lone one.
    const std::size_t gosterilecek = kosununRozetleri_.size() > 3 ? 2 : kosununRozetleri_.size();
    for (std::size_t i = 0; i < gosterilecek; ++i) {
        if (i > 0) s += ", ";
        // The badge's enum value is the index, so `rozetAdlari` must be filled in the enum's
        // order.
        s += rozetAdlari[static_cast<std::size_t>(kosununRozetleri_[i])];
    }
    // The rest counted in words: "and 2 more", not a bare "+2".
    if (gosterilecek < kosununRozetleri_.size())
        s += " " + sayiKoy(dahaMetni, kosununRozetleri_.size() - gosterilecek);
    return s;
}

void IlerlemeTakibi::oyunBitti() {
    bitti_ = true;
    Store& store = engine().store();
    ilerleme::kosuBitti(store, store.getFloat(keys::kSonOyundakiSkor));
    // Must come before the badge list is written below, or this badge would be missing from it.
    // Groups not yet passed count neither way.
    if (gecilenGrup_ >= ilerleme::kTamCoinGrup && kacanGrup_ == 0) kazan(ilerleme::Rozet::TamCoin);

    if (sebepYazi) {
        const bool erken = efektler && efektler->erkenBasildi() && !erkenMetni.empty();
        // A meteor hit outranks an early press, and without a text for the early press the plain
        // fall is told.
        sebepYazi->text = meteorCarpti_ ? meteorMetni : erken ? erkenMetni : dustunMetni;
    }
    if (rozetYazi) rozetYazi->text = rozetListesi();
    if (farkYazi) {
        // The score shown is where the run ended; the stored best followed its peak.
        const ilerleme::RekoraFark f =
            ilerleme::rekoraFark(oncekiRekor_, store.getFloat(keys::kSonOyundakiSkor), enYuksek_);
        switch (f.tur) {
            case ilerleme::RekoraFark::Tur::IlkRekor:
                farkYazi->text = ilkRekorMetni;
                break;
            case ilerleme::RekoraFark::Tur::Gecti:
                farkYazi->text = yerineKoy(gecilenMetni, f.yuzdeBir);
                break;
            case ilerleme::RekoraFark::Tur::Kaldi:
                farkYazi->text = yerineKoy(kalanMetni, f.yuzdeBir);
                break;
            case ilerleme::RekoraFark::Tur::Berabere:
                farkYazi->text = beraberMetni;
                break;
        }
    }
}

void IlerlemeTakibi::programKapaniyor() {
    if (bitti_) return;
    // The screen can be up before `perFrame` has seen it; the run then gets the full closing,
    // story included.
    if (CanvasKaybettin && CanvasKaybettin->activeSelf()) {
        oyunBitti();
        return;
    }
    bitti_ = true;
    // Without a game over the live score is counted, a height below the start as 0; no story is
    // written and no closing badge given.
    ilerleme::kosuBitti(engine().store(), std::max(0.0f, YuksekSkor::skor));
}

void IlerlemeTakibi::perFrame() {
    Engine& e = engine();
    const bool kaybetti = CanvasKaybettin && CanvasKaybettin->activeSelf();
    if (!bitti_ && !kaybetti) {
        enYuksek_ = std::max(enYuksek_, YuksekSkor::skor);
        for (int i = 0; i < ilerleme::kRozetSayisi; ++i) {
            const ilerleme::Rozet r = ilerleme::rozet(i);
            const float h = ilerleme::yukseklik(r);
            // A height of 0 or less marks a badge that is not earned by climbing, so it is passed
            // over here.
            if (h > 0.0f && enYuksek_ >= h) kazan(r);
        }
        coinleriIzle();
        meteoruIzle();
        // Only a height strictly above an earlier best counts, and with no best stored there is
        // nothing to pass. The flag holds the sound, effect and banner to once a run.
        if (!rekorGecildi_ && oncekiRekor_ > 0.0f && enYuksek_ > oncekiRekor_) {
            rekorGecildi_ = true;
            if (rekorSesi && e.store().getInt(keys::kSesDurum) != 1) rekorSesi->playOnce();
            if (rekorEfekti) rekorEfekti->setFloat("Rekor", 1.0f);
            if (afis) afis->goster(rekorMetni);
        }
    }
    // On the frame the screen appears the watching above is already skipped, so the peak and
    // counts stay as the last frame of play left them.
    if (kaybetti && !bitti_) oyunBitti();
    cizgiyiYerlestir(enYuksekCizgi, enYuksekYazi, oncekiRekor_, !kaybetti);
    cizgiyiYerlestir(sonOyunCizgi, sonOyunYazi, sonOyun_, !kaybetti);
}

}  // namespace roket

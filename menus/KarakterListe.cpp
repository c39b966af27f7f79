#include "KarakterListe.h"

#include <string>

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace roket {

void KarakterListe::browse(int number) { engine().store().setInt(keys::kKarakterNo, number); }

void KarakterListe::K1eBasildi() { browse(1); }
void KarakterListe::K2eBasildi() { browse(2); }
void KarakterListe::K3eBasildi() { browse(3); }
void KarakterListe::K4eBasildi() { browse(4); }
void KarakterListe::K5eBasildi() { browse(5); }
void KarakterListe::K6eBasildi() { browse(6); }
void KarakterListe::K7eBasildi() { browse(7); }
void KarakterListe::K8eBasildi() { browse(8); }
void KarakterListe::K9eBasildi() { browse(9); }
void KarakterListe::K10eBasildi() { browse(10); }
void KarakterListe::K11eBasildi() { browse(11); }
void KarakterListe::K12eBasildi() { browse(12); }
void KarakterListe::K13eBasildi() { browse(13); }
void KarakterListe::K14eBasildi() { browse(14); }
void KarakterListe::K15eBasildi() { browse(15); }

const OperationTable* KarakterListe::operations() const {
    static const Operations<KarakterListe> ops = [] {
        Operations<KarakterListe> o{};
        for (int n = 1; n <= 15; ++n)
            o.add("K" + std::to_string(n) + "eBasildi", [n](KarakterListe& self) { self.browse(n); });
        return o;
    }();
    return &ops;
}

}  // namespace roket

/*
 * Builds one operation per character in a loop, each storing its own number as the character to
 * show.
 */
#include "KarakterListe.h"

#include <string>

#include "common/Karakterler.h"
#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace roket {

void KarakterListe::browse(int number) { engine().store().setInt(keys::kKarakterNo, number); }

const OperationTable* KarakterListe::operations() const {
    static const Operations<KarakterListe> ops = [] {
        Operations<KarakterListe> o{};
        // n is captured by value because the operations outlive the loop; a reference would
        // dangle.
        for (int n = 1; n <= karakter::kSayi; ++n)
            o.add(std::string(karakter::karakter(n).ad) + "eBasildi",
                  [n](KarakterListe& self) { self.browse(n); });
        return o;
    }();
    return &ops;
}

}  // namespace roket

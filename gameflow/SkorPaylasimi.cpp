/*
 * Shows the share button only while the engine can share, and on a press sends the template filled
 * with the score label's current text.
 */
#include "SkorPaylasimi.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

namespace roket {

// Only the first {m} is replaced; a template without one comes back unchanged.
std::string SkorPaylasimi::mesaj(const std::string& sablon, const std::string& yukseklik) {
    std::string out = sablon;
    if (const auto at = out.find("{m}"); at != std::string::npos) out.replace(at, 3, yukseklik);
    return out;
}

void SkorPaylasimi::perFrame() {
    if (!paylasButonu) return;
    const bool can = engine().canShare();
    // Compared first, so setActive is called only on a change.
    if (paylasButonu->activeSelf() != can) paylasButonu->setActive(can);
}

void SkorPaylasimi::Paylas() {
    if (!skor || !engine().canShare()) return;
    engine().shareText(mesaj(sablon, skor->text));
}

const OperationTable* SkorPaylasimi::operations() const {
    static const Operations<SkorPaylasimi> ops{
        {"Paylas", &SkorPaylasimi::Paylas},
    };
    return &ops;
}

}  // namespace roket

#include "AnaMenuKarakterler.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

std::array<SceneObject*, 15> AnaMenuKarakterler::pictures() const {
    return {K1, K2, K3, K4, K5, K6, K7, K8, K9, K10, K11, K12, K13, K14, K15};
}

void AnaMenuKarakterler::perFrame() {
    karakterNo = engine().store().getInt(keys::kSecilenKarakterNo);
    // A number that names no character leaves the pictures as they are.
    if (karakterNo < 0 || karakterNo > 15) return;
    const std::int32_t shown = karakterNo == 0 ? 1 : karakterNo;
    std::int32_t n = 1;
    for (SceneObject* picture : pictures()) picture->setActive(n++ == shown);
}

void AnaMenuKarakterler::karakterMenuyeGit() {
    for (SceneObject* picture : pictures()) picture->setActive(false);
}

const OperationTable* AnaMenuKarakterler::operations() const {
    static const Operations<AnaMenuKarakterler> ops{
        {"karakterMenuyeGit", &AnaMenuKarakterler::karakterMenuyeGit},
    };
    return &ops;
}

}  // namespace roket

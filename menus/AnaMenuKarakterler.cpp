/*
 * Shows the picture of the character whose number is stored, checking again every frame, and hides
 * the others; karakterMenuyeGit hides them all until perFrame next runs with a valid number.
 */
#include "AnaMenuKarakterler.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

void AnaMenuKarakterler::perFrame() {
    karakterNo = engine().store().getInt(keys::kSecilenKarakterNo);
    // A number that names no character leaves the pictures as they are.
    if (karakterNo < 0 || karakterNo > karakter::kSayi) return;
    // 0 counts as character 1, so 0 and 1 both show the first picture.
    const std::int32_t shown = karakterNo == 0 ? 1 : karakterNo;
    std::int32_t n = 1;
    for (SceneObject* picture : resimler) picture->setActive(n++ == shown);
}

void AnaMenuKarakterler::karakterMenuyeGit() {
    for (SceneObject* picture : resimler) picture->setActive(false);
}

const OperationTable* AnaMenuKarakterler::operations() const {
    static const Operations<AnaMenuKarakterler> ops{
        {"karakterMenuyeGit", &AnaMenuKarakterler::karakterMenuyeGit},
    };
    return &ops;
}

}  // namespace roket

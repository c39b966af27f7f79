#include "AnaMenuCoin.h"

#include <string>

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void AnaMenuCoin::perFrame() {
    // Plain decimal: no grouping, a minus sign for a negative total.
    CoinText->get<TextLabel>()->text = std::to_string(engine().store().getInt(keys::kCoinDegeri));
}

}  // namespace roket

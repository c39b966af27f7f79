#include "AnaMenuCoin.h"

#include <string>

#include "gameflow/StoreKeys.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace roket {

void AnaMenuCoin::perFrame() {
    // Plain decimal: no grouping, a minus sign for a negative total.
    CoinText->get<TextLabel>()->text = std::to_string(engine().store().getInt(keys::kCoinDegeri));
}

}  // namespace roket

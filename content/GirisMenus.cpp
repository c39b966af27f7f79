#include "content/SceneParts.h"

namespace roket {

void buildGirisMenus(Scene&, GirisParts&) {}

}  // namespace roket

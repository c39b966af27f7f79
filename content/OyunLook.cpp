#include "content/SceneParts.h"

namespace roket {

void buildOyunLook(Scene&, OyunParts&) {}

}  // namespace roket

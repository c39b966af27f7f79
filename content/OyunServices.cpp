#include "content/SceneParts.h"

namespace roket {

void buildOyunServices(Scene&, OyunParts&) {}

}  // namespace roket

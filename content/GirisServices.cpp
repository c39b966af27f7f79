/*
 * A buildGirisServices that leaves the scene and the parts untouched.
 */
#include "content/SceneParts.h"

namespace roket {

void buildGirisServices(Scene&, GirisParts&) {}

}  // namespace roket

#include "content/SceneParts.h"

namespace roket {

void buildOyunSoundSettings(Scene&, OyunParts&) {}

}  // namespace roket

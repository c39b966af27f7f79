#include "content/SceneParts.h"

namespace roket {

void buildOyunCourse(Scene&, OyunParts&) {}

}  // namespace roket

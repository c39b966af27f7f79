// The scenario parser on any text: a refusal with its line, or a scenario; never a crash, a hang or
// undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    roket::Scenario scenario;
    if (!roket::Scenario::parse(text, "fuzz", scenario)) (void)scenario.quitFrame();
    return 0;
}

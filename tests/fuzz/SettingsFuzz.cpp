// The settings reader on any text: a refusal with its file and line, or settings; never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    roket::Options options;
    (void)roket::applySettingsText(text, "fuzz.toml", options);
    return 0;
}

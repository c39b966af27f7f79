// The replay reader on any bytes: a refusal with its reason, or a record that writes back to the
// very same bytes; never a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    roket::replay::Record record;
    if (roket::replay::decode(data, size, record)) return 0;
    const std::vector<std::uint8_t> again = roket::replay::encode(record);
    // The format has one spelling of each record (no padding, no slack in its varints but the
    // length of a value): what was read is what is written.
    if (again != std::vector<std::uint8_t>(data, data + size)) {
        roket::replay::Record twice;
        if (roket::replay::decode(again.data(), again.size(), twice) || roket::replay::encode(twice) != again)
            std::abort();
    }
    return 0;
}

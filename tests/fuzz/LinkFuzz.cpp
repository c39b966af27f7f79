// The share link's reader on any text: a refusal with its reason, or a run that links back to the
// same run; and the coder on any bytes: what it compresses it expands to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/ReplayLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace replay = roket::replay;
    if (size > 0 && data[0] == '!') {
        // The rest as a record's bytes: the coder round trip, and a link that reads back iff the
        // record does.
        const std::vector<std::uint8_t> bytes(data + 1, data + size);
        const std::vector<std::uint8_t> coded = replay::compress(bytes);
        std::vector<std::uint8_t> back;
        if (!replay::expand(coded.data(), coded.size(), bytes.size(), back) || back != bytes) std::abort();
        if (bytes.empty()) return 0;
        replay::Record fromFile, fromLink;
        std::vector<std::uint8_t> linked;
        const bool good = !replay::decode(bytes.data(), bytes.size(), fromFile);
        const bool read = !replay::readLink("#" + replay::linkFragment(bytes), fromLink, &linked);
        if (good != read || (read && linked != bytes)) std::abort();
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    replay::Record record;
    std::vector<std::uint8_t> bytes;
    if (replay::readLink(text, record, &bytes)) return 0;
    // A link read is a run that links again to itself.
    replay::Record again;
    std::vector<std::uint8_t> againBytes;
    if (replay::readLink(replay::linkFragment(bytes), again, &againBytes) || againBytes != bytes ||
        replay::encode(again) != replay::encode(record))
        std::abort();
    return 0;
}

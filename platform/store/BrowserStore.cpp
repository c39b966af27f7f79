#ifdef __EMSCRIPTEN__
#include "platform/store/BrowserStore.h"

#include <emscripten.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

// The page's side (web/pre.js, Module.roket.values). Kinds: 0 an integer, 1 a float as its bits.
// clang-format off
EM_JS(int, roket_values_usable, (), { return Module["roket"]["values"].usable ? 1 : 0; });
EM_JS(int, roket_values_seeded, (), { return Module["roket"]["values"].seeded ? 1 : 0; });
EM_JS(int, roket_values_count, (), { return Module["roket"]["values"].loaded.length; });
EM_JS(int, roket_values_kind, (int i), { return Module["roket"]["values"].loaded[i].k; });
EM_JS(int, roket_values_value, (int i), { return Module["roket"]["values"].loaded[i].v | 0; });
EM_JS(int, roket_values_key_size, (int i), { return lengthBytesUTF8(Module["roket"]["values"].loaded[i].key) + 1; });
EM_JS(void, roket_values_key, (int i, char* into, int size), {
  stringToUTF8(Module["roket"]["values"].loaded[i].key, into, size);
});
EM_JS(void, roket_values_forget_loaded, (), { Module["roket"]["values"].loaded = []; });
EM_JS(void, roket_values_begin, (int clearFirst, int durable), { Module["roket"]["values"].begin(!!clearFirst, !!durable); });
EM_JS(void, roket_values_put, (const char* key, int kind, int value), {
  Module["roket"]["values"].put(UTF8ToString(key), kind, value);
});
EM_JS(void, roket_values_end, (), { Module["roket"]["values"].end(); });
// clang-format on

namespace roket {

namespace {

using ValueMap = std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>;

class BrowserStoreBackend : public StoreBackend {
public:
    bool load(ValueMap& out) override {
        out.clear();
        const int count = roket_values_count();
        std::vector<char> key;
        for (int i = 0; i < count; ++i) {
            key.assign(static_cast<std::size_t>(roket_values_key_size(i)), '\0');
            roket_values_key(i, key.data(), static_cast<int>(key.size()));
            const std::int32_t value = roket_values_value(i);
            if (roket_values_kind(i) == 0)
                out[std::string(key.data())] = value;
            else
                out[std::string(key.data())] = std::bit_cast<float>(static_cast<std::uint32_t>(value));
        }
        roket_values_forget_loaded();
        return true;
    }

    // Accepted at once: the page writes the record now and keeps it until IndexedDB has it.
    bool commit(bool clearFirst, const std::vector<Change>& changes, bool durable) override {
        roket_values_begin(clearFirst ? 1 : 0, durable ? 1 : 0);
        for (const Change& change : changes) {
            if (const auto* integer = std::get_if<std::int32_t>(&change.value))
                roket_values_put(change.key.c_str(), 0, *integer);
            else
                roket_values_put(
                    change.key.c_str(), 1,
                    static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(std::get<float>(change.value))));
        }
        roket_values_end();
        return true;
    }

    std::string describe() const override { return "IndexedDB (roket-values)"; }
};

}  // namespace

OpenedStore openBrowserStore(const std::string& legacyPath, Log& log) {
    if (!roket_values_usable()) {
        OpenedStore result;
        result.store = std::make_unique<Store>();
        result.outcome = OpenedStore::Outcome::Unsaved;
        log.error("store",
                  "this browser keeps no saved values here; playing from memory, nothing will be saved");
        return result;
    }
    const bool seeded = roket_values_seeded() != 0;
    OpenedStore result;
    result.outcome = OpenedStore::Outcome::Opened;
    result.store = std::make_unique<Store>(std::make_unique<BrowserStoreBackend>(), &log);
    if (seeded || legacyPath.empty() || ::access(legacyPath.c_str(), F_OK) != 0) return result;

    // Never saved as records: the values of the file an earlier build kept, if there is one. Its
    // checks (a damaged file set aside, a journal kept) run as on the desktop, inside the page's
    // memory only: what lies in IndexedDB is never changed.
    OpenedStore earlier = openStore(legacyPath, log);
    const auto ints = earlier.store->ints();
    const auto floats = earlier.store->floats();
    if (ints.empty() && floats.empty()) return result;
    Store& store = *result.store;
    store.deleteAll();  // one commit that empties the records first: the import is whole or absent
    for (const auto& [key, value] : ints) store.setInt(key, value);
    for (const auto& [key, value] : floats) store.setFloat(key, value);
    store.flush();
    log.info("store", "moved " + std::to_string(ints.size() + floats.size()) + " saved values from " +
                          legacyPath + " to IndexedDB records");
    return result;
}

}  // namespace roket
#endif

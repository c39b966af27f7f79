#pragma once
// The state dump: one JSON object with the frame, scene, store, class-wide values, objects and
// the state of labels, toggles, animators, audio, lights and adverts.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace roket {

class Engine;

// Floats print as the shortest text that reads back to the same 32-bit value.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Extra sections ("ads", ...) that services add to the dump.
using DumpSection = std::function<void(Json& root)>;

Json stateDump(Engine& engine, const std::vector<DumpSection>& extra = {});

}  // namespace roket

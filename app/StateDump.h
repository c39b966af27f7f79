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

// The sections of a dump that a run's replay reproduces: the objects, the animators, the lights
// and the class-wide values, the interface's canvases and what they hold aside (they show the
// saved progress and the network, which belong to the process that played the run, as do the
// store, the frame count and the records of sounds and adverts). The world as the screen shows it
// is left out too: a window turned or resized in a run frames the same world another way.
Json runWorld(Engine& engine, const Json& dump);

}  // namespace roket

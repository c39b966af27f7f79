#pragma once
// Scenario files: timed commands, one a line, applied at the start of their frame.
//
//   FRAME COMMAND ARGS...     # comment
//
// Frame 0 is the first frame (after "created", before "before first frame"). Lines that share a
// frame apply in file order. A bad line is refused before the run with its line number and reason.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roket {

class Application;

struct ScenarioLine {
    long long frame = 0;
    std::string verb;
    std::vector<std::string> args;
    int lineNumber = 0;
};

struct ScenarioVerb {
    // Returns an error text for bad arguments, empty when fine.
    std::function<std::string(const std::vector<std::string>&)> check;
    std::function<void(Application&, const std::vector<std::string>&)> apply;
};

using ScenarioVerbs = std::map<std::string, ScenarioVerb>;

// The verbs a scenario understands: the core's and each subsystem's (reachability, adverts).
const ScenarioVerbs& scenarioVerbs();
void addCoreScenarioVerbs(ScenarioVerbs& verbs);

class Scenario {
public:
    // Parses the whole text; on error returns "NAME:LINE: reason".
    static std::optional<std::string> parse(const std::string& text, const std::string& sourceName,
                                            Scenario& out);
    static std::optional<std::string> load(const std::string& path, Scenario& out);  // "-" reads stdin

    // Applies every line of `frame`, in file order. Returns false once a quit has been applied.
    bool applyFrame(Application& app, long long frame);
    std::optional<long long> quitFrame() const;
    bool empty() const { return lines_.empty(); }

private:
    std::vector<ScenarioLine> lines_;
    std::size_t next_ = 0;
};

// Argument checks shared by verbs.
std::string expectCount(const std::vector<std::string>& args, std::size_t n, const char* usage);
bool parseFloatArg(const std::string& s, float& out);
bool parseIntArg(const std::string& s, int& out);

}  // namespace roket

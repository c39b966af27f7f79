// roket: the game, headless runs, scenarios and the built-in player.
#include <cstdio>
#include <string>

#include "app/Application.h"
#include "app/HeadlessDemo.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/ReplayLink.h"
#include "app/UserFolders.h"
#include "app/WindowLoop.h"

int main(int argc, char** argv) {
    roket::Options options;
    // Finding the per-user folders creates nothing, so --help and --version leave no trace.
    const roket::UserFolders folders = roket::userFolders();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(roket::usageText().c_str(), stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--version") {
            std::printf("roket %s\n", ROKET_VERSION);
            return 0;
        }
    for (const std::string& line : roket::moveEarlierFiles(folders))
        std::fprintf(stderr, "roket: %s\n", line.c_str());
    // The per-user settings.toml applies unless --settings names another file.
    if (auto err = roket::parseCommandLine(argc, argv, options,
                                           folders.config.empty() ? "" : folders.config + "settings.toml")) {
        std::fprintf(stderr, "roket: %s\n", err->message.c_str());
        return 2;
    }
    for (const std::string& note : options.notes) std::fprintf(stderr, "roket: %s\n", note.c_str());
    if (options.printLink) {
        roket::replay::Record record;
        std::vector<std::uint8_t> bytes;
        if (roket::replay::looksLikeLink(options.replayFile)) {
            if (auto refusal = roket::replay::readLink(options.replayFile, record, &bytes)) {
                std::fprintf(stderr, "roket: --replay: %s\n", refusal->why.c_str());
                return 2;
            }
        } else if (auto err = roket::replay::readFile(options.replayFile, record)) {
            std::fprintf(stderr, "roket: %s\n", err->c_str());
            return 2;
        } else {
            bytes = roket::replay::encode(record);
        }
        const std::string fragment = roket::replay::linkFragment(bytes);
        if (fragment.empty()) {
            std::fprintf(stderr, "roket: --print-link: the run is too long to share as a link\n");
            return 2;
        }
        std::printf("#%s\n", fragment.c_str());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page goes on calling the game after main() returns: the application lives as long as the page.
    roket::Application& app = *new roket::Application(options);
    if (!app.start()) return 2;
    return options.headless ? app.runHeadless() : roket::runWindow(app);
#else
    int code = 0;
    {
        roket::Application app(options);
        if (!app.start()) return 2;
        code = options.headless ? app.runHeadless() : roket::runWindow(app);
    }
    // No window opened: the demo runs as an application of its own, after this one has ended.
    return code == roket::kPlayHeadlessDemo ? roket::runHeadlessDemo(options) : code;
#endif
}

// The engine's core sits at the bottom of the platform: it reaches drawing, the interface, physics,
// the store and the device only through the interfaces it declares itself, so none of its files
// may include a header of another platform folder (or of the app and game folders above).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every quoted include in `dir` that names a path outside `allowedPrefix`, as "file:line: include".
std::vector<std::string> foreignIncludes(const fs::path& dir, const std::string& allowedPrefix) {
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, include) && m[1].str().rfind(allowedPrefix, 0) != 0)
                found.push_back(entry.path().filename().string() + ":" + std::to_string(n) + ": " +
                                m[1].str());
        }
    }
    return found;
}

TEST(Layering, CoreIncludesOnlyCore) {
    const fs::path core = fs::path(ROKET_SOURCE_DIR) / "platform" / "core";
    ASSERT_TRUE(fs::is_directory(core)) << core;
    std::string list;
    for (const std::string& f : foreignIncludes(core, "platform/core/")) list += "\n  " + f;
    EXPECT_TRUE(list.empty()) << "platform/core includes headers from above it:" << list;
}

// Above core each folder includes only core, itself and the folders below it, so the platform's
// include graph runs one way: draw -> interface -> core; services -> interface; physics and store
// -> core.
TEST(Layering, ThePlatformFoldersIncludeOnlyTheFoldersBelowThem) {
    struct Folder {
        const char* name;
        std::vector<std::string> below;
    };
    const std::vector<Folder> folders = {
        {"interface", {"platform/core/"}},
        {"physics", {"platform/core/"}},
        {"store", {"platform/core/"}},
        {"services", {"platform/core/", "platform/interface/"}},
        {"draw", {"platform/core/", "platform/interface/", "platform/physics/"}},
    };
    for (const Folder& folder : folders) {
        const fs::path dir = fs::path(ROKET_SOURCE_DIR) / "platform" / folder.name;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        std::string list;
        for (const std::string& f : foreignIncludes(dir, std::string("platform/") + folder.name + "/")) {
            const std::string header = f.substr(f.find(": ") + 2);
            bool allowed = false;
            for (const std::string& prefix : folder.below) allowed = allowed || header.rfind(prefix, 0) == 0;
            if (!allowed) list += "\n  " + f;
        }
        EXPECT_TRUE(list.empty()) << "platform/" << folder.name
                                  << " includes headers from beside or above it:" << list;
    }
}

TEST(Layering, TheCheckSeesAForeignInclude) {
    // The scan itself: a file that includes a drawing header is reported with its line.
    const fs::path dir = fs::temp_directory_path() / ("roket-layering-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "A.cpp") << "#include \"platform/core/Engine.h\"\n#include <vector>\n"
                                 << "  #  include \"platform/draw/Camera.h\"\n";
    std::ofstream(dir / "B.txt") << "#include \"platform/store/Store.h\"\n";
    const std::vector<std::string> found = foreignIncludes(dir, "platform/core/");
    fs::remove_all(dir);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "A.cpp:3: platform/draw/Camera.h");
}

}  // namespace

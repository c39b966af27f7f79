// The include graph runs one way. The engine's core sits at the bottom of the platform: it reaches
// drawing, the interface, physics, the store and the device only through the interfaces it
// declares itself, so none of its files may include a header of another platform folder (or of
// the app and game folders above). Above the platform the game's floor (common/) includes only the
// platform, and the game folders include each other only along the arrows ARCHITECTURE.md names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
// include graph runs one way: draw -> interface -> core; device -> interface; physics and store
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
        {"device", {"platform/core/", "platform/interface/"}},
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

// The game's own code: the floor under the script folders, and the script folders.
const char* const kFloor = "common";
const char* const kGameFolders[] = {"gameflow", "climber", "course", "camera", "menus", "online"};

// The arrows between game folders that ARCHITECTURE.md allows, from its lines "- `from/` -> `to/`".
std::set<std::pair<std::string, std::string>> allowedArrows() {
    std::ifstream in(fs::path(ROKET_SOURCE_DIR) / "ARCHITECTURE.md");
    const std::regex arrow(R"(^\s*- `(\w+)/` -> `(\w+)/`)");
    std::set<std::pair<std::string, std::string>> arrows;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, arrow)) arrows.emplace(m[1].str(), m[2].str());
    }
    return arrows;
}

// The folder a quoted include names ("gameflow/Hayalet.h" -> "gameflow"); empty for a header of
// the includer's own folder named without one.
std::string folderOf(const std::string& header) {
    const std::size_t slash = header.find('/');
    return slash == std::string::npos ? std::string() : header.substr(0, slash);
}

TEST(Layering, TheFloorOfTheGameIncludesOnlyThePlatform) {
    const fs::path dir = fs::path(ROKET_SOURCE_DIR) / kFloor;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::string list;
    for (const std::string& f : foreignIncludes(dir, std::string(kFloor) + "/")) {
        const std::string header = f.substr(f.find(": ") + 2);
        if (header.rfind("platform/", 0) != 0 && !folderOf(header).empty()) list += "\n  " + f;
    }
    EXPECT_TRUE(list.empty()) << kFloor << "/ includes game code above it:" << list;
}

// A game folder includes the platform, the floor, itself, and another game folder only along an
// arrow ARCHITECTURE.md names; never content/ or app/. Every arrow named is still in use, so the
// list stays the whole truth in both directions.
TEST(Layering, TheGameFoldersIncludeEachOtherOnlyAlongTheArrowsTheMapNames) {
    const auto arrows = allowedArrows();
    ASSERT_GE(arrows.size(), 5u) << "no arrows read from ARCHITECTURE.md";
    std::set<std::pair<std::string, std::string>> used;
    std::string list;
    for (const char* folder : kGameFolders) {
        const fs::path dir = fs::path(ROKET_SOURCE_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const std::string& f : foreignIncludes(dir, std::string(folder) + "/")) {
            const std::string to = folderOf(f.substr(f.find(": ") + 2));
            if (to.empty() || to == "platform" || to == kFloor) continue;
            if (arrows.count({folder, to}) != 0) {
                used.emplace(folder, to);
                continue;
            }
            list += std::string("\n  ") + folder + "/" + f;
        }
    }
    EXPECT_TRUE(list.empty()) << "includes between game folders that ARCHITECTURE.md names no arrow for:"
                              << list;
    for (const auto& [from, to] : arrows)
        EXPECT_TRUE(used.count({from, to}) != 0)
            << "ARCHITECTURE.md names `" << from << "/` -> `" << to << "/` but nothing includes along it";
    // The menus read the game's flow; the game's flow never reads the menus.
    EXPECT_TRUE(arrows.count({"gameflow", "menus"}) == 0);
}

TEST(Layering, ContentNeverIncludesTheApplication) {
    const fs::path dir = fs::path(ROKET_SOURCE_DIR) / "content";
    std::string list;
    for (const std::string& f : foreignIncludes(dir, "content/"))
        if (folderOf(f.substr(f.find(": ") + 2)) == "app") list += "\n  " + f;
    EXPECT_TRUE(list.empty()) << "content/ includes the application above it:" << list;
}

}  // namespace

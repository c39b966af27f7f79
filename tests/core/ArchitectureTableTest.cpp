// ARCHITECTURE.md's table of where each behaviour lives names every script class of the six game
// folders, in a row whose file column points at the class's own folder. Reads the sources as
// they stand, so a new class without its row fails here with its name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kGameFolders[] = {"gameflow", "climber", "course", "camera", "menus", "online"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Class name -> folder, for every class or struct in a game folder's headers that derives from
// Script directly.
std::map<std::string, std::string> scriptClasses(const fs::path& root) {
    static const std::regex derived(
        R"((?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*(?:public\s+)?(?:roket::)?Script\b)");
    std::map<std::string, std::string> found;
    for (const char* folder : kGameFolders) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".h") continue;
            const std::string text = readFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), derived), end; it != end; ++it)
                found[(*it)[1]] = folder;
        }
    }
    return found;
}

struct Row {
    std::string classes, files;
};

// The rows of the table under "## Where each behaviour lives": its class and file columns.
std::vector<Row> tableRows(const std::string& architecture) {
    std::vector<Row> rows;
    std::istringstream lines(architecture);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Where each behaviour lives";
        if (!inSection || line.rfind("|", 0) != 0) continue;
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream parts(line.substr(1));
        while (std::getline(parts, cell, '|')) cells.push_back(cell);
        if (cells.size() >= 3) rows.push_back({cells[1], cells[2]});
    }
    return rows;
}

}  // namespace

TEST(ArchitectureTable, NamesEveryScriptClassOfTheGameFoldersUnderItsOwnFolder) {
    const fs::path root = ROKET_SOURCE_DIR;
    const auto classes = scriptClasses(root);
    // The six folders hold dozens of script classes: a scan that finds few has lost its way.
    ASSERT_GT(classes.size(), 30u) << "the scan of the game folders' headers found too few classes";
    const std::vector<Row> rows = tableRows(readFile(root / "ARCHITECTURE.md"));
    ASSERT_FALSE(rows.empty()) << "no table under \"## Where each behaviour lives\" in ARCHITECTURE.md";
    std::printf("script classes found: %zu, table rows: %zu\n", classes.size(), rows.size());
    for (const auto& [name, folder] : classes) {
        bool named = false, inFolder = false;
        for (const Row& row : rows) {
            if (row.classes.find("`" + name + "`") == std::string::npos) continue;
            named = true;
            inFolder = inFolder || row.files.find("`" + folder + "/") != std::string::npos;
        }
        EXPECT_TRUE(named) << "ARCHITECTURE.md's table does not name the script class `" << name << "` ("
                           << folder << "/" << name << ".h)";
        EXPECT_TRUE(!named || inFolder)
            << "ARCHITECTURE.md's row for `" << name << "` does not point at `" << folder << "/`";
    }
}

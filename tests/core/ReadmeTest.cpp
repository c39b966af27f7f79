// README.md against the game: every control a player can tap in either scene is named in the
// README's control tables (numbered families may stand as a range, `K1Butonu` ... `K15Butonu`),
// and every command of its set-up block is one that exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"

namespace roket {
namespace {

std::string readme() {
    std::ifstream in(std::string(ROKET_SOURCE_DIR) + "/README.md");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A name with its numbers made into '#': K7Butonu and K15Butonu are one family.
std::string family(const std::string& name) { return std::regex_replace(name, std::regex("[0-9]+"), "#"); }

TEST(Readme, NamesEveryControlOfBothScenes) {
    const std::string text = readme();
    const std::string controls = text.substr(text.find("## Scenario controls"));
    std::set<std::string> named, families;
    const std::regex quoted("`([A-Za-z0-9_]+)`");
    for (auto it = std::sregex_iterator(controls.begin(), controls.end(), quoted);
         it != std::sregex_iterator(); ++it) {
        named.insert((*it)[1]);
        families.insert(family((*it)[1]));
    }
    std::set<std::string> missing;
    for (const char* scene : {"Giris", "Oyun"}) {
        testing::GameRun run({.scene = scene});
        for (const SceneObject* o : run.scene().objects()) {
            if (!o->get<Button>() && !o->get<Toggle>()) continue;
            const std::string& name = o->name();
            if (!named.count(name) && !families.count(family(name))) missing.insert(name);
        }
    }
    std::string list;
    for (const std::string& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << "controls missing from the README's tables:" << list;
}

TEST(Readme, EveryCommandOfTheSetUpBlockExists) {
    const std::string text = readme();
    const std::size_t start = text.find("## Set-up");
    ASSERT_NE(start, std::string::npos);
    const std::string block = text.substr(start, text.find("\n## ", start + 1) - start);
    // The indented lines are the commands; each is `make TARGET [VAR=...]` or a script.
    std::istringstream lines(block);
    std::string line;
    int commands = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("    ", 0) != 0) continue;
        std::string command =
            line.substr(4, line.find('#') == std::string::npos ? std::string::npos : line.find('#') - 4);
        while (!command.empty() && command.back() == ' ') command.pop_back();
        if (command.empty()) continue;
        ++commands;
        std::istringstream words(command);
        std::string tool, target;
        words >> tool >> target;
        if (tool == "make") {
            // `make -n` checks that the target exists without building it.
            const std::string check = "make -s -n -C '" + std::string(ROKET_SOURCE_DIR) + "' " + target +
                                      " BUILD=/nonexistent/readme-check >/dev/null 2>&1";
            EXPECT_EQ(std::system(check.c_str()), 0) << command;
        } else {
            std::ifstream script(std::string(ROKET_SOURCE_DIR) + "/" + tool);
            EXPECT_TRUE(script.good()) << command << ": no such script";
        }
    }
    EXPECT_GE(commands, 2);
}

}  // namespace
}  // namespace roket

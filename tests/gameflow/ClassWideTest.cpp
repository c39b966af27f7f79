// Class-wide values: every value a script class declares goes back to its value at launch with
// the fresh-launch reset, and the dump lists the declared values; every `static` value of a game
// class stands in its class's list, and every class's list is among `classWideLists()`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/ReturnFlag.h"
#include "content/Scenes.h"
#include "menus/PaylasilanKosu.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Scene.h"
#include "tests/support/GameRun.h"

namespace roket {
namespace {

// Each value is first moved and checked to have left its launch value, so the second loop cannot
// pass on values that never changed. One reset then has to bring them all back.
TEST(ClassWide, EveryDeclaredValueMovedAwayComesBackWithTheFreshLaunchReset) {
    testing::GameRun run;
    run.frames(5);
    const SceneObject& anyObject = *run.scene().objects().front();
    // The count and its floor of 30 catch empty or shrunken lists, over which both loops would
    // pass without testing anything.
    int declared = 0;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) {
            ++declared;
            e.disturb(run.engine(), anyObject);
            EXPECT_FALSE(e.atLaunch()) << list->className() << "." << e.field << " did not move";
        }
    EXPECT_GE(declared, 30);
    resetClassWideValues();
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            EXPECT_TRUE(e.atLaunch())
                << list->className() << "." << e.field << " kept its value across a reset";
}

TEST(ClassWide, EveryValueKeptComesBackAfterAnotherEnginesRunChangedIt) {
    // The ghost's engine runs between the player's frames with values of its own.
    testing::GameRun run;
    run.frames(5);
    const SceneObject& anyObject = *run.scene().objects().front();
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) e.disturb(run.engine(), anyObject);
    const auto moved = classWideValues();
    const std::function<void()> putBack = keepClassWideValues();
    resetClassWideValues();
    putBack();
    EXPECT_EQ(classWideValues(), moved);
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            EXPECT_FALSE(e.atLaunch()) << list->className() << "." << e.field << " was not put back";
}

TEST(ClassWide, TheDumpListsEveryDumpedValueOnceAndInTheDeclaredOrder) {
    // Comparing whole vectors checks order, omissions and extras at once. The set then catches two
    // entries sharing one key, which the comparison misses because both sides would hold the
    // duplicate.
    std::vector<std::string> expected;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            if (e.dumped) expected.push_back(list->className() + "." + e.field);
    std::vector<std::string> listed;
    for (const auto& [key, value] : classWideValues()) listed.push_back(key);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_EQ(listed.front(), "AnaMenu.AnaMenuyeDonBasildi");
    EXPECT_EQ(listed.back(), "IlkOyunRehberi.yakalananZiplama");
}

TEST(ClassWide, AValueDeclaredTwiceIsRefusedWithItsName) {
    std::int32_t a = 0;
    try {
        // The two launch values differ, 0 and 1, but the name is the same, and that alone must
        // throw. The message has to carry class and field as "Sinif.a" so the clash can be found.
        ClassWideList("Sinif").value("a", a, 0).value("a", a, 1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Sinif.a"), std::string::npos) << e.what();
    }
}

// What the game folders' headers declare class-wide: for each class, its `static` data members
// (constants aside) and whether it has a `classWide()` list, read from the sources as they stand.
struct DeclaredClass {
    std::vector<std::string> statics;  // "name (file:line)"
    std::vector<std::string> fields;
    bool hasList = false;
};

std::map<std::string, DeclaredClass> declaredClassWide() {
    namespace fs = std::filesystem;
    static const std::regex opens(R"(^\s*(?:class|struct)\s+(\w+)\b[^;]*\{)");
    static const std::regex data(
        R"(^\s*static\s+(?!const\b|constexpr\b)(?:inline\s+)?[^=;(]+?\b(\w+)\s*(?:=[^;]*)?;)");
    static const std::regex list(R"(^\s*static\s+const\s+ClassWideList&\s+classWide\(\))");
    std::map<std::string, DeclaredClass> found;
    for (const char* folder : {"gameflow", "climber", "course", "camera", "menus", "online"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ROKET_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::vector<std::pair<std::string, int>> open;  // the classes around a line, with their depth
            int depth = 0;
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                const bool opensHere = std::regex_search(line, m, opens);
                if (opensHere) open.emplace_back(m[1].str(), depth + 1);
                // A member of the innermost class: a line in its body, outside any nested braces.
                if (!opensHere && !open.empty() && open.back().second == depth) {
                    const std::string& cls = open.back().first;
                    if (std::regex_search(line, m, data))
                        found[cls].statics.push_back(m[1].str() + " (" + std::string(folder) + "/" +
                                                     entry.path().filename().string() + ":" +
                                                     std::to_string(n) + ")");
                    if (std::regex_search(line, list)) found[cls].hasList = true;
                }
                for (char c : line) {
                    if (c == '{') ++depth;
                    if (c == '}') {
                        if (!open.empty() && open.back().second == depth) open.pop_back();
                        --depth;
                    }
                }
            }
        }
    }
    return found;
}

TEST(ClassWide, EveryStaticValueOfAGameClassStandsInItsClasssListAndEveryListIsRead) {
    std::map<std::string, std::set<std::string>> listed;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) listed[list->className()].insert(e.field);
    // The offer of a shared run is reset apart: the application's, never part of a run's replay.
    for (const ClassWideEntry& e : PaylasilanKosu::classWide().entries())
        listed["PaylasilanKosu"].insert(e.field);

    const auto declared = declaredClassWide();
    int statics = 0;
    for (const auto& [cls, d] : declared) {
        if (d.hasList) {
            EXPECT_TRUE(listed.count(cls) != 0) << cls << "::classWide() is not among classWideLists()";
        }
        for (const std::string& s : d.statics) {
            ++statics;
            const std::string name = s.substr(0, s.find(' '));
            EXPECT_TRUE(listed[cls].count(name) != 0)
                << cls << "::" << s << " is a class-wide value that " << cls << "'s list does not declare";
        }
    }
    EXPECT_GE(statics, 30) << "the headers of the game folders were not read";
    // The return flag lives on the floor (common/) and the menu lists it.
    EXPECT_TRUE(listed["AnaMenu"].count("AnaMenuyeDonBasildi") != 0);
    ReturnFlag::AnaMenuyeDonBasildi = 3;
    resetClassWideValues();
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
}

}  // namespace
}  // namespace roket

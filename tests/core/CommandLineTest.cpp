// The command line, the settings file and the per-user folders as a newcomer meets them: nothing
// surprising is done with a value, nothing is created by a question, and a damaged file of the
// game's own does not stop the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/UserFolders.h"

namespace roket {
namespace {

namespace fs = std::filesystem;

// Returns an empty optional when the words are accepted and the error otherwise, so tests read
// EXPECT_FALSE(parse(...)) as "accepted". The words come in by value, so adding the program's name
// never changes the caller's list. They are bare pointers: a string whose c_str() is passed must
// outlive the call.
std::optional<OptionsError> parse(std::vector<const char*> words, Options& o,
                                  const std::string& userFile = {}) {
    // The program's name takes the first place, as in main's argv. Without it the first option of
    // each test would stand where the name belongs.
    words.insert(words.begin(), "roket");
    return parseCommandLine(static_cast<int>(words.size()), words.data(), o, userFile);
}

// Whatever an earlier run left under this name is wiped first, so a test starts from an empty
// folder. Two tests that share a name would wipe each other's files. The path comes back without a
// closing slash.
std::string fresh(const std::string& name) {
    const std::string dir = ::testing::TempDir() + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Makes the parent folders as needed and replaces what the file held. The stream is a temporary
// that closes at the end of its statement, so the text is there for the next line to read.
void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A file that is not there reads as empty text, so a comparison with the expected text fails
// without an exception.
std::string read(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CommandLine, AValueThatLooksLikeAnOptionIsAValueLeftOut) {
    // Each option is followed by --headless, a real option. Taken as the value, it would name a
    // file or scene "--headless" and the run would quietly lose its headless flag.
    for (const char* option : {"--store", "--scenario", "--settings", "--log", "--scene", "--seed"}) {
        Options o;
        const auto err = parse({option, "--headless"}, o);
        ASSERT_TRUE(err) << option;
        EXPECT_NE(err->message.find(std::string(option) + ": needs a value"), std::string::npos)
            << err->message;
    }
    // A leading dash alone does not make a word an option. "-" is taken as the scenario's file,
    // and "-3" gets as far as the number check, so its message speaks of the number and not of a
    // missing value.
    Options o;
    EXPECT_FALSE(parse({"--headless", "--scenario", "-"}, o)) << "'-' is standard input";
    EXPECT_EQ(o.scenarioFile, "-");
    const auto negative = parse({"--frames", "-3"}, o);
    ASSERT_TRUE(negative);
    EXPECT_NE(negative->message.find("'-3' is not a whole number"), std::string::npos) << negative->message;
}

TEST(CommandLine, HelpAndVersionAnswerWhateverElseIsThere) {
    const std::string dir = fresh("help-bad-settings");
    const std::string file = dir + "/settings.toml";
    write(file, "lang = \"en\"\n");
    // Each row but the plain ones holds something that is refused elsewhere: a settings file with
    // an unknown name, an unknown option, or --store with no value. The bad file is also the
    // per-user file in every row.
    for (std::vector<const char*> words :
         std::vector<std::vector<const char*>>{{"--help"},
                                               {"-h"},
                                               {"--version"},
                                               {"--settings", file.c_str(), "--help"},
                                               {"--frobnicate", "--version"},
                                               {"--store", "--help"}}) {
        Options o;
        EXPECT_FALSE(parse(words, o, file)) << words.back();
        // Options are made anew for each row, so a flag set by the row before cannot pass this
        // one.
        EXPECT_TRUE(o.help || o.version);
    }
}

TEST(CommandLine, ABadPerUserSettingsFileIsNamedAndPassedOverWithTheDefaults) {
    const std::string dir = fresh("bad-user-settings");
    const std::string file = dir + "/settings.toml";
    // Good lines before the bad one are passed over too: the whole file goes, not half of it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"log = \"debug\"\nlang = \"en\"\n", "settings.toml:2: unknown setting 'lang'"},
        {"log = \"debug\"\nlog = info\n", "settings.toml:2: cannot read 'log = info'"},
        {"log = \"debug\"\n[ads]\ncountdown = -1\n", "settings.toml:3: ads.countdown: '-1'"},
    };
    // The same file is read twice, once as the per-user file and once named with --settings. Only
    // the second way makes its error end the parse.
    for (const auto& [text, said] : cases) {
        write(file, text);
        Options o;
        EXPECT_FALSE(parse({"--headless"}, o, file)) << text;
        // Every text opens with a valid log = "debug". Finding "warning", the default, shows that
        // this first line was not kept when a later one failed.
        EXPECT_EQ(o.log, "warning") << text;
        // Must stop the test on failure, since the next lines read notes[0].
        ASSERT_EQ(o.notes.size(), 1u) << text;
        EXPECT_NE(o.notes[0].find(said), std::string::npos) << o.notes[0];
        EXPECT_NE(o.notes[0].find("passed over"), std::string::npos) << o.notes[0];
        // Named with --settings, the same file is refused.
        Options given;
        // A separate Options keeps the note from the first parse out of this one. No per-user file
        // is passed here, so the error can come only from the named file.
        const auto err = parse({"--headless", "--settings", file.c_str()}, given);
        ASSERT_TRUE(err) << text;
        EXPECT_NE(err->message.find(said), std::string::npos) << err->message;
    }
}

TEST(CommandLine, SettingsErrorsAreInTheGamesOwnWordsWithTheirLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"log = info\n",
         "s.toml:1: cannot read 'log = info': a setting is written name = value, with text in double quotes"},
        {"log = \"info\"\n[ads\n", "s.toml:2: cannot read '[ads'"},
        {"[ads]\nload_delay = \"soon\"\n", "s.toml:2: ads.load_delay: 'soon' is not a number of seconds"},
        {"[ads]\ncountdown = \"nan\"\n", "s.toml:2: ads.countdown: 'nan' is not a number of seconds"},
        {"[ads]\n\nload_fails = \"maybe\"\n", "s.toml:3: ads.load_fails: 'maybe' is neither true nor false"},
    };
    for (const auto& [text, said] : cases) {
        Options o;
        const auto err = applySettingsText(text, "s.toml", o);
        ASSERT_TRUE(err) << text;
        EXPECT_NE(err->message.find(said), std::string::npos) << err->message;
        // This phrase would mean that a parser's own message had been passed on in place of the
        // game's wording.
        EXPECT_EQ(err->message.find("Error while parsing"), std::string::npos) << err->message;
    }
    Options o;
    // A number of seconds may stand bare or in quotes. So "soon" and "nan" above are refused for
    // what they say, not for being text.
    EXPECT_FALSE(
        applySettingsText("[ads]\nload_delay = 0.5\ncountdown = \"3\"\nload_fails = true\n", "s.toml", o));
}

TEST(CommandLine, ARefusalRepeatsTheValueRefused) {
    Options o;
    const auto err = parse({"--render-scale", "0.1"}, o);
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("'0.1'"), std::string::npos) << err->message;
}

TEST(CommandLine, WhatOnlyOneKindOfRunUsesIsRefusedInTheOther) {
    // --dt is refused with no mode named as well as with --window, because a run that names
    // neither --headless nor --bot is a window.
    const std::vector<std::vector<const char*>> bad = {{"--headless", "--window"},
                                                       {"--headless", "--render-scale", "0.5"},
                                                       {"--dt", "0.02"},
                                                       {"--window", "--dt", "0.02"}};
    for (const auto& words : bad) {
        Options o;
        // The message reads words[1], so every row added here needs at least two words.
        EXPECT_TRUE(parse(words, o)) << words[0] << " " << words[1];
    }
    Options o;
    EXPECT_FALSE(parse({"--window", "--frames", "10", "--dump"}, o))
        << "a window stops after its frames and dumps";
}

TEST(CommandLine, HeadlessAndBotRunsKeepNothingUnlessTheCommandLineNamesAStore) {
    const std::string dir = fresh("headless-store");
    // The settings file names a store of its own. Headless and bot runs must still end with
    // "memory", so a test or bot run cannot write into a player's save.
    write(dir + "/settings.toml", "store = \"" + dir + "/from-settings.db\"\n");
    struct Case {
        std::vector<const char*> words;
        std::string store;
    };
    // Three outcomes: "memory" for a headless or bot run, the path given with --store when there
    // is one, and the settings' store for a window.
    const std::vector<Case> cases = {
        {{"--headless"}, "memory"},
        {{"--bot"}, "memory"},
        {{"--headless", "--scene", "Oyun", "--bot"}, "memory"},
        {{"--headless", "--store", "/tmp/x.db"}, "/tmp/x.db"},
        {{"--bot", "--store", "/tmp/x.db"}, "/tmp/x.db"},
        {{}, dir + "/from-settings.db"},  // a window takes the settings' store
    };
    for (const Case& c : cases) {
        Options o;
        ASSERT_FALSE(parse(c.words, o, dir + "/settings.toml"));
        // The window's row has no words, so words[0] may be read only after the check for empty.
        EXPECT_EQ(o.store, c.store) << (c.words.empty() ? "(window)" : c.words[0]);
    }
}

TEST(UserFolders, FollowTheBaseDirectoryRules) {
    const std::string home = fresh("xdg-home");
    struct Case {
        std::map<std::string, std::string> env;
        std::string config, data, cache, problem;
    };
    // The variables are given with and without a closing slash ("/c" and "/d/"), and the results
    // have exactly one either way. When HOME cannot be used and no variable stands in, all three
    // paths are empty and the problem says why.
    const std::vector<Case> cases = {
        {{{"HOME", home}},
         home + "/.config/roket/",
         home + "/.local/share/Roket/Roket/",
         home + "/.cache/roket/",
         ""},
        {{{"HOME", home}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d/"}, {"XDG_CACHE_HOME", "/k"}},
         "/c/roket/",
         "/d/Roket/Roket/",
         "/k/roket/",
         ""},
        // Relative values (and an unexpanded '~') are ignored, as the rules say.
        {{{"HOME", home}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "~/conf"}, {"XDG_CACHE_HOME", ""}},
         home + "/.config/roket/",
         home + "/.local/share/Roket/Roket/",
         home + "/.cache/roket/",
         ""},
        {{}, "", "", "", "HOME is not set"},
        {{{"HOME", "relative"}}, "", "", "", "HOME (relative) is not an absolute path"},
        {{{"HOME", home + "/missing/x"}},
         "",
         "",
         "",
         "HOME (" + home + "/missing/x) is not a folder that exists"},
        // An absolute variable still works without a home.
        {{{"XDG_DATA_HOME", "/d"}}, "", "/d/Roket/Roket/", "", ""},
    };
    for (const Case& c : cases) {
        // The variables come through a lookup function, so the test never touches the process's
        // real environment. A null pointer stands for a variable that is not set, which differs
        // from one set to nothing.
        const UserFolders f = userFolders([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(f.config, c.config);
        EXPECT_EQ(f.data, c.data);
        EXPECT_EQ(f.cache, c.cache);
        EXPECT_EQ(f.problem, c.problem);
    }
    // Checked after all the cases, several of which gave paths below this home.
    EXPECT_TRUE(fs::is_empty(home)) << "finding the folders creates nothing";
}

TEST(UserFolders, AFolderIsMadeWithItsParentsPrivateOrTheReasonGiven) {
    const std::string dir = fresh("make-folder");
    // An empty string means the folder was made; any other text is the reason it was not.
    EXPECT_EQ(makeFolder(dir + "/a/b/"), "");
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/a").c_str(), &st), 0);
    // The mode is read from the parent "a", not from "b", to show that folders made on the way are
    // private too. The mask leaves only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // An ordinary file now stands where a parent folder is needed. The reason must name that file,
    // not the longer path that was asked for.
    write(dir + "/file", "x");
    EXPECT_NE(makeFolder(dir + "/file/sub").find("/file: something that is no folder is there"),
              std::string::npos);
}

TEST(UserFolders, WhatEarlierBuildsKeptBesideTheSaveMovesOnceAndNothingIsLost) {
    const std::string home = fresh("move-earlier");
    // Config, data and cache lie in three separate folders, so each move can be seen by where a
    // file ends up.
    UserFolders f{home + "/config/roket/", home + "/data/Roket/Roket/", home + "/cache/roket/", ""};
    write(f.data + "settings.toml", "log = \"info\"\n");
    write(f.data + "art-cache/coin-1-16x16.png", "png");
    write(f.data + "roket.db", "the save");
    const auto lines = moveEarlierFiles(f);
    // Two things move, the settings and the art cache, but one line comes back, and it speaks of
    // the settings.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("settings moved from"), std::string::npos) << lines[0];
    EXPECT_EQ(read(f.config + "settings.toml"), "log = \"info\"\n");
    EXPECT_EQ(read(f.cache + "art-cache/coin-1-16x16.png"), "png");
    EXPECT_FALSE(fs::exists(f.data + "settings.toml"));
    EXPECT_EQ(read(f.data + "roket.db"), "the save") << "the save stays where it is";
    // Nothing is left to move, so the second call does nothing and reports nothing. That lets it
    // run at every start.
    EXPECT_TRUE(moveEarlierFiles(f).empty()) << "once";
    // A file already in the new place wins; the earlier one is left as it is, not written over.
    write(f.data + "settings.toml", "log = \"debug\"\n");
    // With a file in both places nothing moves and no line is returned. Both texts are then read
    // back to show that neither was replaced.
    EXPECT_TRUE(moveEarlierFiles(f).empty());
    EXPECT_EQ(read(f.config + "settings.toml"), "log = \"info\"\n");
    EXPECT_EQ(read(f.data + "settings.toml"), "log = \"debug\"\n");
}

}  // namespace
}  // namespace roket

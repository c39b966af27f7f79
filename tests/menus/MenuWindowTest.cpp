// The real program in a window under Xvfb: from the menu through the shop and the settings into a
// run and back, by pressing the buttons on screen, with screenshots of each screen on the way.
// The screenshots stay in the build folder (menus/screenshots) for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Runs argv with standard output to `out`; the exit status, or -1 when it could not start.
int run(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<float> grey;  // 0..1 per pixel
    float mean() const {
        double sum = 0.0;
        for (float g : grey) sum += g;
        return grey.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(grey.size()));
    }
};

Picture load(const fs::path& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            p.grey.push_back((row[4 * x] + row[4 * x + 1] + row[4 * x + 2]) / (3.0f * 255.0f));
    }
    SDL_FreeSurface(s);
    return p;
}

float difference(const Picture& a, const Picture& b) {
    if (a.grey.size() != b.grey.size() || a.grey.empty()) return 1.0f;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.grey.size(); ++i) sum += std::fabs(a.grey[i] - b.grey[i]);
    return static_cast<float>(sum / static_cast<double>(a.grey.size()));
}

// Frames are counted by the window's own clock; each transition needs well under a second.
const char* kJourney = R"(0 set-int coinDegeri 1300
0 set-int K3SatinAlindi 1
0 set-float yuksekSkor 42.5
0 set-float SonOyundakiSkor 17.25
40 press MagazaButonu
80 press K7Butonu
120 press MagazaGeriButonu
140 press AyarlarButonu
170 press VerileriSifirlaButonu
200 press SifirlamaHayirButonu
210 press AyarlarGeriButonu
230 dump
240 press OynaButonu
340 dump
360 press DurdurButonu
400 press DurdurmaMenuButonu
520 dump
530 quit
)";

}  // namespace

TEST(MenuWindow, AJourneyThroughTheMenusIntoARunAndBackByItsButtons) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    const fs::path dir = fs::path(ROKET_MENU_SHOTS) / "screenshots";
    fs::create_directories(dir);
    for (const char* name : {"menu", "shop", "shop-browsed", "settings", "confirm", "game", "pause", "back"})
        fs::remove(dir / (std::string(name) + ".png"));
    const fs::path scenario = dir / "journey.txt";
    std::ofstream(scenario) << kJourney;

    // Under the sanitizers the windowed program exits with the X, D-Bus and GL libraries' own
    // allocations still held; those are not the game's, so leak checking stays with the in-process
    // suites.
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::optional<std::string> asan = given ? std::optional<std::string>(given) : std::nullopt;
    const std::string sanitizer = (asan && !asan->empty() ? *asan + ":" : std::string()) + "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
    ::setenv("ROKET_SCREENSHOT_DIR", dir.c_str(), 1);
    ::setenv("ROKET_SCREENSHOTS",
             "30:menu,70:shop,110:shop-browsed,160:settings,190:confirm,350:game,390:pause,510:back", 1);
    const int status = run({"xvfb-run", "-a", "-s", "-screen 0 450x800x24", ROKET_BINARY, "--window",
                            "--store", "memory", "--scenario", scenario.string()},
                           dir / "dumps.jsonl");
    ::unsetenv("ROKET_SCREENSHOTS");
    ::unsetenv("ROKET_SCREENSHOT_DIR");
    if (asan)
        ::setenv("ASAN_OPTIONS", asan->c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(status, 0);

    // The three dumps: the menu, the run, the menu again with the phase and flag settled.
    std::ifstream dumps(dir / "dumps.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(dumps, line);)
        if (line.rfind("{", 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"scene\":\"Giris\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"coinDegeri\":1300"), std::string::npos)
        << "cancelling the wipe kept the coins";
    EXPECT_NE(lines[1].find("\"scene\":\"Oyun\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"scene\":\"Giris\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"AnaMenu.MenuDegiskeni\":1"), std::string::npos);
    EXPECT_NE(lines[2].find("\"AnaMenu.AnaMenuyeDonBasildi\":0"), std::string::npos);

    ASSERT_EQ(SDL_Init(0), 0);
    const Picture menu = load(dir / "menu.png");
    const Picture shop = load(dir / "shop.png");
    const Picture browsed = load(dir / "shop-browsed.png");
    const Picture settings = load(dir / "settings.png");
    const Picture back = load(dir / "back.png");
    ASSERT_GT(menu.width, 0);
    ASSERT_GT(shop.width, 0);
    ASSERT_GT(settings.width, 0);
    ASSERT_GT(back.width, 0);
    EXPECT_GT(difference(menu, shop), 0.03f) << "the shop replaces the main panel";
    EXPECT_GT(difference(shop, browsed), 0.005f) << "another character is on show";
    EXPECT_LT(settings.mean(), menu.mean()) << "the settings dim the menu behind them";
    EXPECT_LT(difference(menu, back), 0.02f) << "back in the menu as it was left, but for the readouts";
    SDL_Quit();
}

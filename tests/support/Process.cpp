/*
 * Finds and runs programs for tests without a shell. runProgram() builds the argument and
 * environment arrays, spawns the child and blocks until it ends; onPath() searches the same PATH
 * beforehand.
 */
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace roket::testing {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
        // With PATH "/bin:/usr/bin" the ends are 4 and 13; the start then becomes 14 and the loop
        // stops.
        const std::size_t end = std::min(all.find(':', start), all.size());
        std::error_code ec;
        if (fs::exists(fs::path(all.substr(start, end - start)) / program, ec)) return true;
        start = end + 1;
    }
    return false;
}

int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::string& errorFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnv);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Later options win, so the leak setting follows the inherited ones. The entry stands ahead of
    // the inherited environment because getenv finds the first match.
    envStrings.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                         "detect_leaks=0");
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only once envStrings is complete, as growing it could move the strings.
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child killed by a signal has no exit status and gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace roket::testing

/*
 * Works out three per-user folders from environment variables, creates folders on demand and moves
 * older files into place. userFolders only computes paths and reports a problem as text;
 * makeFolder touches the disk, and moveEarlierFiles calls it just before a move needs its target.
 * Failures come back as strings, so the caller decides what to show.
 */
#include "UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace roket {

namespace fs = std::filesystem;

namespace {

// stat follows links, so a link to a folder counts as one.
bool isFolder(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so even a dangling link counts as present and a move will not
// replace it.
bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

UserFolders userFolders(const std::function<const char*(const char*)>& environment) {
    UserFolders f;
#ifdef __EMSCRIPTEN__
    // A page has one folder of its own (kept in IndexedDB): everything lives there, as before.
    (void)environment;
    // The strings copy the path, which SDL allocated and which must go back through SDL_free.
    if (char* path = SDL_GetPrefPath("Roket", "Roket")) {
        f.config = f.data = f.cache = path;
        SDL_free(path);
    } else {
        f.problem = "the browser gave no folder";
    }
    return f;
#else
    auto get = [&](const char* name) -> std::string {
        const char* v = environment ? environment(name) : nullptr;
        return v ? std::string(v) : std::string();
    };
    // Only an absolute path counts: a relative one would make folders wherever the game was started
    // from, and '~' is no folder name a shell would have left unexpanded on purpose.
    auto absolute = [](const std::string& p) { return !p.empty() && p.front() == '/'; };
    const std::string home = get("HOME");
    std::string homeProblem;
    if (home.empty())
        homeProblem = "HOME is not set";
    else if (!absolute(home))
        homeProblem = "HOME (" + home + ") is not an absolute path";
    else if (!isFolder(home))
        homeProblem = "HOME (" + home + ") is not a folder that exists";
    // An absolute variable wins even when HOME is unusable. With HOME=/h and XDG_CONFIG_HOME=cfg,
    // the relative value is ignored and the result is /h/.config.
    auto base = [&](const char* variable, const char* underHome) -> std::string {
        std::string v = get(variable);
        if (absolute(v)) return v;
        if (!homeProblem.empty()) return {};
        return home + "/" + underHome;
    };
    // Trailing separators are trimmed first: "/x//" with "roket" gives "/x/roket/", and "/" gives
    // "/roket/". An empty base stays empty.
    auto folder = [](std::string b, const char* name) {
        if (b.empty()) return b;
        while (b.size() > 1 && b.back() == '/') b.pop_back();
        return b + (b == "/" ? "" : "/") + name + "/";
    };
    f.config = folder(base("XDG_CONFIG_HOME", ".config"), "roket");
    f.data = folder(base("XDG_DATA_HOME", ".local/share"), "Roket/Roket");
    f.cache = folder(base("XDG_CACHE_HOME", ".cache"), "roket");
    // Only a missing data folder raises the problem: an absolute XDG_DATA_HOME is enough to save,
    // whatever HOME holds.
    if (f.data.empty()) f.problem = homeProblem;
    return f;
#endif
}

UserFolders userFolders() {
    return userFolders([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::string makeFolder(const std::string& folder) {
    if (folder.empty()) return "no folder";
    if (isFolder(folder)) return {};
    // Parent by parent, so that each new one gets 0700 and the one that fails is named.
    fs::path path = fs::path(folder).lexically_normal();
    // A trailing separator leaves an empty last part, which is cut off here so that the loop sees
    // real names only.
    if (path.filename().empty()) path = path.parent_path();
    std::string built;
    for (const fs::path& part : path) {
        if (part == "/") {
            built = "/";
            continue;
        }
        built += (built.empty() || built.back() == '/' ? "" : "/") + part.string();
        if (isFolder(built)) continue;
        // EEXIST is accepted when a folder is there by now, as when another process made it after
        // the test above.
        if (::mkdir(built.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(built)))
            return "cannot create " + built + ": " +
                   (errno == EEXIST ? std::string("something that is no folder is there")
                                    : std::strerror(errno));
    }
    return {};
}

std::vector<std::string> moveEarlierFiles(const UserFolders& f) {
    std::vector<std::string> lines;
    // When both are one folder, as in a browser, the settings are already in place.
    if (f.data.empty() || f.data == f.config) return lines;
    auto move = [&](const std::string& from, const std::string& folder, const std::string& to,
                    bool keepOnFailure) {
        if (!exists(from) || exists(to)) return;
        if (std::string why = makeFolder(folder); !why.empty()) {
            lines.push_back(from + " left where it is: " + why);
            return;
        }
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec && !keepOnFailure) {
            // A cache is only a cache: what cannot be moved (another file system) goes.
            fs::remove_all(from, ec);
            return;
        }
        // A rename cannot cross file systems, so the file is copied, and the source is removed
        // only once the copy has succeeded.
        if (ec && ec == std::errc::cross_device_link) {
            fs::copy(from, to, fs::copy_options::recursive, ec);
            if (!ec) fs::remove(from, ec);
        }
        if (ec)
            lines.push_back(from + " left where it is: cannot move it to " + to + " (" + ec.message() + ")");
        else if (keepOnFailure)
            lines.push_back("settings moved from " + from + " to " + to);
    };
    move(f.data + "settings.toml", f.config, f.config + "settings.toml", true);
    move(f.data + "art-cache", f.cache, f.cache + "art-cache", false);
    return lines;
}

}  // namespace roket

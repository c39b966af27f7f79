/*
 * Finds the assets folder once and turns asset names into paths of existing files under it. path()
 * checks the name with validName(), then joins it to the cached folder(); a bad name, no folder or
 * no such file all come back as an empty string. The arriving flag is separate state that path()
 * does not consult.
 */
#include "platform/interface/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace roket {

namespace {
bool isFolder(const std::string& p) {
    // With an error_code a failed query counts as "not a folder"; the overload without one would
    // throw.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::string findFolder() {
    if (const char* env = std::getenv("ROKET_ASSETS"); env && isFolder(env)) return env;
    if (char* base = SDL_GetBasePath()) {
        const std::string b = base;
        SDL_free(base);
        if (isFolder(b + "assets")) return b + "assets";
        if (isFolder(b + "../assets")) return b + "../assets";
#ifdef ROKET_ASSETS_FROM_BINARY
        // Installed: share/roket under the prefix the binary lies in (see packaging/Install.cmake).
        if (const std::string installed = b + ROKET_ASSETS_FROM_BINARY; isFolder(installed))
            return std::filesystem::path(installed).lexically_normal().string();
#endif
    }
#ifdef ROKET_SOURCE_DIR
    if (isFolder(ROKET_SOURCE_DIR "/assets")) return ROKET_SOURCE_DIR "/assets";
#endif
    return {};
}
bool lateFilesArriving = false;
}  // namespace

bool Assets::arriving() { return lateFilesArriving; }

void Assets::setArriving(bool arriving) { lateFilesArriving = arriving; }

const std::string& Assets::folder() {
    // Searched on the first call and kept even when empty, so a later change of ROKET_ASSETS has
    // no effect.
    static const std::string f = findFolder();
    return f;
}

bool Assets::validName(const std::string& name) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::string Assets::path(const std::string& name, const char* extension) {
    if (!validName(name) || folder().empty()) return {};
    std::string p = folder() + "/" + name + extension;
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p : std::string();
}

}  // namespace roket

#pragma once
// The per-user folders, placed as the XDG Base Directory rules say: settings in
// $XDG_CONFIG_HOME/roket/, the art cache in $XDG_CACHE_HOME/roket/, the saved values in
// $XDG_DATA_HOME/Roket/Roket/ (where every earlier build kept them). A variable that is unset,
// empty or not an absolute path stands for its default under $HOME (~/.config, ~/.cache,
// ~/.local/share). Finding the folders creates nothing: `makeFolder` does, when a file is written.
#include <functional>
#include <string>
#include <vector>

namespace roket {

struct UserFolders {
    // Each ends in a separator; all three are empty when there is no usable home (see `problem`).
    std::string config;
    std::string data;
    std::string cache;
    // Why there are none: "HOME is not set", "HOME (/x) is not a folder" ...
    std::string problem;
};

// From the environment given (tests), or the process's own.
UserFolders userFolders(const std::function<const char*(const char*)>& environment);
UserFolders userFolders();

// Creates `folder` and the parents it lacks (mode 0700, as the XDG rules ask). Returns an empty
// string on success, else the reason ("cannot create /x/roket: Read-only file system").
std::string makeFolder(const std::string& folder);

// Moves what earlier builds kept beside the save (settings.toml, the art cache) to its own folder,
// once: a file already in the new place is left alone. Returns a line for each move made or failed.
std::vector<std::string> moveEarlierFiles(const UserFolders& folders);

}  // namespace roket

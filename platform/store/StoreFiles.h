#pragma once
// Small facts about the files beside a save, shared by the backend, the rescue and the opening.
#include <string>

namespace roket::storefile {

// The folder that holds `path` ("." for a bare name, "/" for a file at the root).
std::string parentFolder(const std::string& path);
// Something (of any kind, a dangling link included) is at `path`.
bool pathExists(const std::string& path);
// The size of the file at `path` (links followed), or -1 when there is none.
long long fileSize(const std::string& path);
// Copies `from` to `to` (which must not exist yet) and makes the copy durable; false with `why`
// (for the log) when it cannot, leaving no part of a copy.
bool copyFile(const std::string& from, const std::string& to, std::string& why);
// A new file's directory entry must reach the disk too, or a power cut could lose the whole file.
void syncFolder(const std::string& folder);

}  // namespace roket::storefile

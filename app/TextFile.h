#pragma once
// Reading a text file the user named (a scenario, the settings), bounded: a folder, a device that never
// ends (/dev/zero), a FIFO or a huge file is refused with a reason instead of hanging or exhausting memory.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace roket {

// Reads `path` into `text`. On failure returns "PATH: reason". Only a regular file (or a link to one)
// is read; anything else (a FIFO, a device, a folder) is refused without waiting on it.
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes, std::string& text);
// Why `path` is not a regular file ("is a FIFO, not a regular file"), or nullptr when it is one or
// there is nothing there.
const char* notARegularFile(const std::string& path);
// The same for a stream already open; `name` goes into the reason.
std::optional<std::string> readTextStream(std::istream& in, const std::string& name, std::size_t maxBytes,
                                          std::string& text);

// True when `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(const std::string& s);

}  // namespace roket

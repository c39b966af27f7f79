#pragma once
// A kept run as a link: the replay's bytes, compressed and written in URL-safe letters, in the
// fragment of the game's address (`https://.../#replay=...`), which browsers never send to a server.
//
// The fragment's text after "replay=" is base64url (no padding) of:
//   link version (1 byte)  the record's length (varint)  the record, arithmetic-coded
//   FNV-1a of everything before it (4)
// The coder is a binary arithmetic coder with adaptive bit probabilities, each byte coded from its
// top bit down; the context is whether the byte before it ends a varint and whether an even or odd
// number of varints ended before it, so the presses' step gaps and frame gaps learn apart. A
// 10-minute run of the built-in player is about 1.6 KB, its link about 1.5 KB of text.
//
// A link is outside input. Reading one checks the text's length before decoding anything, the
// letters, the version, the checksum, the record's length against a bound before it allocates, that
// the coded stream is neither cut short nor followed by more, and then reads the record as a file's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Replay.h"

namespace roket::replay {

inline constexpr std::uint8_t kLinkVersion = 1;
// Records beyond this are not shared (about five hours of play); a link is then at most about
// 66 KB of text.
inline constexpr std::size_t kMaxLinkRecord = 48 * 1024;
inline constexpr std::string_view kLinkKey = "replay=";

// The fragment's text, "replay=..." (no '#').
std::string linkFragment(const std::vector<std::uint8_t>& record);

// Why a link was refused, for the line the player reads.
enum class LinkFault { Foreign, Damaged, Version };

struct LinkRefusal {
    LinkFault fault;
    std::string why;  // one plain line, for logs and the command line
};

// Reads a whole address, a fragment ("#replay=..." or "replay=...") or the letters alone; on
// success `out` holds the record and `bytes` its bytes.
std::optional<LinkRefusal> readLink(std::string_view text, Record& out,
                                    std::vector<std::uint8_t>* bytes = nullptr);

// Whether a --replay argument names a link rather than a file.
bool looksLikeLink(std::string_view text);

// The coder alone, for tests and the fuzzer: compress, and expand to exactly `size` bytes (false
// when the stream is damaged, cut short or longer than it should be).
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes);
bool expand(const std::uint8_t* data, std::size_t size, std::size_t expected, std::vector<std::uint8_t>& out);

}  // namespace roket::replay

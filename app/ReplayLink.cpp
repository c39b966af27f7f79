/*
 * Turns a run's record into the text of a link and back. On the way out the record is compressed,
 * wrapped with a version, its length and a checksum, and spelled in 64 letters that need no
 * escaping in a URL fragment. Reading undoes those steps in reverse, and each step can refuse the
 * text before the record's own decoder sees it. The compressor is an adaptive binary arithmetic
 * coder: both directions drive the same probability model bit by bit, so any change to the model
 * or its order of calls must reach both and makes earlier links unreadable.
 */
#include "app/ReplayLink.h"

#include <array>
#include <cstring>

namespace roket::replay {
namespace {

// Bytes of a record's header that say whose it is and which format.
constexpr char kRecordMagic[4] = {'R', 'K', 'R', 'P'};
// The order must agree with letterValue, which maps each letter back to its index here.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The coded stream is at most this much longer than the record (random bytes grow a little).
constexpr std::size_t maxCoded(std::size_t record) { return record + record / 8 + 16; }
// Version, length (a varint of at most 3 bytes for kMaxLinkRecord), stream, checksum.
constexpr std::size_t kMaxPayload = 1 + 3 + maxCoded(kMaxLinkRecord) + 4;
// Rounded up: 1 byte takes 2 letters, 2 take 3, and 3 take 4.
constexpr std::size_t kMaxLetters = (kMaxPayload * 4 + 2) / 3;

// 32-bit FNV-1a; the multiplication is meant to wrap.
std::uint32_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

// Adaptive probabilities that the next bit is 1, in 1/65536, per context and place in the byte.
class Model {
public:
    Model() {
        // Even odds to begin with: 32768 of 65536, which chance gives as 2048 of 4096.
        for (auto& row : odds_) row.fill(32768);
    }
    // The probability for the bit at `node` (1..255: the bits of the byte so far, after a leading 1),
    // in 1/4096, never 0 or 1.
    std::uint32_t chance(int node) const {
        const std::uint32_t p = odds_[context_][node] >> 4;
        // Odds can sink below 16, which the shift turns into 0. A chance of 0 would leave a 1 bit
        // almost no part of the coder's range, hence the floor of 1.
        return p < 1 ? 1 : (p > 4095 ? 4095 : p);
    }
    // Moves the odds a sixteenth of the way towards the bit seen: from 32768 a 1 gives 34816 and a
    // 0 gives 30720. The subtraction cannot go below zero, and the sum stays below 65536.
    void learn(int node, int bit) {
        std::uint32_t& p = odds_[context_][node];
        if (bit)
            p += (65536 - p) >> 4;
        else
            p -= p >> 4;
    }
    // A clear top bit ends a varint. Presses are pairs of varints, so flipping odd_ at each end
    // gives step gaps and frame gaps separate statistics. Bytes that aren't varints are sorted by
    // the same test, which costs only compression, since both directions see the same bytes.
    void byteDone(std::uint8_t b) {
        const bool ends = (b & 0x80) == 0;
        if (ends) odd_ = !odd_;
        context_ = (odd_ ? 3 : 0) + (ends ? 0 : 1);
    }

private:
    // 0..2 after an even number of varint ends, 3..5 after an odd one; +0 the byte before ended a
    // varint, +1 it did not, +2 the first byte.
    std::array<std::array<std::uint32_t, 256>, 6> odds_;
    int context_ = 2;
    bool odd_ = false;
};

class Encoder {
public:
    void bit(int y, std::uint32_t p) {
        // Splits the range in proportion to p: at the start, with p 2048, mid is 0x7ffff800, so a
        // 1 keeps 0 to mid and a 0 keeps the rest. Dividing before multiplying keeps the product
        // within 32 bits, and p below 4096 keeps mid under high_, so neither part is ever empty.
        const std::uint32_t mid = low_ + ((high_ - low_) >> 12) * p;
        if (y)
            high_ = mid;
        else
            low_ = mid + 1;
        // Once both ends share their top byte, no later bit can change it, so it is written and
        // shifted out. high_ is filled with ones because it belongs to the range.
        while (((low_ ^ high_) & 0xff000000u) == 0) {
            out.push_back(static_cast<std::uint8_t>(high_ >> 24));
            low_ <<= 8;
            high_ = (high_ << 8) | 255;
        }
    }
    // Writes all of low_, a value inside the final range. These four bytes match the four the
    // decoder reads ahead, which is why whole() can demand that the stream be used up exactly.
    void finish() {
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(low_ >> (8 * i)));
    }
    std::vector<std::uint8_t> out;

private:
    std::uint32_t low_ = 0, high_ = 0xffffffffu;
};

// Reads exactly what the encoder wrote: four bytes to begin, one for each byte it shifted out.
class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
        for (int i = 0; i < 4; ++i) x_ = (x_ << 8) | next();
    }
    int bit(std::uint32_t p) {
        const std::uint32_t mid = low_ + ((high_ - low_) >> 12) * p;
        // x_ is the stream's current 32-bit window; the part of the range it falls in tells which
        // bit was coded. The split and the shifts must mirror Encoder::bit exactly.
        const int y = x_ <= mid ? 1 : 0;
        if (y)
            high_ = mid;
        else
            low_ = mid + 1;
        while (((low_ ^ high_) & 0xff000000u) == 0) {
            low_ <<= 8;
            high_ = (high_ << 8) | 255;
            x_ = (x_ << 8) | next();
        }
        return y;
    }
    // Every byte read, and none wanted past the end.
    bool whole() const { return !overrun_ && at_ == size_; }
    bool overrun() const { return overrun_; }

private:
    // Past the end it supplies zeros and notes the overrun, so a short stream is reported, not
    // read out of bounds.
    std::uint32_t next() {
        if (at_ >= size_) {
            overrun_ = true;
            return 0;
        }
        return data_[at_++];
    }
    // Not owned: the bytes must outlive the decoder.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool overrun_ = false;
    std::uint32_t low_ = 0, high_ = 0xffffffffu, x_ = 0;
};

std::string toLetters(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kLetters[(v >> s) & 63]);
    }
    // A remainder is written without padding, its spare low bits zero: the single byte 0xff
    // becomes "_w".
    if (bytes.size() - i == 1) {
        const std::uint32_t v = bytes[i] << 16;
        out.push_back(kLetters[(v >> 18) & 63]);
        out.push_back(kLetters[(v >> 12) & 63]);
    } else if (bytes.size() - i == 2) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        for (int s = 18; s >= 6; s -= 6) out.push_back(kLetters[(v >> s) & 63]);
    }
    return out;
}

int letterValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// False for a letter outside the alphabet, a length no encoder writes, or unused bits left set.
bool fromLetters(std::string_view text, std::vector<std::uint8_t>& out) {
    // One letter left over carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    out.clear();
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = letterValue(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            // Keeps just the bits not yet written out, so acc stays small however long the text
            // is.
            acc &= (1u << bits) - 1;
        }
    }
    // Leftover bits must be zero so that each byte string has one spelling: "_w" reads as 0xff,
    // while "_x" leaves a 1 and is refused.
    return acc == 0;
}

std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The letters of a link: after "replay=" at the fragment's start (or the text's, when it has no '#').
std::optional<std::string_view> linkLetters(std::string_view text) {
    text = trimmed(text);
    if (const auto hash = text.find('#'); hash != std::string_view::npos) text.remove_prefix(hash + 1);
    if (text.substr(0, kLinkKey.size()) != kLinkKey) return std::nullopt;
    return text.substr(kLinkKey.size());
}

LinkRefusal damaged(const std::string& why) {
    return {LinkFault::Damaged, "the link is damaged (" + why + ")"};
}

}  // namespace

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes) {
    Model model;
    Encoder coder;
    for (const std::uint8_t b : bytes) {
        // The leading 1 makes node tell apart prefixes of different length, such as 0 and 00. It
        // stays within 1..255 while used as an index and passes 255 only after the eighth bit.
        int node = 1;
        for (int k = 7; k >= 0; --k) {
            const int bit = (b >> k) & 1;
            // The chance is taken before the model learns the bit, because the decoder knows the
            // bit only after using that chance.
            coder.bit(bit, model.chance(node));
            model.learn(node, bit);
            node = node * 2 + bit;
        }
        model.byteDone(b);
    }
    coder.finish();
    // out is a member, not a local variable, so without the move it would be copied.
    return std::move(coder.out);
}

// Fails unless the stream yields `expected` bytes and is used up to its last byte; `out` may then
// hold part of a record.
bool expand(const std::uint8_t* data, std::size_t size, std::size_t expected,
            std::vector<std::uint8_t>& out) {
    out.clear();
    if (size < 4 || size > maxCoded(expected)) return false;
    out.reserve(expected);
    Model model;
    Decoder coder(data, size);
    // Stopping at an overrun saves decoding made-up zeros up to the expected size.
    for (std::size_t i = 0; i < expected && !coder.overrun(); ++i) {
        int node = 1;
        for (int k = 0; k < 8; ++k) {
            const int bit = coder.bit(model.chance(node));
            model.learn(node, bit);
            node = node * 2 + bit;
        }
        const auto b = static_cast<std::uint8_t>(node & 255);
        out.push_back(b);
        model.byteDone(b);
    }
    return coder.whole() && out.size() == expected;
}

// Gives an empty string for a record that is empty or too long for a link. The result has no '#'
// in front.
std::string linkFragment(const std::vector<std::uint8_t>& record) {
    if (record.empty() || record.size() > kMaxLinkRecord) return {};
    std::vector<std::uint8_t> payload{kLinkVersion};
    // The length as a varint, low seven bits first: 300 becomes 0xac 0x02.
    for (std::size_t v = record.size();; v >>= 7) {
        payload.push_back(static_cast<std::uint8_t>(v < 0x80 ? v : ((v & 0x7f) | 0x80)));
        if (v < 0x80) break;
    }
    const std::vector<std::uint8_t> coded = compress(record);
    payload.insert(payload.end(), coded.begin(), coded.end());
    const std::uint32_t sum = checksum(payload.data(), payload.size());
    for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return std::string(kLinkKey) + toLetters(payload);
}

// Looks only for the key, so readLink may still refuse what passes here.
bool looksLikeLink(std::string_view text) {
    text = trimmed(text);
    return text.find("#" + std::string(kLinkKey)) != std::string_view::npos ||
           text.substr(0, kLinkKey.size()) == kLinkKey;
}

// Returns nothing on success. `bytes` is filled only then, while `out` may be partly written if
// the record's decoder fails.
std::optional<LinkRefusal> readLink(std::string_view text, Record& out, std::vector<std::uint8_t>* bytes) {
    const std::optional<std::string_view> letters = linkLetters(text);
    if (!letters) return LinkRefusal{LinkFault::Foreign, "not a link to a run of this game"};
    if (letters->size() > kMaxLetters)
        return damaged("longer than any run's link: " + std::to_string(letters->size()) + " letters");
    std::vector<std::uint8_t> payload;
    if (!fromLetters(*letters, payload)) return damaged("a letter no link has, or cut short mid-letter");
    // The least a payload holds: version, one length byte, the coder's four closing bytes and the
    // checksum. The subtractions of 4 below rely on it.
    if (payload.size() < 1 + 1 + 4 + 4) return damaged("cut short");
    std::uint32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum |= static_cast<std::uint32_t>(payload[payload.size() - 4 + i]) << (8 * i);
    if (checksum(payload.data(), payload.size() - 4) != sum)
        return damaged("its checksum does not match: changed or cut short");
    // Tested after the checksum, so a version byte altered on the way counts as damage, not as
    // another version.
    if (payload[0] != kLinkVersion)
        return LinkRefusal{LinkFault::Version, "a link of version " + std::to_string(payload[0]) +
                                                   "; this build reads version " +
                                                   std::to_string(kLinkVersion) + " only"};
    std::size_t at = 1, size = 0;
    for (int shift = 0;; shift += 7) {
        // At most three length bytes, and none taken from the checksum.
        if (shift > 14 || at >= payload.size() - 4) return damaged("its length");
        const std::uint8_t b = payload[at++];
        size |= static_cast<std::size_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    if (size == 0 || size > kMaxLinkRecord) return damaged("a run of " + std::to_string(size) + " bytes");
    std::vector<std::uint8_t> record;
    if (!expand(payload.data() + at, payload.size() - 4 - at, size, record)) return damaged("its coded run");
    // Five bytes at least, since the format version at record[4] is read below.
    if (record.size() < 5 || std::memcmp(record.data(), kRecordMagic, 4) != 0)
        return LinkRefusal{LinkFault::Foreign, "the link holds no run of this game"};
    if (auto why = decode(record.data(), record.size(), out)) {
        const LinkFault fault = record[4] != kFormatVersion ? LinkFault::Version : LinkFault::Damaged;
        return LinkRefusal{fault, "the run in the link: " + *why};
    }
    if (bytes) *bytes = std::move(record);
    return std::nullopt;
}

}  // namespace roket::replay

#pragma once
// The store file tests' shared pieces: a store file as the game leaves it, and the fixtures of a
// temporary folder and of a tiny disk of the test's own.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace roket::storetest {

using Outcome = OpenedStore::Outcome;

inline constexpr const char* kSchema =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;";

inline std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

inline const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Memory:
            return "memory";
        case Outcome::Opened:
            return "opened";
        case Outcome::MovedAside:
            return "moved aside";
        case Outcome::Unsaved:
            return "unsaved";
    }
    return "?";
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// `size` bytes of noise, the same each time.
inline std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A store file as the game leaves it, holding `count` keys besides "coinDegeri" = 42.
inline void makeStoreFile(const std::string& path, int count = 0) {
    Log quiet;
    auto opened = openStore(path, quiet);
    opened.store->setInt("coinDegeri", 42);
    for (int i = 0; i < count; ++i)
        opened.store->setFloat("a rather long key, so that the table spans many pages " + std::to_string(i),
                               static_cast<float>(i));
    opened.store->flush();
}

class StoreFile : public ::testing::Test {
protected:
    TempFolder folder;
    CapturedLog captured;
    std::string path = folder.file("roket.db");
    OpenedStore open() { return openStore(path, captured.log); }
};

// A full disk: a tiny tmpfs of the test's own.
inline constexpr std::size_t kTinyDisk = 512 * 1024;

class FullDisk : public ::testing::Test {
protected:
    TempFolder root;
    std::string disk = root.file("disk");
    std::string path = disk + "/roket.db";
    void SetUp() override { std::filesystem::create_directory(disk); }
};

}  // namespace roket::storetest

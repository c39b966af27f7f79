// The save file's bytes through the game's own open path: the journal is read by the game itself
// (salts, checksums) before SQLite opens the database. Whatever the bytes, opening recovers, keeps a
// copy, moves the file aside or plays from memory; it never crashes, and a commit afterwards either
// works or is kept pending.
//
// Input: a 4-byte little-endian length n, then n bytes of database, then the rest as its -wal
// journal (none when empty). Seeds in corpus/store are real saves of a game stopped without closing.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        // In memory where there is such a file system: the store syncs every commit, and a disk's
        // syncs would leave time for a few hundred inputs only.
        char inMemory[] = "/dev/shm/roket-store-fuzz-XXXXXX";
        if (::mkdtemp(inMemory)) return std::string(inMemory);
        char onDisk[] = "/tmp/roket-store-fuzz-XXXXXX";
        if (!::mkdtemp(onDisk)) std::abort();
        return std::string(onDisk);
    }();
    return path;
}

void write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void emptyFolder() {
    DIR* dir = ::opendir(folder().c_str());
    if (!dir) std::abort();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") ::unlink((folder() + "/" + name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder();
    std::atexit([] {
        emptyFolder();
        ::rmdir(folder().c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t databaseBytes = 0;
    if (size >= 4) {
        databaseBytes = std::size_t{data[0]} | (std::size_t{data[1]} << 8) | (std::size_t{data[2]} << 16) |
                        (std::size_t{data[3]} << 24);
        data += 4;
        size -= 4;
    }
    if (databaseBytes > size) databaseBytes = size;
    const std::string path = folder() + "/roket.db";
    emptyFolder();
    write(path, data, databaseBytes);
    if (size > databaseBytes) write(path + "-wal", data + databaseBytes, size - databaseBytes);

    roket::Log quiet;
    quiet.setSink([](roket::LogLevel, std::string_view) {});
    {
        auto opened = roket::openStore(path, quiet);
        roket::Store& store = *opened.store;
        const std::int32_t coins = store.getInt("coinDegeri");
        (void)store.getFloat("yuksekSkor");
        store.setInt("coinDegeri", coins == 2147483647 ? 0 : coins + 1);
        store.setFloat("yuksekSkor", 1.5f);
        store.flush();
    }
    emptyFolder();
    return 0;
}

// The command line on any words (the input split at NUL bytes): a refusal or options; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // "--settings /dev/stdin" must not wait for a terminal.
    if (!std::freopen("/dev/null", "r", stdin)) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"roket"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty() || size == 0) words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    roket::Options options;
    (void)roket::parseCommandLine(static_cast<int>(words.size()), argv.data(), options);
    return 0;
}

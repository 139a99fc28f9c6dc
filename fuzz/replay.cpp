// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a fuzz target's inputs once each, without libFuzzer and with any
// compiler: the files named, and the files in the folders named, in the order
// of their paths.  A target aborts on a fault, so an input that once found one
// fails the test that replays its corpus.
//
//   replay_run fuzz/corpus/run

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (fs::is_directory(argv[i], error)) {
            for (const fs::directory_entry &entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    paths.push_back(entry.path());
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        std::fputs("replay: no inputs\n", stderr);
        return 2;
    }

    // Every input is read before the first run: a target may change the
    // current folder.
    std::vector<std::pair<fs::path, std::vector<char>>> inputs;
    for (const fs::path &path : paths) {
        std::ifstream file(path, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        if (!file && !file.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.string().c_str());
            return 2;
        }
        inputs.emplace_back(path, std::move(bytes));
    }

    for (const auto &[path, bytes] : inputs) {
        std::printf("%s: %zu bytes\n", path.string().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}

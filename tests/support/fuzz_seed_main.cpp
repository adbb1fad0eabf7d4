// The main of a fuzz target in the test build, in place of libFuzzer's: feeds
// the target the empty input and every file of the folders (or the files)
// named on the command line, so each target keeps building and its seeds keep
// passing its checks. A failed check aborts; a seed that cannot be read, or
// no seed at all, fails too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> seedFiles(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path given = argv[i];
        if (!fs::is_directory(given)) {
            files.push_back(given);
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(given))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<fs::path> files = seedFiles(argc, argv);
    if (files.empty()) {
        std::cerr << "no seed files in:";
        for (int i = 1; i < argc; ++i) std::cerr << ' ' << argv[i];
        std::cerr << '\n';
        return 1;
    }
    const std::uint8_t nothing = 0;
    LLVMFuzzerTestOneInput(&nothing, 0);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read seed " << file << '\n';
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << files.size() << " seeds passed\n";
    return 0;
}

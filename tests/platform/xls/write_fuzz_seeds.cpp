// Writes the crafted workbooks into a folder, as the seeds of the .xls
// reader's fuzz target (scripts/fuzz.sh xls).
//
//   write_fuzz_seeds FOLDER

#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/platform/xls/crafted_workbooks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_fuzz_seeds FOLDER\n";
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(argv[1], made);
    if (made) {
        std::cerr << "cannot make " << argv[1] << ": " << made.message() << "\n";
        return 1;
    }
    for (const xls_test::CraftedWorkbook& crafted : xls_test::craftedWorkbooks()) {
        std::ofstream out(std::string(argv[1]) + "/" + crafted.name, std::ios::binary);
        out << crafted.bytes;
        if (!out) {
            std::cerr << "cannot write " << crafted.name << "\n";
            return 1;
        }
    }
    return 0;
}

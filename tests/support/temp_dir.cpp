/*
 * Creates a uniquely named temp folder, deleted on destruction, and switches the process-wide
 * current folder for a scope.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testing_support {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "morvel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    while (!m_kept.empty()) m_kept.pop_back();
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would terminate the process.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& dir) : m_old(fs::current_path()) {
    fs::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    std::error_code ec;
    fs::current_path(m_old, ec);
}

}  // namespace testing_support

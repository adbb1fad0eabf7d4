#pragma once
// An exclusive lock on a file, held while the object lives: ctest runs test
// processes in parallel, and work they share (a fixture made once) is done
// by the first to take the lock.

#include <filesystem>

namespace testing_support {

class FileLock {
public:
    // Creates the file when missing; throws std::system_error when it cannot lock.
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

}  // namespace testing_support

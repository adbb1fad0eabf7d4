/*
 * Takes a blocking flock on a file in the constructor and gives it up by closing the descriptor in
 * the destructor.
 */
#include "tests/support/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace testing_support {

FileLock::FileLock(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        if (m_fd >= 0) ::close(m_fd);
        throw std::system_error(error, std::generic_category(), "cannot lock " + path.string());
    }
}

FileLock::~FileLock() { ::close(m_fd); }

}  // namespace testing_support

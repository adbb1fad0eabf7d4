/*
 * Builds a file under a temporary name and moves it into place. append() gathers bytes in memory
 * and passes them on in large pieces, finish() flushes, syncs and closes, and place() renames. The
 * calls must come in that order: append() after finish() and place() before it throw
 * std::logic_error.
 */
#include "exchange/pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "exchange/file_names.h"

namespace exchange {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferLimit = 1 << 16;

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw std::system_error(error, std::generic_category(),
                                "не удалось сохранить на диск папку " + folder.string());
    }
    ::close(fd);
}

}  // namespace

PendingFile::PendingFile(fs::path target)
    : m_target(std::move(target)),
      m_temporary(m_target.parent_path() / ("." + m_target.filename().string() + ".tmp")) {
    m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) fail("не удалось создать файл ");
}

PendingFile::~PendingFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_placed) ::unlink(m_temporary.c_str());
}

// Takes the cause from errno, so it must directly follow the failing call.
void PendingFile::fail(const char* what) const {
    throw std::system_error(errno, std::generic_category(), what + m_target.string());
}

void PendingFile::append(std::string_view bytes) {
    if (m_finished) throw std::logic_error("PendingFile::append after finish");
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBufferLimit) writeBuffer();
}

void PendingFile::writeBuffer() {
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        // A signal interrupted the call before it wrote anything, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("не удалось записать файл ");
        // write() may take only part of the range; the next pass starts after it.
        done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
}

void PendingFile::finish() {
    if (m_finished) return;
    writeBuffer();
    if (::fsync(m_fd) != 0) fail("не удалось сохранить на диск файл ");
    const int fd = m_fd;
    // Cleared before close(), so the destructor does not close the same descriptor again if
    // close() fails.
    m_fd = -1;
    if (::close(fd) != 0) fail("не удалось закрыть файл ");
    m_finished = true;
}

void PendingFile::place() {
    if (!m_finished) throw std::logic_error("PendingFile::place before finish");
    if (m_placed) return;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) fail("не удалось записать файл ");
    // Set right after the rename: the steps below may throw, yet the file is already in place.
    m_placed = true;
    const fs::path folder = m_target.parent_path();
    for (const fs::path& other : entriesNamedIgnoringCase(folder.empty() ? "." : folder,
                                                          m_target.filename().string())) {
        if (other.filename() != m_target.filename()) fs::remove(other);
    }
    syncFolder(folder);
}

}  // namespace exchange

/*
 * Loads a settings file into an IniDocument and remembers its encoding and byte-order mark, so
 * that a later write keeps the same form. Reads are answered from memory. A write loads the file
 * again, edits a copy of the document, encodes it and swaps the result in through a temporary
 * file; the copy becomes the held document only after that swap succeeds. encode relies on the
 * state set by load, so load must come first.
 */
#include "platform/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/text/cp1251.h"

namespace ini {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string describeErrno(int error) { return std::strerror(error); }

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> readBytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Error("cannot read the settings file " + path.string() + ": " +
                    describeErrno(errno));
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw Error("cannot read the settings file " + path.string() + ": " +
                        describeErrno(error));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// Takes the cause from errno, so it must be called directly after the failing call.
[[noreturn]] void failWithErrno(const std::string& step) {
    throw std::system_error(errno, std::generic_category(), step);
}

// write may accept only part of the bytes: if it takes 4096 of 10000, the loop goes on with the
// remaining 5904.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWithErrno("cannot write the temporary file");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Where the bytes really go: a link is followed, so it stays a link.
std::filesystem::path writeTarget(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return target;
    }
    return path;
}

// Fills the temporary file; it takes the permissions of the file it replaces
// (rw-r--r-- for a new one) instead of mkstemp's owner-only ones.
void fillTemporary(int fd, const std::filesystem::path& target, std::string_view bytes) {
    struct stat old {};
    // The mask drops the file type bits and keeps the permissions: 0100640 becomes 0640.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) failWithErrno("cannot set the temporary file's permissions");
    writeAll(fd, bytes);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (::fsync(fd) != 0) failWithErrno("cannot flush the temporary file");
}

// Replaces the file by a complete new one: a reader (or a crash) sees the old
// file or the new one, never half of each. Throws std::system_error.
void replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // a bare "settings.ini" the template is "./.settings.ini.XXXXXX", and mkstemp writes the final
    // name into this string.
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) failWithErrno("cannot create a temporary file in " + directory.string());
    try {
        fillTemporary(fd, target, bytes);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // close can report a delayed write error; the rename is then skipped and the old file stays.
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot replace the file");
    }
    // Make the rename itself durable. A folder that cannot be synced is not
    // an error the user could act on: the new file is already in place.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : m_path(std::move(path)) { load(); }

void IniFile::load() {
    const std::optional<std::string> bytes = readBytes(m_path);
    if (!bytes) {
        m_document = IniDocument();
        m_encoding = Encoding::Utf8;
        m_hasByteOrderMark = false;
        return;
    }
    // UTF-8 has to be tried first, since its bytes can usually be read as Windows-1251 too: D0 94
    // is one letter in UTF-8 but two characters there. A pure ASCII file counts as UTF-8.
    if (text::isValidUtf8(*bytes)) {
        std::string_view content = *bytes;
        const bool hasByteOrderMark = content.starts_with(kByteOrderMark);
        // Left in place, the mark would hide a '[' at the start of the first line, and parseLine
        // would miss that header.
        if (hasByteOrderMark) content.remove_prefix(kByteOrderMark.size());
        m_document = IniDocument(content);
        m_encoding = Encoding::Utf8;
        m_hasByteOrderMark = hasByteOrderMark;
        return;
    }
    try {
        // The conversion throws before the assignment, so a failure leaves the previous document
        // and encoding intact.
        m_document = IniDocument(text::toUtf8(*bytes));
    } catch (const text::EncodingError& e) {
        throw Error("the settings file " + m_path.string() +
                    " is neither UTF-8 nor Windows-1251 text: " + e.what());
    }
    m_encoding = Encoding::Cp1251;
    m_hasByteOrderMark = false;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    std::optional<std::string> value = m_document.find(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

std::string IniFile::encode(const IniDocument& document) const {
    if (m_encoding == Encoding::Cp1251) return text::fromUtf8(document.text());
    return (m_hasByteOrderMark ? std::string(kByteOrderMark) : std::string()) + document.text();
}

void IniFile::writeString(std::string_view section, std::string_view key,
                          std::string_view value) {
    const std::string what = "cannot write [" + std::string(section) + "] " + std::string(key) +
                             " to the settings file " + m_path.string() + ": ";
    try {
        load();
    } catch (const Error& e) {
        throw WriteError(what + e.what());
    }
    // Editing a copy means that a refused name, an unencodable character or a failed replacement
    // leaves m_document as load read it, without the new value.
    IniDocument changed = m_document;
    std::string bytes;
    try {
        changed.set(section, key, value);
        bytes = encode(changed);
    } catch (const std::invalid_argument& e) {
        throw WriteError(what + e.what());
    } catch (const text::EncodingError& e) {
        throw WriteError(what + e.what());
    }
    try {
        replaceFile(writeTarget(m_path), bytes);
    } catch (const std::system_error& e) {
        throw WriteError(what + e.what());
    }
    m_document = std::move(changed);
}

}  // namespace ini

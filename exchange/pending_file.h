#pragma once
// A file that appears complete or not at all. It is written under a hidden
// temporary name in its folder (".export_Sell5.txt.tmp", which no listing of
// exchange files matches), forced to disk, and only then renamed over its
// real name. So a failed export never leaves a half-written file behind, and
// the rows are stamped only when their files are safely on disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace exchange {

class PendingFile {
public:
    // Creates the temporary file beside `target`; the folder must exist.
    // Throws std::system_error naming the file when it cannot be created.
    explicit PendingFile(std::filesystem::path target);
    // Removes the temporary file unless place() has put it in place.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Adds bytes at the end. Throws std::system_error naming the file.
    void append(std::string_view bytes);
    // Writes out what is buffered, forces it to disk and closes the file.
    // Throws std::system_error naming the file.
    void finish();
    // Renames the finished file over its target, removes any other entry of
    // the folder whose name differs from the target's only in letter case (on
    // Windows they would be the same file), and forces the folder to disk.
    // Throws std::logic_error before finish(), std::system_error or
    // std::filesystem::filesystem_error naming the file on failure.
    void place();

    const std::filesystem::path& target() const { return m_target; }
    const std::filesystem::path& temporary() const { return m_temporary; }

private:
    void writeBuffer();
    [[noreturn]] void fail(const char* what) const;

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::string m_buffer;
    int m_fd = -1;
    bool m_finished = false;
    bool m_placed = false;
};

}  // namespace exchange

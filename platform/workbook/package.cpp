/*
 * Reads a zip archive into memory with libzip, and writes one by building its records by hand, so
 * that rows deflated earlier can be spliced into an entry without inflating them again.
 * readPackage copies the entries out in archive order. writePackage compresses the rest of an
 * entry, joins the checksums and sends local headers, data, central directory and end record
 * through an OutputFile under a temporary name, which gives way to the final name once the file is
 * flushed and closed. The process id in that temporary name is what removeAbandonedSaves uses to
 * tell a dead save from a running one.
 */
#include "platform/workbook/package.h"

#include <signal.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/workbook/cell_ref.h"

namespace workbook {
namespace {

// The text belongs to the error object, so it is copied into a string here, before readPackage
// calls zip_error_fini.
std::string zipMessage(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "неизвестная ошибка";
}

// The archive is opened read-only and has nothing to write back, so it is discarded; zip_close is
// the call that would save changes.
struct ArchiveCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// An entry must be closed before its archive. In readPackage the entry lives inside the loop body
// and the archive outside it, which gives that order on a throw as well.
struct FileCloser {
    void operator()(zip_file_t* f) const {
        if (f) zip_fclose(f);
    }
};
}  // namespace

// Folder entries are left out, so the result can be shorter than the archive's own count. A throw
// inside the loop drops what was read and closes both handles.
std::vector<PackageEntry> readPackage(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw WorkbookError("Файл не найден: " + path.string());
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        // There is no archive handle to ask after a failed open, so the message is built from the
        // code that zip_open stored.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string message = zipMessage(&error);
        zip_error_fini(&error);
        throw WorkbookError("Файл не является книгой (xlsx): " + path.string() + " (" + message + ")");
    }
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<PackageEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw WorkbookError("Не удалось прочитать книгу " + path.string() + ": " +
                                zipMessage(zip_get_error(archive.get())));
        PackageEntry entry;
        entry.name = st.name;
        if (!entry.name.empty() && entry.name.back() == '/') continue;  // a folder entry
        std::unique_ptr<zip_file_t, FileCloser> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file)
            throw WorkbookError("Не удалось прочитать книгу " + path.string() + ": " +
                                zipMessage(zip_get_error(archive.get())));
        entry.data.resize(static_cast<std::size_t>(st.size));
        zip_int64_t read = zip_fread(file.get(), entry.data.data(), st.size);
        // The sign is tested before the cast, since -1 as an unsigned number would be huge. A
        // short read, say 900 bytes of 1000, fails just as an error does.
        if (read < 0 || static_cast<zip_uint64_t>(read) != st.size)
            throw WorkbookError("Не удалось прочитать часть " + entry.name + " книги " + path.string());
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// A file written through stdio; closed (and removed unless kept) on the way out.
class OutputFile {
public:
    // A failed open leaves m_file null. The caller has to check isOpen() first, because write()
    // and close() use the handle as it is.
    explicit OutputFile(const std::filesystem::path& path) : m_path(path), m_file(std::fopen(path.c_str(), "wb")) {}
    ~OutputFile() {
        if (m_file) std::fclose(m_file);
        if (!m_kept) {
            std::error_code ignored;
            std::filesystem::remove(m_path, ignored);
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    bool write(std::string_view bytes) {
        // An empty view may carry a null pointer, so it does not reach fwrite. m_written grows
        // after a complete write, which lets writePackage use it as the offset of the next record.
        if (bytes.empty()) return true;
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) return false;
        m_written += bytes.size();
        return true;
    }
    std::uint64_t written() const { return m_written; }
    // Flushed to the disk and closed: what is renamed into place is whole.
    bool close() {
        // fflush hands stdio's buffer to the system and fsync hands that to the disk, so they go
        // in this order. fclose stands left of its && and so runs even after a failure; the null
        // then keeps the destructor from closing twice.
        bool ok = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
        return ok;
    }
    void keep() { m_kept = true; }

private:
    std::filesystem::path m_path;
    std::FILE* m_file;
    std::uint64_t m_written = 0;
    bool m_kept = false;
};

// Zip numbers are little-endian whatever the machine: 0x0800 goes out as 00 08. Bits above the
// sixteenth are dropped without notice.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// What the central directory repeats of a local header, and the offset at which that header
// starts. writePackage tests the 64-bit totals against kLimit before narrowing them into these
// fields.
struct CentralEntry {
    std::string name;
    std::uint32_t crc, compressed, length, offset;
};

constexpr std::uint32_t kUtf8Names = 0x0800;  // general purpose flag 11
constexpr std::uint32_t kDeflated = 8;
constexpr std::uint32_t kVersion = 20;        // 2.0: deflate
constexpr std::uint64_t kLimit = 0xFFFFFFFFu;  // no zip64: a workbook of 4 GB is refused

// The MS-DOS time and date of now, local time, as the zip headers hold it.
std::pair<std::uint32_t, std::uint32_t> dosNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Five bits of hours, six of minutes and five of seconds in steps of two: 13:45:31 gives 26624
    // + 1440 + 15 = 28079.
    std::uint32_t time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    // tm_year counts from 1900 and the DOS year from 1980, hence the 80. An earlier clock is held
    // at 0, as a negative year would spill over the other bits.
    std::uint32_t date =
        static_cast<std::uint32_t>((std::max(local.tm_year - 80, 0) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    return {time, date};
}

}  // namespace

// The name stays in the target's folder because rename and link work within one file system. For
// book.xlsx and process 1234 it is .~book.xlsx.1234.part, the form that removeAbandonedSaves takes
// apart.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    return target.parent_path() / (".~" + target.filename().string() + "." + std::to_string(::getpid()) + ".part");
}

// `fail` throws past `file`, whose destructor then deletes the temporary, so the error paths need
// no cleanup of their own. An entry is compressed completely before its header goes out; sizes and
// checksum are therefore known, and no data descriptor has to follow the data.
void writePackage(const std::filesystem::path& path, const std::vector<OutputEntry>& entries, bool replace) {
    const std::filesystem::path temporary = temporaryPathFor(path);
    auto fail = [&](const std::string& what) {
        throw WorkbookError("Не удалось сохранить книгу " + path.string() + ": " + what);
    };
    OutputFile file(temporary);
    if (!file.isOpen()) fail("файл не создаётся (" + std::string(std::strerror(errno)) + ")");
    const auto [dosTime, dosDate] = dosNow();
    std::vector<CentralEntry> central;
    for (const OutputEntry& e : entries) {
        // The text before and after the compressed rows, each a piece of its own.
        std::size_t at = e.splice ? e.spliceAt : e.data.size();
        // `head` ends the deflate stream when nothing follows it. With a splice the end mark
        // belongs to `tail`, which is made even if no text is left after spliceAt.
        detail::DeflatePiece head;
        head.add(e.data.substr(0, at));
        head.finish(!e.splice);
        std::optional<detail::DeflatePiece> tail;
        std::uint32_t crc = head.crc();
        std::uint64_t length = head.length(), compressed = head.compressedSize();
        if (e.splice) {
            if (!e.splice->finished()) fail("сжатые строки листа не закончены");
            tail.emplace();
            tail->add(e.data.substr(at));
            tail->finish(true);
            // crc32_combine wants the uncompressed length of the second part. With 60 bytes before
            // the splice, 1000 in it and 40 after, the two calls pass 1000 and 40, and `length`
            // ends at 1100.
            crc = static_cast<std::uint32_t>(crc32_combine(crc, e.splice->crc(), static_cast<z_off_t>(e.splice->length())));
            crc = static_cast<std::uint32_t>(crc32_combine(crc, tail->crc(), static_cast<z_off_t>(tail->length())));
            length += e.splice->length() + tail->length();
            compressed += e.splice->compressedSize() + tail->compressedSize();
        }
        // Tested before the casts below, which would cut a larger value to its low 32 bits.
        if (length > kLimit || compressed > kLimit || file.written() > kLimit) fail("книга больше 4 ГБ");
        CentralEntry c{e.name, crc, static_cast<std::uint32_t>(compressed), static_cast<std::uint32_t>(length),
                       static_cast<std::uint32_t>(file.written())};
        std::string header;
        put32(header, 0x04034b50);
        put16(header, kVersion);
        put16(header, kUtf8Names);
        put16(header, kDeflated);
        put16(header, dosTime);
        put16(header, dosDate);
        put32(header, c.crc);
        put32(header, c.compressed);
        put32(header, c.length);
        put16(header, static_cast<std::uint32_t>(e.name.size()));
        put16(header, 0);
        header += e.name;
        auto writeAll = [&file](const detail::DeflatePiece& piece) {
            for (std::string_view block : piece.blocks())
                if (!file.write(block)) return false;
            return true;
        };
        bool ok = file.write(header) && writeAll(head);
        if (e.splice) ok = ok && writeAll(*e.splice) && writeAll(*tail);
        if (!ok) fail("запись не удалась (" + std::string(std::strerror(errno)) + ")");
        central.push_back(std::move(c));
    }
    // The end record counts entries in 16 bits, so 65535 is the most it can state.
    if (central.size() > 0xFFFF || file.written() > kLimit) fail("книга больше 4 ГБ");
    std::string directory;
    for (const CentralEntry& c : central) {
        put32(directory, 0x02014b50);
        put16(directory, (3u << 8) | kVersion);  // made on Unix
        put16(directory, kVersion);
        put16(directory, kUtf8Names);
        put16(directory, kDeflated);
        put16(directory, dosTime);
        put16(directory, dosDate);
        put32(directory, c.crc);
        put32(directory, c.compressed);
        put32(directory, c.length);
        put16(directory, static_cast<std::uint32_t>(c.name.size()));
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0100644u << 16);  // a plain file, rw-r--r--
        put32(directory, c.offset);
        directory += c.name;
    }
    const std::uint64_t directoryOffset = file.written();
    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint32_t>(central.size()));
    put16(end, static_cast<std::uint32_t>(central.size()));
    put32(end, static_cast<std::uint32_t>(directory.size()));
    put32(end, static_cast<std::uint32_t>(directoryOffset));
    put16(end, 0);
    if (!file.write(directory) || !file.write(end)) fail("запись не удалась (" + std::string(std::strerror(errno)) + ")");
    // The end record is already written here, but the throw still comes before the file gets its
    // final name, and the temporary goes with `file`.
    if (directoryOffset + directory.size() > kLimit) fail("книга больше 4 ГБ");
    if (!file.close()) fail("запись не удалась (" + std::string(std::strerror(errno)) + ")");
    // rename replaces an existing file without a word, so without `replace` the name is claimed by
    // link, which tests and takes it in one step.
    if (!replace) {
        // A second name for the whole file, refused when the name is taken;
        // the temporary name then goes with the file object.
        if (::link(temporary.c_str(), path.c_str()) == 0) return;
        if (errno == EEXIST) throw FileExistsError("Файл уже существует: " + path.string());
        // A file system without links: the name checked, then taken.
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) throw FileExistsError("Файл уже существует: " + path.string());
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) fail("файл не переименован (" + ec.message() + ")");
    // Until this call a throw makes the destructor delete the temporary; after the rename that
    // name no longer belongs to this save.
    file.keep();
}

// Returns how many files were removed. A folder that cannot be read gives 0, and an error midway
// ends the walk with the count so far. Names of another shape are left alone:
// .~book.xlsx.1234.part is cut to .~book.xlsx.1234, and the digits after its last dot are the
// process id.
int removeAbandonedSaves(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string suffix = ".part";
        if (name.rfind(".~", 0) != 0 || name.size() <= suffix.size() + 2 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string stem = name.substr(0, name.size() - suffix.size());
        std::size_t dot = stem.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string pidText = stem.substr(dot + 1);
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        // Signal 0 delivers nothing and just tests whether the process exists; EPERM means that it
        // does but belongs to another user. Zero must not reach kill, where it stands for the
        // caller's own process group.
        const long pid = std::strtol(pidText.c_str(), nullptr, 10);
        // A save whose process still runs keeps its file.
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace workbook

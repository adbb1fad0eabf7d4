#include "platform/workbook/package.h"

#include <zip.h>

#include <memory>

#include "platform/workbook/cell_ref.h"

namespace workbook {
namespace {

// zlib's default level, as the spreadsheet programs write. (Level 1 saves
// about a third of the time for files about a third larger.)
constexpr zip_uint32_t kCompressionLevel = 6;

std::string zipMessage(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "неизвестная ошибка";
}

struct ArchiveCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const {
        if (f) zip_fclose(f);
    }
};
}  // namespace

std::vector<PackageEntry> readPackage(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw WorkbookError("Файл не найден: " + path.string());
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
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
        if (read < 0 || static_cast<zip_uint64_t>(read) != st.size)
            throw WorkbookError("Не удалось прочитать часть " + entry.name + " книги " + path.string());
        entries.push_back(std::move(entry));
    }
    return entries;
}

void writePackage(const std::filesystem::path& path, const std::vector<OutputEntry>& entries) {
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    auto fail = [&](const std::string& what) {
        std::string message = archive ? zipMessage(zip_get_error(archive.get())) : std::string();
        throw WorkbookError("Не удалось сохранить книгу " + path.string() + ": " + what +
                            (message.empty() ? "" : " (" + message + ")"));
    };
    if (!archive) fail("файл не создаётся");
    for (const OutputEntry& e : entries) {
        zip_source_t* source = zip_source_buffer(archive.get(), e.data.data(), e.data.size(), 0);
        if (!source) fail(e.name);
        zip_int64_t index = zip_file_add(archive.get(), e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(e.name);
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     kCompressionLevel) != 0)
            fail(e.name);
    }
    if (zip_close(archive.get()) != 0) fail("запись не удалась");
    archive.release();  // zip_close freed it
}

}  // namespace workbook

#pragma once
// The settings file, read and written with the Windows profile rules the
// program has always had:
//  - section and key names match case-insensitively, Cyrillic included;
//  - values come back trimmed of surrounding blanks;
//  - lines starting with ';' or '#' are comments;
//  - an absent file reads as a file with every key absent;
//  - writing a key changes its one line and keeps every other line, comment
//    and the order of the file.
// The file is UTF-8 (a leading byte-order mark is kept). A file that is not
// valid UTF-8 is an office's old Windows-1251 file: it is read as such and
// written back in Windows-1251.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ini/ini_document.h"

namespace ini {

// A settings file that cannot be read or written, or a value that cannot be
// converted. The message names the file or the key.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writing a key failed; the file on disk is as it was before.
class WriteError : public Error {
public:
    using Error::Error;
};

enum class Encoding { Utf8, Cp1251 };

class IniFile {
public:
    // Reads the file. Throws Error when it exists but cannot be read, or when
    // it is Windows-1251 text holding the one undefined byte (0x98).
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    // The encoding the file was read in and will be written in.
    Encoding encoding() const { return m_encoding; }

    // The key's value, trimmed, or `defaultValue` when the section, the key
    // or the file is absent. A present key with an empty value gives "".
    // Reads the file as it was at construction or at the last writeString.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Sets one key and rewrites the file safely: the file is read again (so
    // edits made meanwhile by others are kept), the new text goes to a
    // temporary file beside it, which then replaces it. An absent file is
    // created. Throws WriteError, leaving the file untouched, when the names
    // or value cannot be held (line breaks, '=' in a key, ']' in a section,
    // a character Windows-1251 lacks in a Windows-1251 file) or the file
    // cannot be written.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

private:
    // Reads the file again; when that throws, the object keeps what it held.
    void load();
    std::string encode(const IniDocument& document) const;

    std::filesystem::path m_path;
    IniDocument m_document;
    Encoding m_encoding = Encoding::Utf8;
    bool m_hasByteOrderMark = false;
};

}  // namespace ini

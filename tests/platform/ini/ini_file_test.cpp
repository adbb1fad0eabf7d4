/*
 * Tests reading settings from an INI file and writing single keys back. A typical test puts a file
 * into the fixture's folder, opens it as IniFile, calls writeString and compares the exact bytes
 * on disk. Values are also read back, through the same object or a newly opened one, so that
 * memory and disk must agree. A missing key gives the caller's default, while unreadable files and
 * refused writes surface as ini::Error and ini::WriteError.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/ini/ini_file.h"
#include "platform/text/cp1251.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ini::Encoding;
using ini::IniFile;

// An office's file: Windows line ends, comments of both kinds, blanks around
// names and values, Cyrillic sections, keys and values.
const std::string kOfficeFile =
    "; Настройки кассы\r\n"
    "# второй вид комментария\r\n"
    "\r\n"
    "[Date]\r\n"
    "DateBegin=01.03.2009\r\n"
    "DateEnd = 31.03.2009   \r\n"
    "\r\n"
    "[ Database ]\r\n"
    "Params=user_name=SYSDBA\r\n"
    "  VA  =  \r\n"
    "\r\n"
    "; отчёты\r\n"
    "[Report]\r\n"
    "РГП=1\r\n"
    "CarryType= 1\r\n"
    ";ReportFine=0\r\n"
    "\r\n"
    "[Отчёт]\r\n"
    "Ёлка=первая\r\n"
    "Ёлка=вторая\r\n"
    "\r\n"
    "[Name]\r\n"
    "ShortName=Агентство «Север»\r\n";

// Changes the first match only. If the wanted text is absent, the expectation names it and replace
// then throws std::out_of_range, so a case cannot go on with unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

using IniFileTest = TempFolderTest;

TEST_F(IniFileTest, NamesMatchWhateverTheirCaseAndBlanks) {
    const IniFile file(put("Morvel.ini", kOfficeFile));
    EXPECT_EQ(file.encoding(), Encoding::Utf8);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // The default "<absent>" tells a missing key from one that is present and empty, such as VA.
    // The value begins after the first =, so Params keeps user_name=SYSDBA whole.
    const Case cases[] = {
        {"date", "DATEBEGIN", "01.03.2009"},
        {"DATE", "dateend", "31.03.2009"},  // blanks around the value trimmed
        {"Database", "params", "user_name=SYSDBA"},
        {"database", "va", ""},  // present and empty
        {"REPORT", "ргп", "1"},
        {"report", "Ргп", "1"},
        {"Report", "CarryType", "1"},  // " 1" reads as "1", as the profile API has it
        {"Report", "ReportFine", "<absent>"},  // commented out
        {"ОТЧЁТ", "ёЛКА", "первая"},       // the first of two equal keys
        {"отчёт", "ЁЛКА", "первая"},
        {"Name", "ShortName", "Агентство «Север»"},
        {"Name", "ShortName ", "Агентство «Север»"},
        {"Nam", "ShortName", "<absent>"},
        {"Date", "ShortName", "<absent>"},  // a key of another section
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.readString(c.section, c.key, "<absent>"), c.value)
            << c.section << " / " << c.key;
}

TEST_F(IniFileTest, LinesOutsideAnySectionAreNeverFound) {
    // A header without its closing bracket opens no section, so the key below it belongs nowhere;
    // an empty section name does not reach the orphan line either.
    const IniFile file(put("Morvel.ini", "orphan=1\n[Broken\nkey=2\n[A]\nk=3\n"));
    EXPECT_EQ(file.readString("", "orphan", "-"), "-");
    EXPECT_EQ(file.readString("Broken", "key", "-"), "-");
    EXPECT_EQ(file.readString("A", "k", "-"), "3");
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    // Each expected text is the whole sample with one place changed, so a lost comment or altered
    // line end anywhere fails the case. Blanks before a value stay and those after it go: "DateEnd
    // = 31.03.2009   " becomes "DateEnd = 30.04.2009". Added lines take the file's Windows line
    // ends, and a new section is set off by a blank line.
    const Case cases[] = {
        {"existing key keeps its spelling and the blanks before the value", "date", "DATEEND",
         "30.04.2009",
         replaced(kOfficeFile, "DateEnd = 31.03.2009   \r\n", "DateEnd = 30.04.2009\r\n")},
        {"Cyrillic key, first of two", "ОТЧЁТ", "ёлка", "ель",
         replaced(kOfficeFile, "Ёлка=первая\r\n", "Ёлка=ель\r\n")},
        {"empty value filled", "Database", "VA", "13",
         replaced(kOfficeFile, "  VA  =  \r\n", "  VA  =13\r\n")},
        {"new key after the section's last key, before its comment", "Report", "ReportSU", "2",
         replaced(kOfficeFile, "CarryType= 1\r\n", "CarryType= 1\r\nReportSU=2\r\n")},
        {"new section at the end", "Menu", "N75", "1", kOfficeFile + "\r\n[Menu]\r\nN75=1\r\n"},
    };
    for (const Case& c : cases) {
        // Put afresh for each case, so that one case's edit does not show up in the next one's
        // bytes.
        const fs::path path = put("Morvel.ini", kOfficeFile);
        IniFile file(path);
        file.writeString(c.section, c.key, c.value);
        EXPECT_EQ(bytesOf(path), c.expected) << c.name;
        EXPECT_EQ(file.readString(c.section, c.key, "<absent>"), c.value) << c.name;
        EXPECT_EQ(IniFile(path).readString(c.section, c.key, "<absent>"), c.value) << c.name;
    }
}

TEST_F(IniFileTest, OldWindows1251FileIsWrittenBackInWindows1251) {
    const std::string officeFile = text::fromUtf8(kOfficeFile);
    // The encoding has to be told from the bytes alone; were these also valid UTF-8, the check for
    // Cp1251 below would mean nothing.
    ASSERT_FALSE(text::isValidUtf8(officeFile));
    const fs::path path = put("Morvel.ini", officeFile);

    IniFile file(path);
    EXPECT_EQ(file.encoding(), Encoding::Cp1251);
    EXPECT_EQ(file.readString("report", "ргп", "-"), "1");
    EXPECT_EQ(file.readString("Name", "ShortName", "-"), "Агентство «Север»");

    file.writeString("Date", "DateBegin", "01.04.2009");
    file.writeString("Name", "Касса", "№2 «Юг»");
    // Name is the last section, so its new key lands at the very end of the file.
    const std::string expected =
        replaced(kOfficeFile, "DateBegin=01.03.2009\r\n", "DateBegin=01.04.2009\r\n") +
        "Касса=№2 «Юг»\r\n";
    EXPECT_EQ(bytesOf(path), text::fromUtf8(expected));
    EXPECT_EQ(IniFile(path).encoding(), Encoding::Cp1251);
}

TEST_F(IniFileTest, CharacterWindows1251LacksIsRefusedAndFileKept) {
    const std::string officeFile = text::fromUtf8(kOfficeFile);
    const fs::path path = put("Morvel.ini", officeFile);
    IniFile file(path);
    try {
        // Windows-1251 has no ü, and the message must name both that character and the key being
        // written.
        file.writeString("Name", "ShortName", "Müller");
        FAIL() << "no error";
    } catch (const ini::WriteError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'ü'"), std::string::npos) << message;
        EXPECT_NE(message.find("ShortName"), std::string::npos) << message;
    }
    // The refusal must leave no half-written file, and the object must go on giving the old value,
    // not the refused one.
    EXPECT_EQ(bytesOf(path), officeFile);
    EXPECT_EQ(file.readString("Name", "ShortName", "-"), "Агентство «Север»");
}

TEST_F(IniFileTest, UndefinedWindows1251ByteIsAReadError) {
    // 0x98 is the one byte Windows-1251 leaves undefined, and without a lead byte it is not valid
    // UTF-8 either, so neither encoding can read the file.
    const fs::path path = put("Morvel.ini", "[A]\r\nk=\x98\r\n");
    EXPECT_THROW(IniFile{path}, ini::Error);
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedOnWrite) {
    const fs::path path = m_dir / "Morvel.ini";
    IniFile file(path);
    EXPECT_EQ(file.readString("Date", "DateBegin", "*Null*"), "*Null*");
    // Opening and reading must not create the file; only the first write does.
    EXPECT_FALSE(fs::exists(path));
    file.writeString("Date", "DateBegin", "01.03.2009");
    file.writeString("Date", "DateEnd", "31.03.2009");
    // A new file gets plain \n line ends and no blank line before its first section; the second
    // write joins the section the first one made.
    EXPECT_EQ(bytesOf(path), "[Date]\nDateBegin=01.03.2009\nDateEnd=31.03.2009\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(IniFileTest, FileShapesAreKept) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // after writing [A] n=1
    };
    // An unfinished last line is closed before the new key is added. A section without keys takes
    // the key right below its header, ahead of the comment. A blank line already at the end serves
    // as the gap before a new section and is not doubled.
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n", "\xEF\xBB\xBF[A]\nk=v\nn=1\n"},
        {"no line end at the end", "[A]\nk=v", "[A]\nk=v\nn=1\n"},
        {"section without keys", "[A]\n; nothing yet\n[B]\n", "[A]\nn=1\n; nothing yet\n[B]\n"},
        {"empty file", "", "[A]\nn=1\n"},
        {"file ending in a blank line", "[B]\nk=v\n\n", "[B]\nk=v\n\n[A]\nn=1\n"},
    };
    for (const Case& c : cases) {
        const fs::path path = put("Morvel.ini", c.before);
        IniFile file(path);
        file.writeString("A", "n", "1");
        EXPECT_EQ(bytesOf(path), c.after) << c.name;
        EXPECT_EQ(IniFile(path).readString("a", "N", "-"), "1") << c.name;
    }
}

TEST_F(IniFileTest, WriteRereadsTheFileSoOthersEditsAreKept) {
    const fs::path path = put("Morvel.ini", "[Date]\nDateBegin=01.03.2009\n");
    IniFile file(path);
    // The file changes behind the object opened above. A write built from the contents seen at
    // opening would drop the Name section; afterwards the object must know that section too.
    put("Morvel.ini", "[Date]\nDateBegin=01.03.2009\n[Name]\nShortName=Север\n");
    file.writeString("Date", "DateBegin", "01.04.2009");
    EXPECT_EQ(bytesOf(path), "[Date]\nDateBegin=01.04.2009\n[Name]\nShortName=Север\n");
    EXPECT_EQ(file.readString("Name", "ShortName", "-"), "Север");
}

TEST_F(IniFileTest, RewriteLeavesNoTemporaryFileAndKeepsPermissions) {
    const fs::path path = put("Morvel.ini", "[A]\nk=v\n");
    // These permissions lack the read right for others that a newly created file gets in the test
    // above, so a rewrite that fell back to those defaults would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    IniFile(path).writeString("A", "k", "w");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A temporary file left beside the original would make the count 2.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(IniFileTest, LinkedFileStaysALink) {
    const fs::path real = put("real.ini", "[A]\nk=v\n");
    const fs::path link = m_dir / "Morvel.ini";
    fs::create_symlink(real, link);
    IniFile(link).writeString("A", "k", "w");
    // Putting a plain file in the link's place would lose the link and leave the old text in
    // real.ini, so both are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(real), "[A]\nk=w\n");
}

TEST_F(IniFileTest, WriteIntoMissingFolderThrowsNamingTheFile) {
    const fs::path path = m_dir / "missing" / "Morvel.ini";
    // A missing folder is no error on opening, just like a missing file; it matters only once a
    // write is tried.
    IniFile file(path);
    try {
        file.writeString("Date", "DateBegin", "01.03.2009");
        FAIL() << "no error";
    } catch (const ini::WriteError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find("DateBegin"), std::string::npos) << message;
    }
    // The failed write must not create the folder on its own.
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_F(IniFileTest, NamesAndValuesTheFileCannotHoldAreRefused) {
    const std::string before = "[A]\nk=v\n";
    const fs::path path = put("Morvel.ini", before);
    IniFile file(path);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Written as they are, these would read back as something else: a line break splits the line,
    // a=b ends the key at the first =, and a leading ;, # or [ makes the line a comment or a
    // header. A blank key or an empty section name could not be found again.
    const Case cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "cr\r"},  {"A", "a=b", "1"}, {"A", ";k", "1"},
        {"A", "#k", "1"},         {"A", "[k", "1"},    {"A", " ", "1"},   {"A]", "k", "1"},
        {"", "k", "1"},           {"A\nB", "k", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(file.writeString(c.section, c.key, c.value), ini::WriteError)
            << c.section << " / " << c.key << " / " << c.value;
    }
    // Compared once after all the cases, since none of the refused writes may leave a trace.
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(IniFileTest, UnreadableFileIsAnError) {
    EXPECT_THROW(IniFile{m_dir}, ini::Error);  // a folder where the file should be
}

}  // namespace

/*
 * Copies one named stream out of a compound document held in memory by following chains of sector
 * ids. Building the container does the shared work in a fixed order: the header gives the sector
 * sizes, these let the FAT be gathered, and the FAT lets the directory, the mini stream and the
 * mini FAT be read. A lookup then walks the entries under the root and collects the matching
 * stream through the FAT or the mini FAT, chosen by its size. Sectors outside the file, broken
 * chains and short streams end in a CompoundFileError.
 */
#include "platform/xls/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace xls::detail {

namespace {

constexpr std::string_view kSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
// Ends a chain in the FAT and in the mini FAT alike. A start equal to it gives an empty chain.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
// Marks an absent link: no sibling or child in the directory, no DIFAT sector or mini FAT in the
// header.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::uint8_t kStreamEntry = 2;
constexpr std::uint8_t kRootEntry = 5;

// Builds the value from little-endian bytes, highest first: 01 02 00 00 gives 0x0201, or 513. The
// cast to unsigned char keeps a byte of 0x80 or more from spreading its sign over the bits already
// gathered.
std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw CompoundFileError("структура контейнера обрывается");
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t readU16(std::string_view bytes, std::size_t at) {
    if (at + 2 > bytes.size()) throw CompoundFileError("структура контейнера обрывается");
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

struct DirectoryEntry {
    std::u16string name;
    std::uint8_t type = 0;
    std::uint32_t left = kNoEntry;
    std::uint32_t right = kNoEntry;
    std::uint32_t child = kNoEntry;
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

bool sameNameIgnoringAsciiCase(const std::u16string& entry, std::string_view wanted) {
    if (entry.size() != wanted.size()) return false;
    auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (lower(entry[i]) != lower(static_cast<unsigned char>(wanted[i]))) return false;
    return true;
}

// Keeps only a view of the file, so the caller's bytes must outlive the object.
class Container {
public:
    explicit Container(std::string_view file) : m_file(file) {
        readHeader();
        readFat();
        readDirectory();
        if (m_entries.empty() || m_entries[0].type != kRootEntry)
            throw CompoundFileError("нет корневого хранилища");
    }

    // The names form the outer loop, so an earlier name wins over a later one wherever their
    // entries stand in the directory.
    std::optional<std::string> rootStream(std::initializer_list<std::string_view> names) const {
        const std::vector<std::uint32_t> children = rootChildren();
        for (std::string_view name : names)
            for (std::uint32_t id : children) {
                const DirectoryEntry& entry = m_entries[id];
                if (entry.type == kStreamEntry && sameNameIgnoringAsciiCase(entry.name, name))
                    return streamData(entry);
            }
        return std::nullopt;
    }

private:
    void readHeader() {
        if (m_file.size() < 512 || !isCompoundFile(m_file))
            throw CompoundFileError("это не составной документ");
        const unsigned sectorShift = readU16(m_file, 0x1E);
        const unsigned miniShift = readU16(m_file, 0x20);
        // Shifts 9 and 12 give sectors of 512 and 4096 bytes; shift 6 gives mini sectors of 64.
        if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
            throw CompoundFileError("неподдерживаемый размер сектора");
        m_sectorSize = std::size_t{1} << sectorShift;
        m_miniSectorSize = std::size_t{1} << miniShift;
        m_version4 = readU16(m_file, 0x1A) == 4;
        m_miniCutoff = readU32(m_file, 0x38);
    }

    // A sector's bytes; the last sector of a file may be cut short.
    std::string_view sector(std::uint32_t id) const {
        // The header takes the place of one whole sector, so ids count from the sector after it:
        // with 512-byte sectors, sector 2 starts at (2 + 1) * 512 = 1536.
        const std::size_t offset = (std::size_t{id} + 1) * m_sectorSize;
        if (offset >= m_file.size()) throw CompoundFileError("сектор за пределами файла");
        return m_file.substr(offset, m_sectorSize);
    }

    void readFat() {
        const std::uint32_t fatSectors = readU32(m_file, 0x2C);
        // Refuses an impossible count before it can drive the loops below.
        if (fatSectors > m_file.size() / m_sectorSize + 1)
            throw CompoundFileError("таблица размещения больше файла");
        std::vector<std::uint32_t> fatIds;
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(readU32(m_file, 0x4C + 4 * i));
        std::uint32_t difat = readU32(m_file, 0x44);
        const std::size_t perDifatSector = m_sectorSize / 4 - 1;
        // The header has room for 109 FAT sector ids; the rest come from linked DIFAT sectors,
        // whose last four bytes name the next one. A 512-byte DIFAT sector gives 127 ids, so the
        // header and one such sector cover up to 236.
        for (std::size_t hops = 0; fatIds.size() < fatSectors; ++hops) {
            if (difat == kEndOfChain || difat == kNoEntry || hops > fatSectors)
                throw CompoundFileError("разрушен указатель таблицы размещения");
            const std::string_view bytes = sector(difat);
            for (std::size_t i = 0; i < perDifatSector && fatIds.size() < fatSectors; ++i)
                fatIds.push_back(readU32(bytes, 4 * i));
            difat = readU32(bytes, 4 * perDifatSector);
        }
        // The listed order must be kept: an entry's position in m_fat is the id of the sector it
        // describes, and its value is the id of the next sector in the chain.
        for (std::uint32_t id : fatIds) {
            const std::string_view bytes = sector(id);
            for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) m_fat.push_back(readU32(bytes, at));
        }
    }

    // The sector ids of a chain; stops a chain that leaves the table or
    // comes back to a sector it passed (so a chain is never longer than the
    // file).
    static std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t>& table) {
        std::vector<std::uint32_t> ids;
        std::vector<bool> passed(table.size(), false);
        // With start 3, table[3] = 4 and table[4] = kEndOfChain, the result is {3, 4}. The range
        // check must come before the step reads table[id].
        for (std::uint32_t id = start; id != kEndOfChain; id = table[id]) {
            if (id >= table.size() || passed[id]) throw CompoundFileError("разрушена цепочка секторов");
            passed[id] = true;
            ids.push_back(id);
        }
        return ids;
    }

    std::string readChain(std::uint32_t start) const {
        std::string data;
        for (std::uint32_t id : chain(start, m_fat)) data.append(sector(id));
        return data;
    }

    void readDirectory() {
        const std::string directory = readChain(readU32(m_file, 0x30));
        // An entry's position here is the id that the left, right and child links refer to. A
        // remainder shorter than one entry is ignored.
        for (std::size_t at = 0; at + kDirectoryEntrySize <= directory.size(); at += kDirectoryEntrySize)
            m_entries.push_back(parseEntry(std::string_view(directory).substr(at, kDirectoryEntrySize)));
        if (!m_entries.empty() && m_entries[0].type == kRootEntry) {
            // The root entry's start and size describe the mini stream, which itself lies in
            // ordinary sectors. It is cut to the recorded size so that the padding of its last
            // sector is not taken for data; the min keeps resize from lengthening it.
            m_miniStream = readChain(m_entries[0].start);
            m_miniStream.resize(std::min<std::size_t>(m_miniStream.size(), m_entries[0].size));
            const std::uint32_t miniFatStart = readU32(m_file, 0x3C);
            if (miniFatStart != kEndOfChain && miniFatStart != kNoEntry) {
                const std::string miniFat = readChain(miniFatStart);
                for (std::size_t at = 0; at + 4 <= miniFat.size(); at += 4)
                    m_miniFat.push_back(readU32(miniFat, at));
            }
        }
    }

    DirectoryEntry parseEntry(std::string_view bytes) const {
        DirectoryEntry entry;
        // The cap of 64 bytes keeps the name within its own field, which ends where the length at
        // 0x40 begins.
        const std::size_t nameBytes = std::min<std::size_t>(readU16(bytes, 0x40), 64);
        for (std::size_t at = 0; at + 2 <= nameBytes; at += 2) {
            const char16_t c = readU16(bytes, at);
            if (c == 0) break;
            entry.name.push_back(c);
        }
        entry.type = static_cast<std::uint8_t>(bytes[0x42]);
        entry.left = readU32(bytes, 0x44);
        entry.right = readU32(bytes, 0x48);
        entry.child = readU32(bytes, 0x4C);
        entry.start = readU32(bytes, 0x74);
        entry.size = readU32(bytes, 0x78);
        // Version 3 files may leave garbage in the high half of the size.
        if (m_version4) entry.size |= std::uint64_t{readU32(bytes, 0x7C)} << 32;
        return entry;
    }

    // The entries directly under the root: its child and that child's
    // siblings (the directory keeps each storage's members in a tree).
    std::vector<std::uint32_t> rootChildren() const {
        std::vector<std::uint32_t> found;
        std::vector<std::uint32_t> pending{m_entries[0].child};
        std::vector<bool> seen(m_entries.size(), false);
        // Visits the sibling tree with an explicit stack. The child links of the entries found are
        // not followed, which keeps the members of nested storages out. Meeting an entry twice
        // means the links loop or join, and that throws.
        while (!pending.empty()) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id == kNoEntry) continue;
            if (id >= m_entries.size() || seen[id]) throw CompoundFileError("разрушен каталог контейнера");
            seen[id] = true;
            found.push_back(id);
            pending.push_back(m_entries[id].left);
            pending.push_back(m_entries[id].right);
        }
        // Makes the result independent of the tree's shape: of two streams that match the same
        // name, the one with the lower id is taken.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string streamData(const DirectoryEntry& entry) const {
        std::string data;
        if (entry.size == 0) return data;
        // Small streams are kept in mini sectors chained through the mini FAT. A stream of 100
        // bytes takes two mini sectors of 64; the 128 bytes gathered are cut to 100 at the end.
        if (entry.size < m_miniCutoff) {
            for (std::uint32_t id : chain(entry.start, m_miniFat)) {
                const std::size_t offset = std::size_t{id} * m_miniSectorSize;
                if (offset >= m_miniStream.size()) throw CompoundFileError("малый сектор за пределами своего потока");
                data.append(std::string_view(m_miniStream).substr(offset, m_miniSectorSize));
            }
        } else {
            data = readChain(entry.start);
        }
        // This check must come before the resize, which would otherwise fill a short stream up
        // with zero bytes.
        if (data.size() < entry.size) throw CompoundFileError("поток обрезан");
        data.resize(static_cast<std::size_t>(entry.size));
        return data;
    }

    std::string_view m_file;
    std::size_t m_sectorSize = 512;
    std::size_t m_miniSectorSize = 64;
    std::uint32_t m_miniCutoff = 4096;
    bool m_version4 = false;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<DirectoryEntry> m_entries;
    std::string m_miniStream;
};

}  // namespace

// For a file shorter than the signature, substr returns what there is, and the comparison is
// simply false.
bool isCompoundFile(std::string_view file) { return file.substr(0, kSignature.size()) == kSignature; }

std::optional<std::string> readRootStream(std::string_view file,
                                          std::initializer_list<std::string_view> names) {
    // The container lives only for this call; the stream is returned as a string of its own.
    return Container(file).rootStream(names);
}

}  // namespace xls::detail

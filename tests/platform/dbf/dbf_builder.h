#pragma once
// Builds dBASE files byte by byte for the reader's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace dbf_test {

struct FieldSpec {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

struct DbfBuilder {
    std::vector<FieldSpec> fields;
    std::vector<std::string> records;  // each: deletion flag + the fields' bytes
    std::uint8_t languageDriver = 0xC9;
    bool endMark = true;

    // A live record from the values, each padded to its field's width (text to
    // the right, numbers to the left).
    void add(const std::vector<std::string>& values, bool deleted = false) {
        std::string record(1, deleted ? '*' : ' ');
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < values.size() ? values[i] : "";
            const std::size_t width = static_cast<std::size_t>(fields[i].length);
            if (v.size() < width) {
                const bool right = fields[i].type == 'N' || fields[i].type == 'F';
                v = right ? std::string(width - v.size(), ' ') + v : v + std::string(width - v.size(), ' ');
            }
            record += v.substr(0, width);
        }
        records.push_back(record);
    }

    std::string bytes() const {
        const std::size_t headerLength = 32 + 32 * fields.size() + 1;
        std::size_t recordLength = 1;
        for (const FieldSpec& f : fields) recordLength += static_cast<std::size_t>(f.length);
        std::string out(32, '\0');
        out[0] = 0x03;
        out[1] = 126;  // 2026-12-14
        out[2] = 12;
        out[3] = 14;
        put32(out, 4, static_cast<std::uint32_t>(records.size()));
        put16(out, 8, static_cast<std::uint16_t>(headerLength));
        put16(out, 10, static_cast<std::uint16_t>(recordLength));
        out[29] = static_cast<char>(languageDriver);
        for (const FieldSpec& f : fields) {
            std::string d(32, '\0');
            d.replace(0, f.name.size(), f.name);
            d[11] = f.type;
            d[16] = static_cast<char>(f.length);
            d[17] = static_cast<char>(f.decimals);
            out += d;
        }
        out += '\x0D';
        for (const std::string& r : records) out += r;
        if (endMark) out += '\x1A';
        return out;
    }

    static void put32(std::string& s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static void put16(std::string& s, std::size_t at, std::uint16_t v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    }
};

// The clearing house's coupon file with the given records
// (Coup_Num, Rec_Type, Tar, CKS, Pen, AGS, Tax_TCH).
inline DbfBuilder couponFile() {
    DbfBuilder b;
    b.fields = {{"COUP_NUM", 'C', 13}, {"REC_TYPE", 'N', 1}, {"TAR", 'N', 12, 2}, {"CKS", 'N', 10, 2},
                {"PEN", 'N', 10, 2},   {"AGS", 'N', 10, 2},  {"TAX_TCH", 'N', 10, 2}};
    return b;
}

}  // namespace dbf_test

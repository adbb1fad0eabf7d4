#include "platform/db/field_index.h"

#include "platform/db/field.h"

namespace db {
namespace {

char upperNameChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperNameChar(a[i]) != upperNameChar(b[i])) return false;
    return true;
}

}  // namespace

// The length and three letters in upper case: cheap enough to take for
// every value, and the names of one result seldom agree in all of them
// (SUM, SUM1, SUM2 differ in the last).
std::uint64_t FieldIndex::hash(std::string_view name) {
    if (name.empty()) return 0;
    auto letter = [&](size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(upperNameChar(name[i]))); };
    const std::uint64_t key = name.size() | letter(0) << 16 | letter(name.size() / 2) << 24 |
                              letter(name.size() - 1) << 32;
    return key * 0x9E3779B97F4A7C15ull >> 32;
}

void FieldIndex::assign(const std::vector<std::unique_ptr<Field>>& fields) {
    size_t size = 8;
    while (size < fields.size() * 2) size *= 2;
    m_entries.assign(size, Entry{});
    const size_t mask = size - 1;
    for (const auto& f : fields) {
        const std::uint64_t h = hash(f->name());
        if (lookup(f->name(), h)) continue;
        size_t i = h & mask;
        while (m_entries[i].field) i = (i + 1) & mask;
        m_entries[i] = {h, f.get()};
    }
}

const FieldIndex::Entry* FieldIndex::lookup(std::string_view name, std::uint64_t h) const {
    if (m_entries.empty()) return nullptr;
    const size_t mask = m_entries.size() - 1;
    for (size_t i = h & mask; m_entries[i].field; i = (i + 1) & mask) {
        const Entry& e = m_entries[i];
        if (e.hash == h && sameName(e.field->name(), name)) return &e;
    }
    return nullptr;
}

Field* FieldIndex::find(std::string_view name) const {
    const Entry* e = lookup(name, hash(name));
    return e ? e->field : nullptr;
}

}  // namespace db

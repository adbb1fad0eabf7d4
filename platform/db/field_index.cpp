#include "platform/db/field_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/db/field.h"

namespace db {
namespace {

char upperNameChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <typename T>
T load(const char* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// Every byte from 'a' to 'z' less 0x20, the rest as they are.
std::uint64_t upperWord(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t high = ones * 0x80;
    const std::uint64_t low = x & ~high;
    const std::uint64_t fromA = low + ones * (0x80 - 'a');
    const std::uint64_t pastZ = low + ones * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~x & high;
    return x - (lower >> 2);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperNameChar(a[i]) != upperNameChar(b[i])) return false;
    return true;
}

}  // namespace

// The bytes go into two words with loads that overlap for sizes between
// the load sizes: with the size the words hold every byte of a name of up
// to 16 bytes, and no byte past its end is read. Then each word is folded
// to upper case eight letters at once.
FieldIndex::Head FieldIndex::fold(std::string_view name) {
    const char* p = name.data();
    const size_t n = name.size();
    Head h;
    if (n >= 8) {
        h.words[0] = load<std::uint64_t>(p);
        h.words[1] = load<std::uint64_t>(p + std::min(n, kHeadBytes) - 8);
    } else if (n >= 4) {
        h.words[0] = load<std::uint32_t>(p) | std::uint64_t{load<std::uint32_t>(p + n - 4)} << 32;
    } else if (n > 0) {
        h.words[0] = std::uint64_t{static_cast<unsigned char>(p[0])} |
                     std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
                     std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
    }
    h.words[0] = upperWord(h.words[0]);
    h.words[1] = upperWord(h.words[1]);
    return h;
}

size_t FieldIndex::slotOf(const Head& head, size_t size) {
    // The second word turned, so that a name whose words overlap whole
    // (eight bytes) does not cancel out.
    const std::uint64_t mixed = (head.words[0] ^ std::rotl(head.words[1], 31) ^ size) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32);
}

void FieldIndex::assign(const std::vector<std::unique_ptr<Field>>& fields) {
    size_t size = 8;
    while (size < fields.size() * 2) size *= 2;
    m_entries.assign(size, Entry{});
    const size_t mask = size - 1;
    for (const auto& f : fields) {
        if (find(f->name())) continue;
        const Head head = fold(f->name());
        size_t i = slotOf(head, f->name().size()) & mask;
        while (m_entries[i].field) i = (i + 1) & mask;
        m_entries[i] = {head, f->name().size(), f.get()};
    }
}

// Most searches end at their first entry: a short name found there, or a
// free entry. Only the rest go on, out of line, so that the common search
// makes no call and saves nothing on the stack.
Field* FieldIndex::find(std::string_view name) const {
    const Head head = fold(name);
    const size_t i = slotOf(head, name.size()) & (m_entries.size() - 1);
    const Entry& e = m_entries[i];
    if (!e.field || (e.size == name.size() && e.head == head && name.size() <= kHeadBytes)) return e.field;
    return findFrom(i, name, head);
}

// A search ends at the first free entry. A name longer than the head is
// compared whole once its head is found.
Field* FieldIndex::findFrom(size_t i, std::string_view name, Head head) const {
    const size_t mask = m_entries.size() - 1;
    for (;; i = (i + 1) & mask) {
        const Entry& e = m_entries[i];
        if (!e.field) return nullptr;
        if (e.size == name.size() && e.head == head &&
            (name.size() <= kHeadBytes || sameName(e.field->name(), name)))
            return e.field;
    }
}

}  // namespace db

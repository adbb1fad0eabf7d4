#pragma once
// A dataset's fields by name, ASCII case ignored. Reports ask by name for
// every value of every row they read, so a lookup folds and hashes the
// name in one pass, compares the folded head of a name in two words and
// allocates nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace db {

class Field;

class FieldIndex {
public:
    // Indexes these fields; of two with the same name the first is found.
    void assign(const std::vector<std::unique_ptr<Field>>& fields);
    Field* find(std::string_view name) const;

private:
    // A name's bytes in upper case, all of them up to this many: two names
    // of the same size no longer than this are alike exactly when their
    // heads are.
    static constexpr size_t kHeadBytes = 16;
    struct Head {
        std::uint64_t words[2] = {0, 0};
        bool operator==(const Head&) const = default;
    };
    struct Entry {
        Head head;
        size_t size = 0;
        Field* field = nullptr;  // nullptr: a free entry
    };
    [[gnu::always_inline]] static inline Head fold(std::string_view name);
    static size_t slotOf(const Head& head, size_t size);
    [[gnu::noinline]] Field* findFrom(size_t entry, std::string_view name, Head head) const;

    // Open addressing; the size a power of two, never empty: a free entry
    // ends every search.
    std::vector<Entry> m_entries = std::vector<Entry>(1);
};

}  // namespace db

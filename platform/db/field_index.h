#pragma once
// A dataset's fields by name, ASCII case ignored. Reports ask by name for
// every value of every row they read, so a lookup folds and hashes the
// name in one pass and allocates nothing.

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
    struct Entry {
        std::uint64_t hash = 0;
        Field* field = nullptr;  // nullptr: a free entry
    };
    static std::uint64_t hash(std::string_view name);
    const Entry* lookup(std::string_view name, std::uint64_t hash) const;

    std::vector<Entry> m_entries;  // open addressing; the size a power of two
};

}  // namespace db

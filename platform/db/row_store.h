#pragma once
// The rows a dataset holds. A fetched row stays packed as it came (one
// copy into large blocks, no allocation of its own, values made when read);
// a row the program writes to, or starts, is held as values from then on.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace db {

namespace detail {

// The memory of held rows. Large pieces a dataset lets go are kept, up to a
// bound, for the next dataset that asks for the same size: a report runs
// query after query, and fresh memory costs a fault for every page it is
// first touched on, and a stop of every core the process ran on when it
// goes back to the system.
void* takeRowMemory(size_t bytes);  // throws std::bad_alloc
void giveRowMemory(void* memory, size_t bytes) noexcept;
// The bytes kept now for the next dataset (to tell held memory from kept).
size_t keptRowMemory();

template <typename T>
struct RowMemoryAllocator {
    using value_type = T;
    RowMemoryAllocator() = default;
    template <typename U>
    RowMemoryAllocator(const RowMemoryAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(takeRowMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { giveRowMemory(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const RowMemoryAllocator<U>&) const { return true; }
};

}  // namespace detail

class RowStore {
public:
    using Row = std::vector<Value>;

    // Forgets every row; rows fetched from now on are packed in `format`.
    void reset(std::optional<RowFormat> format = std::nullopt);

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }

    // Keeps the select's current row at the end. Throws what packing throws.
    void appendFetched(const Statement& select);
    void insert(size_t position, Row values);
    void erase(size_t position);

    Value value(size_t row, size_t slot) const {
        const Entry& e = m_rows[row];
        return e.values ? (*e.values)[slot] : m_format->value(e.packed, slot);
    }
    Row values(size_t row) const;
    void setValue(size_t row, size_t slot, Value value);
    void setValues(size_t row, Row values);

private:
    struct Entry {
        const unsigned char* packed = nullptr;
        std::unique_ptr<Row> values;  // once written to, or a new row
    };
    struct BlockFree {
        size_t bytes = 0;
        void operator()(unsigned char* block) const { detail::giveRowMemory(block, bytes); }
    };
    using Block = std::unique_ptr<unsigned char[], BlockFree>;
    static Block newBlock(size_t bytes);
    unsigned char* room(size_t bytes);
    unsigned char* place(size_t bytes);
    Row& writable(size_t row);

    std::optional<RowFormat> m_format;
    std::vector<Entry, detail::RowMemoryAllocator<Entry>> m_rows;
    std::vector<Block> m_blocks;
    size_t m_blockSize = 0;  // of the last block
    size_t m_blockFree = 0;  // bytes left at the end of the last block
    RowFormat::Texts m_texts;
};

}  // namespace db

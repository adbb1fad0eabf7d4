#pragma once
// The rows a dataset holds. A fetched row stays packed as it came (one
// copy into large blocks, no allocation of its own, values made when read);
// a row the program writes to, or starts, is held as values from then on.

#include <memory>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace db {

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

    Value value(size_t row, size_t slot) const;
    Row values(size_t row) const;
    void setValue(size_t row, size_t slot, Value value);
    void setValues(size_t row, Row values);

private:
    struct Entry {
        const unsigned char* packed = nullptr;
        std::unique_ptr<Row> values;  // once written to, or a new row
    };
    struct BlockFree {
        void operator()(unsigned char* block) const;
    };
    using Block = std::unique_ptr<unsigned char[], BlockFree>;
    static unsigned char* newBlock(size_t bytes);
    const unsigned char* keep(const std::vector<unsigned char>& bytes);
    Row& writable(size_t row);

    std::optional<RowFormat> m_format;
    std::vector<Entry> m_rows;
    std::vector<Block> m_blocks;
    size_t m_blockSize = 0;  // of the last block
    size_t m_blockFree = 0;  // bytes left at the end of the last block
    std::vector<unsigned char> m_scratch;
};

}  // namespace db

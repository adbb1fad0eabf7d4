#include "platform/db/row_store.h"

#include <cstring>

namespace db {
namespace {

// Blocks large enough that their allocation is rare next to the rows they
// hold; a row larger than this (a long blob) gets a block of its own.
constexpr size_t kBlockBytes = 256 * 1024;

}  // namespace

void RowStore::reset(std::optional<RowFormat> format) {
    m_format = std::move(format);
    m_rows.clear();
    m_blocks.clear();
    m_blockFree = 0;
}

const unsigned char* RowStore::keep(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > kBlockBytes) {
        auto own = std::make_unique_for_overwrite<unsigned char[]>(bytes.size());
        unsigned char* at = own.get();
        std::memcpy(at, bytes.data(), bytes.size());
        m_blocks.insert(m_blocks.begin(), std::move(own));  // the last block stays the one being filled
        return at;
    }
    if (bytes.size() > m_blockFree) {
        m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes));
        m_blockFree = kBlockBytes;
    }
    unsigned char* at = m_blocks.back().get() + (kBlockBytes - m_blockFree);
    std::memcpy(at, bytes.data(), bytes.size());
    m_blockFree -= bytes.size();
    return at;
}

void RowStore::appendFetched(const Statement& select) {
    m_format->pack(select, m_scratch);
    m_rows.push_back({keep(m_scratch), nullptr});
}

void RowStore::insert(size_t position, Row values) {
    m_rows.insert(m_rows.begin() + static_cast<long>(position),
                  Entry{nullptr, std::make_unique<Row>(std::move(values))});
}

void RowStore::erase(size_t position) { m_rows.erase(m_rows.begin() + static_cast<long>(position)); }

Value RowStore::value(size_t row, size_t slot) const {
    const Entry& e = m_rows[row];
    if (e.values) return (*e.values)[slot];
    return m_format->value(e.packed, slot);
}

RowStore::Row RowStore::values(size_t row) const {
    const Entry& e = m_rows[row];
    if (e.values) return *e.values;
    Row out;
    out.reserve(m_format->slotCount());
    for (size_t slot = 0; slot < m_format->slotCount(); ++slot) out.push_back(m_format->value(e.packed, slot));
    return out;
}

RowStore::Row& RowStore::writable(size_t row) {
    Entry& e = m_rows[row];
    if (!e.values) e.values = std::make_unique<Row>(values(row));
    return *e.values;
}

void RowStore::setValue(size_t row, size_t slot, Value value) { writable(row)[slot] = std::move(value); }

void RowStore::setValues(size_t row, Row values) {
    m_rows[row].values = std::make_unique<Row>(std::move(values));
}

}  // namespace db

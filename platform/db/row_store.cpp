#include "platform/db/row_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace db {
namespace {

// Blocks grow from small (a lookup list of a few rows stays small) to large
// enough that their allocation is rare next to the rows they hold. A row
// larger than a block (a long blob) gets a block of its own.
constexpr size_t kFirstBlockBytes = 16 * 1024;
constexpr size_t kLargestBlockBytes = 2 * 1024 * 1024;

// A block of the largest size is asked to be backed by huge pages where the
// system offers them: the first touch of fresh memory, page by page, costs
// more than filling it with rows.
unsigned char* allocateBlock(size_t bytes) {
    if (bytes != kLargestBlockBytes) return static_cast<unsigned char*>(std::malloc(bytes));
    void* p = std::aligned_alloc(kLargestBlockBytes, bytes);
#ifdef MADV_HUGEPAGE
    if (p) madvise(p, bytes, MADV_HUGEPAGE);  // only advice: refused, the block works as it is
#endif
    return static_cast<unsigned char*>(p);
}

}  // namespace

void RowStore::BlockFree::operator()(unsigned char* block) const { std::free(block); }

void RowStore::reset(std::optional<RowFormat> format) {
    m_format = std::move(format);
    m_rows.clear();
    m_blocks.clear();
    m_blockSize = 0;
    m_blockFree = 0;
}

unsigned char* RowStore::newBlock(size_t bytes) {
    unsigned char* p = allocateBlock(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

const unsigned char* RowStore::keep(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;  // a row without slots has nothing to read back
    if (bytes.size() > kLargestBlockBytes) {
        Block own(newBlock(bytes.size()));
        unsigned char* at = own.get();
        std::memcpy(at, bytes.data(), bytes.size());
        m_blocks.insert(m_blocks.begin(), std::move(own));  // the last block stays the one being filled
        return at;
    }
    while (bytes.size() > m_blockFree) {
        m_blockSize = m_blockSize ? std::min(m_blockSize * 2, kLargestBlockBytes) : kFirstBlockBytes;
        Block block(newBlock(m_blockSize));
        m_blocks.push_back(std::move(block));
        m_blockFree = m_blockSize;
    }
    unsigned char* at = m_blocks.back().get() + (m_blockSize - m_blockFree);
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

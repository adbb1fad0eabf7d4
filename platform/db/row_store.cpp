#include "platform/db/row_store.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace db {
namespace {

// Blocks grow from small (a lookup list of a few rows stays small) to large
// enough that their allocation is rare next to the rows they hold. A row
// larger than a block (a long blob) gets a block of its own.
constexpr size_t kFirstBlockBytes = 16 * 1024;
constexpr size_t kLargestBlockBytes = 2 * 1024 * 1024;
// A row whose size is bounded by this is packed in one pass into room
// reserved for the largest it can be; what it leaves of that room is the
// next row's. A block ends with less than this unused.
constexpr size_t kOnePassBytes = kLargestBlockBytes / 32;

// Pieces smaller than this come and go through malloc cheaply. Pieces of
// other sizes than a power of two (a long blob's row) are seldom asked for
// again.
constexpr size_t kKeptFrom = 64 * 1024;
constexpr size_t kKeptBytes = 32 * 1024 * 1024;

bool keptSize(size_t bytes) { return bytes >= kKeptFrom && std::has_single_bit(bytes); }

// Large pieces of a whole number of the largest blocks are asked to be
// backed by huge pages where the system offers them: the first touch of
// fresh memory, page by page, costs more than filling it with rows.
void* allocate(size_t bytes) {
    if (bytes % kLargestBlockBytes) return std::malloc(bytes);
    void* p = std::aligned_alloc(kLargestBlockBytes, bytes);
#ifdef MADV_HUGEPAGE
    if (p) madvise(p, bytes, MADV_HUGEPAGE);  // only advice: refused, the memory works as it is
#endif
    return p;
}

// The pieces let go and kept, each for a request of its exact size: blocks
// grow by doubling, and so does the list of rows.
class SpareMemory {
public:
    void* take(size_t bytes) {
        std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < m_count; ++i) {
            if (m_pieces[i].bytes != bytes) continue;
            void* p = m_pieces[i].memory;
            m_pieces[i] = m_pieces[--m_count];
            m_bytes -= bytes;
            ASAN_UNPOISON_MEMORY_REGION(p, bytes);
            return p;
        }
        return nullptr;
    }
    size_t bytes() {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    // False when it is not kept: the caller frees it.
    bool keep(void* memory, size_t bytes) {
        std::lock_guard lock(m_mutex);
        if (m_count == m_pieces.size() || m_bytes + bytes > kKeptBytes) return false;
        m_pieces[m_count++] = {memory, bytes};
        // A row read after its dataset let the memory go is caught as it
        // would be in memory given back to malloc.
        ASAN_POISON_MEMORY_REGION(memory, bytes);
        m_bytes += bytes;
        return true;
    }

private:
    struct Piece {
        void* memory = nullptr;
        size_t bytes = 0;
    };
    std::mutex m_mutex;
    std::array<Piece, 64> m_pieces{};
    size_t m_count = 0;
    size_t m_bytes = 0;
};

// Never destroyed: a dataset of static storage may let its memory go after
// it would have been.
SpareMemory& spareMemory() {
    static SpareMemory* spare = new SpareMemory;
    return *spare;
}

}  // namespace

namespace detail {

void* takeRowMemory(size_t bytes) {
    void* p = keptSize(bytes) ? spareMemory().take(bytes) : nullptr;
    if (!p) p = allocate(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

void giveRowMemory(void* memory, size_t bytes) noexcept {
    if (!memory) return;
    if (keptSize(bytes) && spareMemory().keep(memory, bytes)) return;
    std::free(memory);
}

size_t keptRowMemory() { return spareMemory().bytes(); }

}  // namespace detail

void RowStore::reset(std::optional<RowFormat> format) {
    m_format = std::move(format);
    m_rows.clear();
    m_blocks.clear();
    m_blockSize = 0;
    m_blockFree = 0;
}

RowStore::Block RowStore::newBlock(size_t bytes) {
    return Block(static_cast<unsigned char*>(detail::takeRowMemory(bytes)), BlockFree{bytes});
}

// The free room of the last block, a new block when it has less than
// `bytes` (no more than the largest block).
unsigned char* RowStore::room(size_t bytes) {
    if (bytes > m_blockFree) {
        size_t size = m_blockSize ? std::min(m_blockSize * 2, kLargestBlockBytes) : kFirstBlockBytes;
        while (size < bytes) size *= 2;
        m_blocks.push_back(newBlock(size));
        m_blockSize = size;
        m_blockFree = size;
    }
    return m_blocks.back().get() + (m_blockSize - m_blockFree);
}

unsigned char* RowStore::place(size_t bytes) {
    if (bytes > kLargestBlockBytes) {
        m_blocks.insert(m_blocks.begin(), newBlock(bytes));  // the last block stays the one being filled
        return m_blocks.front().get();
    }
    unsigned char* at = room(bytes);
    m_blockFree -= bytes;
    return at;
}

void RowStore::appendFetched(const Statement& select) {
    const size_t most = m_format->maxBytes();
    if (most && most <= kOnePassBytes) {
        unsigned char* at = room(most);
        const size_t bytes = m_format->pack(select, at);
        m_rows.push_back({at, nullptr});
        m_blockFree -= bytes;  // not before the row is kept: a failure leaves the room free
        return;
    }
    const size_t bytes = m_format->measure(select, m_texts);
    if (bytes == 0) {
        m_rows.push_back({nullptr, nullptr});  // a row without slots has nothing to read back
        return;
    }
    unsigned char* at = place(bytes);
    m_format->write(select, m_texts, at);
    m_rows.push_back({at, nullptr});
}

void RowStore::insert(size_t position, Row values) {
    m_rows.insert(m_rows.begin() + static_cast<long>(position),
                  Entry{nullptr, std::make_unique<Row>(std::move(values))});
}

void RowStore::erase(size_t position) { m_rows.erase(m_rows.begin() + static_cast<long>(position)); }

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

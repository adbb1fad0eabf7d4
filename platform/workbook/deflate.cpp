/*
 * Compresses text into raw deflate pieces held in memory and unpacks such pieces again. Each add()
 * updates the checksum and length of the plain text and feeds the stream; finish() flushes what
 * zlib still holds and closes the piece to further text. Both go through run(), which collects the
 * output in a growing list of blocks. The blocks are complete only after finish().
 */
#include "platform/workbook/deflate.h"

#include "platform/workbook/workbook_error.h"

namespace workbook::detail {

namespace {
constexpr int kRawWindowBits = -15;  // no zlib header: the zip entry's own format
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kBlock = 16 * kChunk;
}  // namespace

DeflatePiece::DeflatePiece() {
    if (deflateInit2(&m_stream, kDeflateLevel, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw WorkbookError("Не удалось начать сжатие части книги");
    // Called without data, crc32 returns the starting value for the running checksum.
    m_crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
}

DeflatePiece::~DeflatePiece() { deflateEnd(&m_stream); }

void DeflatePiece::add(std::string_view text) {
    if (m_finished) throw WorkbookError("Сжатая часть книги уже закончена");
    if (text.empty()) return;
    m_crc = static_cast<std::uint32_t>(crc32_z(m_crc, reinterpret_cast<const Bytef*>(text.data()), text.size()));
    m_length += text.size();
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    m_stream.avail_in = static_cast<uInt>(text.size());
    run(Z_NO_FLUSH);
}

void DeflatePiece::finish(bool last) {
    if (m_finished) return;
    // No new input: the flush only drives out what the stream buffered from earlier add() calls.
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
    run(last ? Z_FINISH : Z_SYNC_FLUSH);
    m_finished = true;
}

// Calls deflate until it has nothing more to write for the given flush mode, opening a new block
// whenever the last one is full. The first block is 64 KiB, later ones 1 MiB.
void DeflatePiece::run(int flush) {
    for (;;) {
        if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().bytes.size()) {
            // A small part stays in one small block.
            m_blocks.emplace_back();
            m_blocks.back().bytes.resize(m_blocks.size() == 1 ? kChunk : kBlock);
        }
        Block& out = m_blocks.back();
        const std::size_t room = out.bytes.size() - out.used;
        m_stream.next_out = reinterpret_cast<Bytef*>(out.bytes.data() + out.used);
        m_stream.avail_out = static_cast<uInt>(room);
        int result = deflate(&m_stream, flush);
        // deflate lowers avail_out by what it wrote, so the difference is the number of new bytes
        // in this block.
        out.used += room - m_stream.avail_out;
        m_size += room - m_stream.avail_out;
        if (result == Z_STREAM_ERROR) throw WorkbookError("Сбой сжатия части книги");
        // The final flush is done only when zlib reports the stream's end. In the other modes,
        // room left over means all input was taken and all pending output written; a full block
        // may hide more, so the loop goes on.
        if (flush == Z_FINISH ? result == Z_STREAM_END : m_stream.avail_out != 0) break;
    }
}

// The views point into the piece's own blocks, so the piece must outlive them.
std::vector<std::string_view> DeflatePiece::blocks() const {
    std::vector<std::string_view> views;
    views.reserve(m_blocks.size());
    for (const Block& b : m_blocks) views.emplace_back(b.bytes.data(), b.used);
    return views;
}

std::string inflateAll(const DeflatePiece& piece) {
    std::string compressed;
    compressed.reserve(piece.compressedSize());
    for (std::string_view block : piece.blocks()) compressed += block;
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK) throw WorkbookError("Не удалось начать распаковку части книги");
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    for (;;) {
        std::size_t used = out.size();
        out.resize(used + 4 * kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(4 * kChunk);
        int result = inflate(&stream, Z_NO_FLUSH);
        // Cuts the string back to the bytes really written, so the next round appends right after
        // them.
        out.resize(used + 4 * kChunk - stream.avail_out);
        // Z_BUF_ERROR only says that no progress was possible, as when the input ended exactly as
        // the previous chunk filled up.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            inflateEnd(&stream);
            throw WorkbookError("Повреждённая сжатая часть книги");
        }
        // Joined pieces have no final block: the input running out is their end.
        if (result == Z_STREAM_END || (stream.avail_in == 0 && stream.avail_out != 0)) break;
    }
    inflateEnd(&stream);
    return out;
}

}  // namespace workbook::detail

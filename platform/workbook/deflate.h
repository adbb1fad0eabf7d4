#pragma once
// Raw deflate (the zip entries' method 8) in pieces that can be joined: a
// piece ends on a byte boundary without the final-block mark, so pieces
// compressed apart and written one after the other form one valid entry.
// The sheet streams its finished rows into one piece while a report fills
// it; the package writer joins it with the rest of the sheet's text.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::detail {

// The deflate level of every saved part, chosen by measurement on the sheet
// of a register of 100,000 rows x 15 cells (75 MB of XML), one core:
//   level 1: 10.4 MB in 0.33 s    level 3: 8.1 MB in 0.50 s
//   level 6 (zlib's default): 7.6 MB in 1.11 s    level 9: 6.9 MB in 9.9 s
// A third larger than the default for a third of its time: the save is the
// largest part of a big report's time, and a few megabytes more on a desk's
// disk cost nothing.
inline constexpr int kDeflateLevel = 1;

// Text compressed as it comes. Throws WorkbookError when zlib fails.
class DeflatePiece {
public:
    DeflatePiece();
    ~DeflatePiece();
    DeflatePiece(const DeflatePiece&) = delete;
    DeflatePiece& operator=(const DeflatePiece&) = delete;

    void add(std::string_view text);
    // Ends the piece: as a joinable piece (more follow) or as the entry's last.
    void finish(bool last = false);

    // The compressed bytes in order, in blocks of about a megabyte (a
    // growing string of many megabytes would hold twice its size at times).
    std::vector<std::string_view> blocks() const;
    std::uint64_t compressedSize() const { return m_size; }
    std::uint32_t crc() const { return m_crc; }
    std::uint64_t length() const { return m_length; }
    bool finished() const { return m_finished; }

private:
    void run(int flush);

    z_stream m_stream{};
    struct Block {
        std::string bytes;  // sized once: deflate writes into it
        std::size_t used = 0;
    };
    std::vector<Block> m_blocks;
    std::uint64_t m_size = 0;
    std::uint32_t m_crc = 0;
    std::uint64_t m_length = 0;
    bool m_finished = false;
};

// The uncompressed text of a piece (reading a streamed sheet back). Throws
// WorkbookError for data that is not raw deflate.
std::string inflateAll(const DeflatePiece& piece);

}  // namespace workbook::detail

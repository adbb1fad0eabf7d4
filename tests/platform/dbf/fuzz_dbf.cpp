// libFuzzer target: any bytes either read as a table or give dbf::Error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dbf/dbf_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const dbf::Table table =
            dbf::Table::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.dbf");
        for (std::size_t r = 0; r < table.size(); ++r)
            for (std::size_t f = 0; f < table.fields().size(); ++f) (void)dbf::isNull(table.value(r, f));
    } catch (const dbf::Error&) {
    }
    return 0;
}

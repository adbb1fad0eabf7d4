// The 1C ticket file: one line per coupon, six fields, LF CR line ends.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exchange/errors.h"
#include "exchange/ticket_file.h"
#include "tests/exchange/test_rows.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using exchange::TicketRow;
using exchange_test::date;

// Binary mode matters because the expected LF CR ends are compared byte for byte. A file that
// can't be opened gives an empty string as well, so an empty result alone doesn't prove that the
// file exists.
std::string fileContent(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The empty firm name makes the line say Физическое лицо. The sale date is at midnight and is
// written without a time, while the departure keeps its 6:30:00.
TicketRow privateBuyer() {
    return {db::Value(1017), date(2026, 3, 5), db::Value("Наличные"), db::Value(),
            {db::Value("KJA"), db::Value("OVB"), db::Value("DME")},
            date(2026, 3, 7, 6, 30, 0), db::Value(2650.5)};
}

// The opposite choices: a named firm, a sale with a time of day, no route points and a negative
// total.
TicketRow firmRefund() {
    return {db::Value(1018), date(2026, 3, 5, 11, 0, 0), db::Value("Безнал"), db::Value("ООО Ромашка"),
            {}, date(2026, 3, 9), db::Value(-1500.0)};
}

// Наличные, Физическое лицо, Безнал and ООО Ромашка in Windows-1251.
const std::string kPrivateBuyerLine =
    "05.03.2026\t\xCD\xE0\xEB\xE8\xF7\xED\xFB\xE5\t\xD4\xE8\xE7\xE8\xF7\xE5\xF1\xEA\xEE\xE5 \xEB\xE8\xF6\xEE\t"
    "KJA-OVB-DME\t07.03.2026 6:30:00\t2650,5\n\r";
// The two TABs in a row are the empty route; its field stays, so the departure date keeps its
// place.
const std::string kFirmRefundLine =
    "05.03.2026 11:00:00\t\xC1\xE5\xE7\xED\xE0\xEB\t\xCE\xCE\xCE \xD0\xEE\xEC\xE0\xF8\xEA\xE0\t"
    "\t09.03.2026\t-1500\n\r";

TEST(TicketFile, LinesAsTheAccountingSystemReadsThem) {
    EXPECT_EQ(exchange::ticketLine(privateBuyer()), kPrivateBuyerLine);
    EXPECT_EQ(exchange::ticketLine(firmRefund()), kFirmRefundLine);
}

TEST(TicketFile, RouteJoinsTheCodesOfTheRoutePoints) {
    using V = std::vector<db::Value>;
    EXPECT_EQ(exchange::routeText(V{}), "");
    EXPECT_EQ(exchange::routeText(V{db::Value("MOW")}), "MOW");
    // An empty code adds nothing while the route is still empty, "-" after.
    EXPECT_EQ(exchange::routeText(V{db::Value(), db::Value("OVB")}), "OVB");
    // Step by step: KJA, then a dash and nothing, then a dash and DME.
    EXPECT_EQ(exchange::routeText(V{db::Value("KJA"), db::Value(), db::Value("DME")}), "KJA--DME");
}

TEST(TicketFile, AValueThatCannotTravelNamesTheSale) {
    // The TAB in the firm name would shift the fields after it. The error gives the sale's key
    // from the row's first member, 1018.
    TicketRow row = firmRefund();
    row.firmName = db::Value("ООО\t\"Ромашка\"");
    try {
        exchange::ticketLine(row);
        ADD_FAILURE() << "written";
    } catch (const exchange::UnwritableValueError& e) {
        EXPECT_EQ(e.key(), "1018");
        EXPECT_EQ(e.column(), "FIRMNAME");
    }
    // Starts from a fresh row, so that only the pay type, a sign outside Windows-1251, can cause
    // the throw.
    row = firmRefund();
    row.payTypeName = db::Value("✓");
    EXPECT_THROW(exchange::ticketLine(row), exchange::UnwritableValueError);
}

TEST(TicketFile, WrittenWholeOrNotAtAll) {
    testing_support::TempDir dir;
    const fs::path folder = dir.path() / "Export";
    const fs::path file = folder / "tickets.txt";
    {
        // The inner blocks matter: each writer is destroyed at its closing brace, before the file
        // is checked.
        exchange::TicketFileWriter writer(folder);  // creates the folder
        writer.add(privateBuyer());
        writer.add(firmRefund());
        writer.commit();
    }
    EXPECT_EQ(fileContent(file), kPrivateBuyerLine + kFirmRefundLine);
    {
        exchange::TicketFileWriter writer(folder);
        writer.add(firmRefund());
        // dropped without commit: the file stays as it was
    }
    EXPECT_EQ(fileContent(file), kPrivateBuyerLine + kFirmRefundLine);
    // Only tickets.txt is in the folder, so the abandoned writer left no partial file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    {
        exchange::TicketFileWriter writer(folder);  // no coupon in the period
        // A commit without lines still replaces the previous file, so old coupons can't be taken
        // for those of the new period.
        writer.commit();
    }
    EXPECT_EQ(fs::file_size(file), 0u);

    std::ofstream(dir.path() / "plain") << "x";
    // The parent is a regular file, so the folder can't be made. The constructor itself throws,
    // before any line is added.
    EXPECT_THROW(exchange::TicketFileWriter(dir.path() / "plain" / "Export"), std::exception);
}

}  // namespace

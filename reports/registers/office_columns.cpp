/*
 * Builds the row maps as lists of column rules, which hold no data of their own and are applied to
 * each result row later. Several rules may name the same sheet column; their row conditions
 * exclude each other, so a row gets one value per cell. Amounts that belong to a whole ticket or
 * coupon are tied to one row, so that further coupons or penalties do not repeat them. The field
 * names must match those the statements in the header select.
 */
#include "reports/registers/office_columns.h"

#include "reports/registers/register_parts.h"

namespace registers {

using namespace reports;

// Columns 3 and 4 each have two rules, split on whether NUMB1 is empty. With NUMB1 filled they
// show NUMBER and NUMB1; with it empty they show IDBSOFINE and NUMBER, so NUMBER moves from column
// 3 to column 4.
std::vector<RegisterColumn> officeRefundColumns(std::vector<std::string> fineFields) {
    const RowCondition withNumb1{{fieldIsNot("NUMB1", "")}};
    const RowCondition withoutNumb1{{fieldIs("NUMB1", "")}};
    return {{2, RowRule::Text, {"IDNUMBER"}},
            onlyWhere({3, RowRule::Text, {"NUMBER"}}, withNumb1),
            onlyWhere({4, RowRule::Text, {"NUMB1"}}, withNumb1),
            onlyWhere({3, RowRule::Text, {"IDBSOFINE"}}, withoutNumb1),
            onlyWhere({4, RowRule::Text, {"NUMBER"}}, withoutNumb1),
            {5, RowRule::Text, {"SELLDATE"}},
            firstCoupon({6, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}),
            firstCoupon({7, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer}),
            firstCoupon({8, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}),
            custom(9, [](const ResultRow& row) { return money::wholeCell(money::truncatedAbsolute(row.number("AGS")) +
                                                                        money::truncatedAbsolute(row.number("CKS"))); },
                   kFirstCoupon),
            firstCoupon({11, RowRule::Sum, {"PERSENT"}, Kind::Double}),
            custom(12, [](const ResultRow& row) { return turned(row.number("COMMISION")); }, kFirstCoupon),
            firstCoupon({10, RowRule::Sum, std::move(fineFields), Kind::Double}),
            custom(13,
                   [](const ResultRow& row) {
                       // The sum is formed with the stored signs and turned once at the end. PRICE
                       // -1000, TAXRU -100 and COMMISION -50, the rest 0, give -1100 + 50 = -1050,
                       // shown as 1050.
                       return turned(row.sum({"PRICE", "TAXRU", "AGS", "FUEL", "CKS"}) - row.number("COMMISION"));
                   },
                   kFirstCoupon),
            payLabel(14)};
}

std::vector<RegisterColumn> officeExchangeColumns() {
    // The two conditions are exact opposites, so coupons 1, 3 and later ones all follow the
    // second. Columns 3 and 6 have a rule under both, with different fields, and rely on this
    // split.
    const RowCondition second{{fieldIs("CUPONNUMBER", 2)}};
    const RowCondition other{{fieldIsNot("CUPONNUMBER", 2)}};
    return {{2, RowRule::AsRead, {"NUMBER"}},
            onlyWhere({3, RowRule::AsRead, {"NUMB1"}}, second),
            onlyWhere({6, RowRule::Sum, {"TAXRUFINE"}, Kind::Double}, second),
            onlyWhere({3, RowRule::AsRead, {"IDBSOFINE"}}, other),
            onlyWhere({4, RowRule::AsRead, {"SELLDATE"}}, other),
            onlyWhere({5, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}, other),
            onlyWhere({6, RowRule::WholeAmount, {"TAXRU"}, Kind::Integer}, other),
            onlyWhere({7, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}, other),
            onlyWhere({8, RowRule::WholeAmount, {"AGS"}, Kind::Integer}, other),
            onlyWhere({10, RowRule::Sum, {"PERSENT"}, Kind::Double}, other),
            onlyWhere({11, RowRule::TruncatedCommission, {"COMMISION"}, Kind::Kopecks}, other),
            payLabel(13),
            // the second coupon carries the exchange's penalty
            custom(12, [](const ResultRow& row) {
                // Repeats the test of the condition `second`, because this column has no row
                // condition and picks its formula itself. If one test changes, the other must
                // change with it.
                if (row.number("CUPONNUMBER") == 2) return kopecks(row.sum({"TAXRUFINE", "FINE1"}));
                return kopecks(money::truncatedCommission(row.sum({"PRICE", "TAXRU"}) - row.number("COMMISION")));
            })};
}

std::vector<RegisterColumn> officeVoidColumns() {
    // These are the two fields kOfficeVoidColumns selects; a further column here needs its field
    // added there too.
    return {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
            {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"}};
}

std::vector<RegisterColumn> officeMcoColumns() {
    // Both conditions ask for coupon 1 and differ only in the operation type, so a first coupon's
    // penalty lands in exactly one of columns 10 and 11, and further coupons leave both empty.
    const RowCondition refund{{fieldIs("CUPONNUMBER", 1), fieldIs("IDOPERATIONTYPE", 2)}};
    const RowCondition exchange{{fieldIs("CUPONNUMBER", 1), fieldIsNot("IDOPERATIONTYPE", 2)}};
    const RowCondition couponRow{{fieldIs("FIRSTOFCOUPON", 1)}};
    // The coupon's own amounts stand on its first row, a penalty's on its own.
    const auto couponShown = [](const ResultRow& row) { return row.number("FIRSTOFCOUPON") == 1; };
    return {{2, RowRule::AsRead, {"NUMB1"}, Kind::AsRead, "NUMB1"},
            {3, RowRule::AsRead, {"SELLDATE"}, Kind::AsRead, "SELLDATE"},
            onlyWhere({4, RowRule::WholeAmount, {"PRICE"}, Kind::Integer}, couponRow),
            firstCoupon({5, RowRule::Sum, {"TAXRUFINE"}, Kind::Double}),
            onlyWhere({6, RowRule::WholeAmount, {"FUEL"}, Kind::Integer}, couponRow),
            onlyWhere({7, RowRule::WholeAmount, {"CKS", "CKSP", "AGS", "AGSP"}, Kind::Integer}, couponRow),
            onlyWhere({8, RowRule::Sum, {"PERSENT"}, Kind::Double}, couponRow),
            custom(9,
                   [couponShown](const ResultRow& row) {
                       // The coupon's commission counts once, the penalty's on its own row. A
                       // COMMISION of 50 with two penalties whose COMMISION1 is 10 and 5 gives
                       // rows of 60 and 5, not 60 and 55.
                       const double own = couponShown(row) ? whole(row, "COMMISION") : 0.0;
                       return workbook::CellValue(money::currency(own + row.number("COMMISION1")));
                   }),
            onlyWhere({10, RowRule::Currency, {"FINE1"}}, exchange),
            onlyWhere({11, RowRule::Currency, {"FINE1"}}, refund),
            {14, RowRule::Text, {"IDNUMBER"}},
            custom(12,
                   [couponShown](const ResultRow& row) {
                       double y = 0.0;
                       if (couponShown(row))
                           y = whole(row, "PRICE") + whole(row, "AGS") + whole(row, "CKS") + whole(row, "FUEL") +
                               whole(row, "PRICEP") + whole(row, "TAXRUP") + whole(row, "AGSP") +
                               whole(row, "CKSP") - whole(row, "COMMISION");
                       // Tested apart from the block above, since each penalty row of a first
                       // coupon adds its own penalty. With PRICE 1000, COMMISION 50, penalties of
                       // 100 and 30 and nothing else, the rows give 1050 and 30, which total 1080.
                       if (row.number("CUPONNUMBER") == 1) y += row.number("FINE1") + row.number("TAXRUFINE");
                       return kopecks(y);
                   }),
            payLabel(13)};
}

}  // namespace registers

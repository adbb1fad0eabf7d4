// The ТЗЛ settlement letter: ten statements per blank type, each of a
// domestic and an other-carriage column.
#include <utility>
#include <vector>

#include "reports/partners/kordis_letters.h"

namespace partners {

using namespace reports;

// Appends the blocks blank type by blank type: sales with their cash commission, refunds,
// penalties, exchanges. Sales must stay ahead of penalties, because the sales block sets the
// column's accumulator and the penalty block adds to it and writes it out.
LetterLayout tzlLetter() {
    const char* fullSums =
        "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, "
        "SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(CKS) CKS From vCupons_lazy";
    const char* commissionSum = "Select Count(*), SUM(Commision) Commision From vCupons_lazy";
    // The first two sums have no alias, and the penalty block reads them as Sum (price) and Sum1
    // (tax). Swapping them, or giving one an alias, would break those reads.
    const char* penaltySums = "Select Count(*), SUM(Price), SUM(TaxRU), SUM(Commision) Commision From vCupons_lazy";
    const char* sales = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))";
    const char* cash = "and ((IDPayType=1)or(IDPayType=5))";

    struct Column {
        int column;
        const char* carriage;
        // The format of row 29 alone: Currency in the domestic column, Double in the other.
        Kind exchangeCommission;
    };
    struct Blank {
        const char* line;
        Column domestic, other;
    };
    const Blank blanks[] = {
        {"and IDBSO = 9", {4, "and IDCarryType=2", Kind::Currency}, {5, "and (IDCarryType=1 or IDCarryType=3)", Kind::Double}},
        {"and IDBSO = 2", {6, "and IDCarryType=2", Kind::Currency}, {7, "and (IDCarryType=1 or IDCarryType=3)", Kind::Double}},
    };

    LetterLayout layout{"Расчетное письмо ТЗЛ.xlt",
                        {{10, 1, {PeriodTextPart{"Период ", " - "}}},
                         {57, 5, {bound(param::kDirector)}},
                         {7, 1, {std::string("Морвел: "), bound(param::kShortName)}},
                         {15, 2, {PeriodTextPart{"Сальдо на ", "", PeriodTextPart::FirstDay}}},
                         {54, 2, {PeriodTextPart{"Сальдо на ", "", PeriodTextPart::LastDay}}}},
                        {}};
    // One accumulator for each blank type and column, 2 x 2; another blank type needs two more
    // here.
    layout.accumulators = 4;
    auto cell = [](int row, int column, Rule rule, std::vector<std::string> fields, Kind kind,
                   std::string gate = {}) { return LetterCell{row, column, rule, std::move(fields), kind, std::move(gate)}; };
    // The column's fee total: taxes and fees of its sales, the tax of its
    // penalties added, written whatever the penalties' count.
    auto fees = [](int total, Store store, std::vector<std::string> fields) {
        // Row and column stay 0 because the sum goes to accumulator `total`, not to a cell.
        return LetterCell{0, 0, Rule::Sum, std::move(fields), Kind::Double, {}, store, total};
    };
    auto block = [](std::vector<SqlLine> lines, std::vector<LetterCell> cells) {
        // The period goes last, so the lines passed in must already hold the Where it continues.
        lines.push_back(SqlLine::period());
        return LetterBlock{std::move(lines), true, std::move(cells)};
    };
    int total = 0;
    for (const Blank& b : blanks) {
        // Numbered in the order of `blanks`: IDBSO 9 gets 0 and 1, IDBSO 2 gets 2 and 3.
        const int domesticTotal = total++, otherTotal = total++;
        const std::pair<const Column*, int> columns[] = {{&b.domestic, domesticTotal}, {&b.other, otherTotal}};
        // Sales of every pay kind; their commission of the cash ones alone.
        for (const auto& [c, t] : columns) {
            layout.blocks.push_back(block(
                {fullSums, sales, c->carriage, b.line},
                {cell(17, c->column, Rule::Sum, {"Price", "PriceP"}, Kind::Double, "Price"),
                 fees(t, Store::SetAccumulator, {"TaxRU", "TaxRUP", "CKS", "AGS", "AGSP", "Fuel"})}));
            layout.blocks.push_back(block({commissionSum, sales, cash, c->carriage, b.line},
                                          {cell(28, c->column, Rule::Sum, {"Commision"}, Kind::Currency)}));
        }
        // Both refund cells come from one statement, so the cash limit applies to the price as
        // well as to the commission, unlike in the sales.
        for (const auto& [c, t] : columns)
            layout.blocks.push_back(block({fullSums, "Where IDOPERATIONTYPE = 2", cash, c->carriage, b.line},
                                          {cell(23, c->column, Rule::TruncatedAbsolute, {"Price"}, Kind::Integer),
                                           cell(31, c->column, Rule::Negated, {"Commision"}, Kind::Double)}));
        for (const auto& [c, t] : columns) {
            // Row 19 reads no field of its own; it writes accumulator t. It stands last in the
            // block's list, after Sum1 is added: for IDBSO 9 domestic, accumulator 0 lands in row
            // 19, column 4. It is ungated so that a period without penalties still shows the fees
            // of the sales.
            LetterCell written{19, c->column, Rule::Sum, {}, Kind::Kopecks, {}, Store::Cell, t};
            written.ungated = true;
            layout.blocks.push_back(block({penaltySums, "Where IDOPERATIONTYPE = 4", c->carriage, b.line},
                                          {cell(20, c->column, Rule::Sum, {"Sum"}, Kind::Double),
                                           fees(t, Store::AddToAccumulator, {"Sum1"}),
                                           cell(33, c->column, Rule::Sum, {"Commision"}, Kind::Currency), written}));
        }
        for (const auto& [c, t] : columns)
            layout.blocks.push_back(block({fullSums, "Where (IDOPERATIONTYPE = 6)", c->carriage, b.line},
                                          {cell(18, c->column, Rule::Sum, {"Price", "PriceP"}, Kind::Double, "Price"),
                                           cell(29, c->column, Rule::Sum, {"Commision"}, c->exchangeCommission)}));
    }
    return layout;
}

}  // namespace partners

// The general letter and the Сибирь letter: one template, columns 5 ВВЛ,
// 4 МВЛ (with ИНТ unless it goes apart), 6 ИНТ, 3 ticket counts; taxes,
// commissions and penalties gathered per column and written after the
// column's penalty block whatever its count.
#include "reports/letters/letter_parts.h"
#include "reports/letters/settlement_letters.h"

namespace letters {

using namespace reports;
using namespace parts;

namespace {

// Column 5 spells its sale line with blanks the others lack.
const char* const kSaleLineFive =
    "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or (IDOPERATIONTYPE = 6)or (IDOPERATIONTYPE = 7))";
const char* const kSaleLine =
    "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5)or(IDOPERATIONTYPE = 6)or (IDOPERATIONTYPE = 7))";
const char* const kRefundLine = "Where IDOPERATIONTYPE = 2";
const char* const kPenaltyLine = "Where IDOPERATIONTYPE = 4";
const char* const kVoidLine = "Where IDOPERATIONTYPE = 3";

const int kColumns[] = {5, 4, 6};

// The carriage lines of a column; column 4 takes ИНТ unless it goes apart.
std::vector<SqlLine> carriageLines(int column) {
    switch (column) {
    case 5: return {"and IDCarryType=2"};
    case 6: return {"and IDCarryType=3"};
    default:
        return {SqlLine("and IDCarryType=1").onlyIf(ifSet(param::kIntApart)),
                SqlLine("and (IDCarryType=1 or IDCarryType=3)").onlyIf(unlessSet(param::kIntApart))};
    }
}

// Column 6 runs only with ИНТ apart.
Condition columnRuns(int column) { return column == 6 ? ifSet(param::kIntApart) : Condition{}; }

// Which letter: the blank line and the details that differ.
struct Letter {
    bool general;
    SqlLine blank;
};

LetterBlock sumBlock(const Letter& letter, const char* select, const char* operation, std::vector<SqlLine> pay,
                     int column, std::vector<LetterCell> cells) {
    std::vector<SqlLine> lines{select, operation};
    for (SqlLine& line : pay) lines.push_back(std::move(line));
    for (SqlLine& line : carriageLines(column)) lines.push_back(std::move(line));
    lines.push_back(letter.blank);
    lines.push_back(SqlLine::period());
    return LetterBlock{std::move(lines), true, std::move(cells), columnRuns(column)};
}

LetterBlock countBlock(const Letter& letter, const char* operation, int row, int column, bool noPassengerTotal = false) {
    std::vector<SqlLine> lines{"Select  Count(*) From vCupons_lazy", operation, letter.blank};
    if (column != 3)
        for (SqlLine& line : carriageLines(column)) lines.push_back(std::move(line));
    lines.push_back("and CUPONNUMBER = 1");
    if (noPassengerTotal) lines.push_back("and VsegosPass = 0");
    lines.push_back(SqlLine::period());
    return LetterBlock{std::move(lines), false, {count(row, column)}, columnRuns(column)};
}

std::vector<HeaderCell> header(bool general) {
    std::vector<HeaderCell> cells{{3, 6, {PeriodTextPart{"", " - "}}},
                                  {51, 3, {bound(param::kDirector)}},
                                  {53, 3, {bound(param::kBuhgalter)}},
                                  {3, 2, {bound(param::kShortName)}},
                                  {5, 2, {bound(param::kPhone)}},
                                  {5, 6, {bound(param::kEmail)}},
                                  {3, 4, {bound(param::kCode)}}};
    if (general) {
        cells.push_back({2, 2, {std::string()}});
        cells.push_back({2, 3, {bound(param::kBlankName)}});
    }
    return cells;
}

std::vector<LetterBlock> countBlocks(const Letter& letter) {
    std::vector<LetterBlock> blocks{countBlock(letter, kVoidLine, 48, 3), countBlock(letter, kSaleLine, 43, 3)};
    if (!letter.general) blocks.push_back(countBlock(letter, kSaleLine, 45, 3, true));
    blocks.push_back(countBlock(letter, kRefundLine, 46, 3));
    for (int column : {4, 5, 6}) {
        blocks.push_back(countBlock(letter, kSaleLine, 43, column));
        blocks.push_back(countBlock(letter, kRefundLine, 46, column));
    }
    return blocks;
}

const char* const kSiberiaSaleList =
    "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, "
    "SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(FuelP) FuelP, Sum(CKS) CKS, "
    "Sum(CKSP) CKSP, Sum(Fine) Fine From vCupons_lazy";
const char* const kRefundList =
    "Select Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, SUM(Commision) Commision, SUM(AGS) AGS, "
    "SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, Sum(Fuel) Fuel, Sum(CKS) CKS, Sum(Fine) Fine "
    "From vCupons_lazy";

// The refund cells of column c; the refunds' fine goes into the penalty total.
std::vector<LetterCell> refundCells(int c, LetterCell fineToPenalties) {
    return {put(17, c, Rule::TruncatedAbsolute, {"Price"}, Kind::Integer),
            put(19, c, Rule::TruncatedAbsolute, {"TaxRU"}, Kind::Integer),
            put(21, c, Rule::TruncatedAbsolutes, {"CKS", "AGS"}, Kind::Integer),
            put(23, c, Rule::Negated, {"Commision"}, Kind::Double),
            put(20, c, Rule::TruncatedAbsolute, {"Fuel"}, Kind::Integer),
            std::move(fineToPenalties)};
}

// The general letter's blocks count and sum the period's coupons under
// operations, carriage types and pay kinds: one read grouped by the three
// serves every block, so the server reads the period once, not 21 times.
const char* const kGeneralCoupons = "coupons";

SharedRead generalCoupons() {
    return {kGeneralCoupons,
            {"Select IDOPERATIONTYPE, IDCARRYTYPE, IDPAYTYPE, Count(*), SUM(Price) Price, SUM(TaxRU) TaxRU, "
             "SUM(Commision) Commision, SUM(AGS) AGS, SUM(PriceP) PriceP, SUM(TaxRUP) TaxRUP, SUM(AGSP) AGSP, "
             "Sum(Fuel) Fuel, Sum(CKS) CKS, Sum(FuelP) FuelP, Sum(CKSP) CKSP, Sum(Fine) Fine, "
             "Sum(iif(CUPONNUMBER = 1, 1, 0)) FirstCoupons From vCupons_lazy",
             SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                     bound(param::kPeriodDayAfter)),
             SqlLine("and  IDBSO = ", bound(param::kBlank)).onlyIf(ifSet(param::kBlankChosen)),
             "Group by IDOPERATIONTYPE, IDCARRYTYPE, IDPAYTYPE"},
            {"IDOPERATIONTYPE", "IDCARRYTYPE", "IDPAYTYPE"}};
}

const std::vector<int> kSaleKinds{1, 5, 6, 7};

// The groups of these operations and carriage types (none: every one),
// each also passing `also`.
RowCondition groupsOf(const std::vector<int>& operations, const std::vector<int>& carriages,
                      const std::vector<FieldTest>& also = {}) {
    RowCondition condition;
    for (int operation : operations) {
        std::vector<int> each = carriages.empty() ? std::vector<int>{0} : carriages;
        for (int carriage : each) {
            std::vector<FieldTest> tests{fieldIs("IDOPERATIONTYPE", operation)};
            if (!carriages.empty()) tests.push_back(fieldIs("IDCARRYTYPE", carriage));
            tests.insert(tests.end(), also.begin(), also.end());
            condition.push_back(std::move(tests));
        }
    }
    return condition;
}

// A column's block over the shared read: column 4 as two blocks, ИНТ apart
// or with it, column 6 only with ИНТ apart.
void addColumnBlock(std::vector<LetterBlock>& blocks, const std::vector<int>& operations,
                    const std::vector<FieldTest>& also, int column, bool countGate, std::vector<LetterCell> cells) {
    auto add = [&](const std::vector<int>& carriages, Condition when) {
        LetterBlock block{{}, countGate, cells, std::move(when)};
        block.from = kGeneralCoupons;
        block.groups = groupsOf(operations, carriages, also);
        blocks.push_back(std::move(block));
    };
    switch (column) {
    case 5: add({2}, {}); break;
    case 6: add({3}, ifSet(param::kIntApart)); break;
    case 4:
        add({1}, ifSet(param::kIntApart));
        add({1, 3}, unlessSet(param::kIntApart));
        break;
    default: add({}, {}); break;  // column 3: every carriage type
    }
}

// The number of tickets (first coupons) of the operations in a column.
void addTicketCount(std::vector<LetterBlock>& blocks, const std::vector<int>& operations, int row, int column) {
    addColumnBlock(blocks, operations, {}, column, false,
                   {put(row, column, Rule::Integer, {"FirstCoupons"}, Kind::Integer)});
}

}  // namespace

LetterLayout generalLetter() {
    // Per column (index i of 5, 4, 6): the tax, commission and penalty totals.
    auto tax = [](int i) { return 3 * i; };
    auto commission = [](int i) { return 3 * i + 1; };
    auto penalty = [](int i) { return 3 * i + 2; };
    LetterLayout layout{kSiberia2Template, header(true), {}};
    layout.accumulators = 9;
    layout.reads = {generalCoupons()};
    auto& blocks = layout.blocks;
    // Pay kinds other than military vouchers (a sale without one is in neither).
    const std::vector<FieldTest> notVoucher{fieldNotNull("IDPAYTYPE"), fieldIsNot("IDPAYTYPE", 3)};
    const std::vector<FieldTest> voucher{fieldIs("IDPAYTYPE", 3)};
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        addColumnBlock(blocks, kSaleKinds, notVoucher, c, true,
                       {number(10, c, {"Price", "PriceP"}, "Price"), addTo(tax(i), Rule::Sum, {"TaxRU", "TaxRUP"}),
                        number(14, c, {"CKS", "CKSP", "AGS", "AGSP"}),
                        addTo(commission(i), Rule::Sum, {"Commision"}), number(13, c, {"Fuel", "FuelP"})});
    }
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        std::vector<LetterCell> cells;
        if (c == 5) cells.push_back(text(38, 2, "Тариф по ВПД"));
        cells.push_back(number(38, c, {"Price", "PriceP"}, "Price"));
        cells.push_back(addTo(commission(i), Rule::Sum, {"Commision"}));
        addColumnBlock(blocks, kSaleKinds, voucher, c, true, std::move(cells));
    }
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        addColumnBlock(blocks, {2}, {}, c, true, refundCells(c, addTo(penalty(i), Rule::TruncatedAbsolute, {"Fine"})));
    }
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        addColumnBlock(blocks, {4}, {}, c, true,
                       {addTo(penalty(i), Rule::Sum, {"Price"}), addTo(tax(i), Rule::Sum, {"TaxRU"}),
                        addTo(commission(i), Rule::Sum, {"Commision"}), total(22, c, penalty(i)),
                        total(12, c, tax(i)), total(15, c, commission(i))});
    }
    // Tickets voided, sold and refunded: all carriage types, then per column.
    addTicketCount(blocks, {3}, 48, 3);
    addTicketCount(blocks, kSaleKinds, 43, 3);
    addTicketCount(blocks, {2}, 46, 3);
    for (int column : {4, 5, 6}) {
        addTicketCount(blocks, kSaleKinds, 43, column);
        addTicketCount(blocks, {2}, 46, column);
    }
    return layout;
}

LetterLayout siberiaLetter() {
    const Letter letter{false, SqlLine("and IDBSO = 5")};
    // Per column (index i of 5, 4, 6): the tax and penalty totals.
    auto tax = [](int i) { return 2 * i; };
    auto penalty = [](int i) { return 2 * i + 1; };
    LetterLayout layout{kSiberia2Template, header(false), {}};
    layout.accumulators = 6;
    auto& blocks = layout.blocks;
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        blocks.push_back(sumBlock(letter, kSiberiaSaleList, c == 5 ? kSaleLineFive : kSaleLine, {}, c,
                                  {number(10, c, {"Price", "PriceP"}, "Price"),
                                   setTo(tax(i), Rule::Sum, {"TaxRU", "TaxRUP"}),
                                   number(14, c, {"CKSP", "CKS", "AGS", "AGSP"}),
                                   put(15, c, Rule::Sum, {"Commision"}, c == 5 ? Kind::Currency : Kind::Double),
                                   number(13, c, {"Fuel", "FuelP"}), number(11, c, {"Fine"})}));
    }
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        blocks.push_back(sumBlock(letter, kRefundList, kRefundLine, {}, c,
                                  refundCells(c, setTo(penalty(i), Rule::TruncatedAbsolute, {"Fine"}))));
    }
    for (int i = 0; i < 3; ++i) {
        const int c = kColumns[i];
        blocks.push_back(sumBlock(letter, "Select Count(*), SUM(Price), SUM(TaxRU) From vCupons_lazy", kPenaltyLine, {}, c,
                                  {addTo(penalty(i), Rule::Sum, {"Sum"}, "Sum"), addTo(tax(i), Rule::Sum, {"Sum1"}),
                                   total(22, c, penalty(i)), total(12, c, tax(i))}));
    }
    for (LetterBlock& block : countBlocks(letter)) blocks.push_back(std::move(block));
    return layout;
}

}  // namespace letters

// The server's plan of every statement the registers, letters and cashier
// reports run: none
// reads the sales or the coupons in full (NATURAL); each finds them through
// an index, whatever the period, blank type and switches. And the same
// statements join the penalties to the coupons one row per blank, but where
// a penalty is the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/db/plan.h"
#include "platform/db/sql_builder.h"
#include "reports/blanks/blank_custody.h"
#include "reports/blanks/blank_office.h"
#include "reports/blanks/blank_partner.h"
#include "reports/cashier/accounting_report.h"
#include "reports/common/blank_sections.h"
#include "reports/common/penalties.h"
#include "reports/cashier/cashier_day.h"
#include "reports/cashier/commission_documents.h"
#include "reports/common/register_engine.h"
#include "reports/common/row_fold.h"
#include "reports/common/sectioned_fill.h"
#include "reports/letters/ku_428_letter.h"
#include "reports/letters/multi_section_letters.h"
#include "reports/letters/settlement_letters.h"
#include "reports/partners/brilon_registers.h"
#include "reports/partners/kordis_letters.h"
#include "reports/partners/partner_letters.h"
#include "reports/partners/rovend_registers.h"
#include "reports/partners/rovend_zarvik_registers.h"
#include "reports/partners/tzl_reports.h"
#include "reports/registers/airline_registers.h"
#include "reports/registers/angara_registers.h"
#include "reports/registers/aeroflot_registers.h"
#include "reports/registers/airport_registers.h"
#include "reports/registers/general_registers.h"
#include "reports/registers/named_registers.h"
#include "reports/registers/numbered_registers.h"
#include "reports/registers/pulkovo_registers.h"
#include "reports/registers/register_parts.h"
#include "reports/registers/siberia_registers.h"
#include "reports/registers/transaero_registers.h"
#include "reports/registers/uralavia_registers.h"
#include "reports/registers/zupk_registers.h"
#include "reports/turnover/airline_turnover.h"
#include "reports/turnover/clearing_reconciliation.h"
#include "reports/turnover/firm_register.h"
#include "reports/turnover/firm_summary.h"
#include "tests/reports/cashier/cashier_test_support.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;

// The names that stand for SELL and CUPON in the reports' statements and in
// the views they read: the tables, and the aliases the views and statements
// give them (S, C; F and E for the penalty sale of the coupon views).
const std::set<std::string> kSaleAndCouponNames{"SELL", "CUPON", "S", "C", "F", "E"};

// The streams of a plan read in full: "VCUPONS X S NATURAL" gives "S", the
// last name being the table's own or its alias.
std::vector<std::string> naturalStreams(const std::string& plan) {
    // The leading space makes the match start right after the stream's name, so the position found
    // is also the end of that name. In "CITY NATURAL" the match is at 4 and the name is what lies
    // before it.
    static const std::string kNatural = " NATURAL";
    // Only capitals, digits, underscore and dollar count as part of a name. The backward walk
    // therefore stops at a space, comma or bracket, and a name that the plan held in small letters
    // would not be picked up.
    const auto isNameChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    };
    std::vector<std::string> names;
    // The search goes on one character past the last match, so every full read in a plan is
    // collected. A join of two tables both read in full gives two names, in the order of the plan.
    for (size_t at = plan.find(kNatural); at != std::string::npos; at = plan.find(kNatural, at + 1)) {
        size_t begin = at;
        while (begin > 0 && isNameChar(plan[begin - 1])) --begin;
        // When the character before the space is not a name character, such as a closing bracket,
        // begin has not moved and nothing is added, so the list holds no empty names.
        if (begin < at) names.push_back(plan.substr(begin, at - begin));
    }
    return names;
}

// Gives the first sale or coupon name that the plan reads in full, or an empty string when there
// is none. The tests compare the result with "", so a failure shows the offending name itself.
// Names outside the set, such as a directory's, are passed over.
std::string fullScanOfSalesOrCoupons(const std::string& plan) {
    for (const std::string& name : naturalStreams(plan))
        if (kSaleAndCouponNames.count(name)) return name;
    return {};
}

// One SQL statement with the report it belongs to. Several statements may share a report name. The
// name is more than a label: reportStatements picks out the UralAvia registers by its start, and
// the penalty test looks it up whole in kPenaltyRowReports.
struct Statement {
    std::string report;
    std::vector<SqlLine> lines;
    // The default serves the entries built from a name and lines alone. It is an upper bound for
    // the carriage choice: with 3 the choices 0, 1 and 2 are planned, with 2 only 0 and 1.
    int carriageItems = 3;  // the items of its carriage group
};

// Flattens a register into single statements and copies their lines, so the layout may be a
// temporary. Sections keep the plain name, while counts, lookups and count lines get a suffix.
// That matters for the penalty test: the name "general MCO register" is exempt from one rule
// there, but "general MCO register (count)" is not.
void addRegister(std::vector<Statement>& all, const std::string& name, const RegisterLayout& layout) {
    for (const RegisterSection& section : layout.sections) all.push_back({name, section.lines});
    for (const LetterBlock& block : layout.blocks) all.push_back({name + " (count)", block.lines});
    for (const RowLookup& lookup : layout.lookups) all.push_back({name + " (" + lookup.name + ")", lookup.lines});
    // The totals may be absent, so they are tested before their count lines are read.
    if (layout.totals)
        for (const CountLine& line : layout.totals->countLines) all.push_back({name + " (count line)", line.lines});
}

// Flattens a letter in the same way: its blocks, shared reads, groups and the queries under each
// group. Blocks share the letter's plain name, and the rest carry a suffix that tells a failure
// apart.
void addLetter(std::vector<Statement>& all, const std::string& name, const LetterLayout& layout) {
    // A block whose from is filled in adds no statement here; only those with an empty from are
    // taken with their own lines.
    for (const LetterBlock& block : layout.blocks)
        if (block.from.empty()) all.push_back({name, block.lines});
    for (const SharedRead& read : layout.reads) all.push_back({name + " (" + read.name + ")", read.lines});
    // Each group gives one statement for its rows and then one for every query under it, so a
    // group with two queries adds three entries.
    for (const GroupedRows& group : layout.groups) {
        all.push_back({name + " (groups)", group.lines});
        for (const GroupedQuery& query : group.queries) all.push_back({name + " (grouped)", query.lines});
    }
}

// Builds the whole list afresh on each call. The arguments given here pick the form of a layout,
// while the period, blank type and switches come later, when plan puts the parameters in. A new
// register, letter or movement report has to be added here or in the partner or cashier list, or
// neither the plan tests nor the penalty test will see it.
std::vector<Statement> reportStatements() {
    std::vector<Statement> all;
    addRegister(all, "standard sale register", registers::standardSaleRegister("x.xlt"));
    addRegister(all, "standard refund register", registers::standardRefundRegister("x.xlt"));
    addRegister(all, "layout 1 sale register", registers::layoutOneSaleRegister("x.xlt"));
    addRegister(all, "layout 1 refund register", registers::layoutOneRefundRegister("x.xlt"));
    addRegister(all, "Angara sale register", registers::angaraSaleRegister());
    addRegister(all, "Angara refund register", registers::angaraRefundRegister());
    addRegister(all, "Angara exchange register", registers::angaraExchangeRegister());
    addRegister(all, "K-95 register", registers::k95Register());
    // The loop binds to a data member of the returned layout, which keeps that whole layout alive
    // until the loop ends. The loops over the firm register's parts below rely on the same rule.
    for (const LetterBlock& block : registers::k95Summary().blocks) all.push_back({"K-95 summary", block.lines});
    addRegister(all, "VimAvia sale register", registers::vimaviaSaleRegister());
    addRegister(all, "VimAvia return register", registers::vimaviaReturnRegister());
    addRegister(all, "VimAvia exchange register", registers::vimaviaExchangeRegister());
    addRegister(all, "VimAvia void register", registers::vimaviaVoidRegister());
    addRegister(all, "general sale register", registers::generalSaleRegister());
    addRegister(all, "general refund register", registers::generalRefundRegister());
    addRegister(all, "general exchange register", registers::generalExchangeRegister());
    addRegister(all, "general void register", registers::generalVoidRegister());
    addRegister(all, "general MCO register", registers::generalMcoRegister());
    addRegister(all, "clearing-house sections", registers::tkpSectionRegister());
    addRegister(all, "clearing-house sale register", registers::tkpSaleRegister());
    addRegister(all, "clearing-house refund register", registers::tkpRefundRegister());
    addRegister(all, "clearing-house exchange register", registers::tkpExchangeRegister());
    addRegister(all, "clearing-house voucher register", registers::tkpVpdRegister());
    addRegister(all, "Орисант sale register", registers::orisantSaleRegister());
    addRegister(all, "Орисант refund register", registers::orisantRefundRegister());
    addRegister(all, "Орисант exchange register", registers::orisantExchangeRegister());
    addRegister(all, "Орисант voucher register", registers::orisantVpdRegister());
    addRegister(all, "Орисант void register", registers::orisantVoidRegister());
    // Both forms go in under one name, so a failure tells them apart only by the plan or statement
    // text printed with it.
    for (int carriage : {0, 2}) {
        addRegister(all, "Самара sale register", registers::samaraSaleRegister(carriage));
        addRegister(all, "Самара refund register", registers::samaraRefundRegister(carriage));
        addRegister(all, "Самара exchange register", registers::samaraExchangeRegister(carriage));
    }
    addRegister(all, "Самара voucher register", registers::samaraVpdRegister());
    addRegister(all, "Дальавиа sale register", registers::x8SaleRegister(0, false));
    addRegister(all, "Дальавиа refund register", registers::x8RefundRegister());
    addRegister(all, "Дальавиа interior voucher register", registers::x8InteriorVoucherRegister());
    addRegister(all, "Дальавиа defence voucher register", registers::x8DefenceVoucherRegister());
    addRegister(all, "Дальавиа carriage register", registers::x8CarriageRegister());
    addRegister(all, "КрасЭйр sale register", registers::krasairSaleRegister());
    addRegister(all, "КрасЭйр refund register", registers::krasairRefundRegister(false));
    addRegister(all, "КрасЭйр exchange register", registers::krasairExchangeRegister(false));
    addRegister(all, "КрасЭйр voucher register", registers::krasairVpdRegister());
    addRegister(all, "ДАЛ sale register", registers::dalSaleRegister(0));
    addRegister(all, "ДАЛ voucher sale register", registers::dalVoucherSaleRegister());
    addRegister(all, "ДАЛ offset sale register", registers::dalOffsetSaleRegister());
    addRegister(all, "ДАЛ refund register", registers::dalRefundRegister(0));
    addRegister(all, "ДАЛ voucher refund register", registers::dalVoucherRefundRegister());
    addRegister(all, "ДАЛ offset refund register", registers::dalOffsetRefundRegister());
    addRegister(all, "ДАЛ КР carriage register", registers::dalKrCarriageRegister());
    addRegister(all, "ДАЛ КР refund register", registers::dalKrRefundRegister());
    addRegister(all, "Pulkovo sale register", registers::pulkovoSaleRegister());
    addRegister(all, "Pulkovo refund register", registers::pulkovoRefundRegister());
    addRegister(all, "TransAero UN1 sale register", registers::transaeroUn1SaleRegister());
    addRegister(all, "TransAero UN1 refund register", registers::transaeroUn1RefundRegister());
    addRegister(all, "TransAero UN sale register", registers::transaeroUnSaleRegister());
    addRegister(all, "TransAero UN refund register", registers::transaeroUnRefundRegister());
    addRegister(all, "Siberia sale register", registers::siberiaSaleRegister());
    addRegister(all, "Siberia refund register", registers::siberiaRefundRegister());
    addRegister(all, "Siberia exchange register", registers::siberiaExchangeRegister());
    addRegister(all, "Siberia void register", registers::siberiaVoidRegister());
    addRegister(all, "Siberia MCO register", registers::siberiaMcoRegister());
    addRegister(all, "ZUPK register", registers::zupkRegister());
    addRegister(all, "airport sale register", registers::airportSaleRegister());
    addRegister(all, "airport refund register", registers::airportRefundRegister());
    addRegister(all, "airport exchange register", registers::airportExchangeRegister());
    addRegister(all, "airport void register", registers::airportVoidRegister());
    addRegister(all, "airport MCO register", registers::airportMcoRegister());
    addRegister(all, "Aeroflot (SU) sale register", registers::aeroflotSuSaleRegister());
    addRegister(all, "Aeroflot (SU) refund register", registers::aeroflotSuRefundRegister());
    addRegister(all, "Aeroflot (SU) exchange register", registers::aeroflotSuExchangeRegister());
    addRegister(all, "Aeroflot sale register", registers::aeroflotSaleRegister());
    addRegister(all, "Aeroflot refund register", registers::aeroflotRefundRegister());
    addRegister(all, "Aeroflot exchange register", registers::aeroflotExchangeRegister());
    // The suffix goes at the end of the name, because the loop further down finds these registers
    // by how their names begin.
    for (bool international : {false, true}) {
        std::string suffix = international ? " (international)" : "";
        addRegister(all, "UralAvia sale register" + suffix, registers::uralaviaSaleRegister(international));
        addRegister(all, "UralAvia refund register" + suffix, registers::uralaviaRefundRegister(international, false));
        addRegister(all, "UralAvia voucher refund register" + suffix,
                    registers::uralaviaRefundRegister(international, true));
    }
    addRegister(all, "UralAvia exchange register", registers::uralaviaExchangeRegister());
    addRegister(all, "UralAvia MCO register", registers::uralaviaMcoRegister());
    addRegister(all, "UralAvia voucher sale register", registers::uralaviaVoucherSaleRegister());
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. It must run after the last UralAvia register is added, or that one would keep 3
    // items. The letter added later under the Cyrillic name does not match and keeps the default.
    for (Statement& statement : all)
        if (statement.report.rfind("UralAvia", 0) == 0) statement.carriageItems = 2;
    addRegister(all, "turnover per airline", turnover::airlineTurnover());
    for (auto section : {turnover::ClearingSection::Sales, turnover::ClearingSection::Refunds,
                         turnover::ClearingSection::Penalties})
        all.push_back({"clearing-house reconciliation", turnover::clearingSaleLines(section)});
    // The firm register's layout has three kinds of statements, its sections, key lookups and rule
    // lookups, and each kind is taken in a loop of its own. The lookups and rules carry their own
    // name in brackets.
    for (const FillSection& section : turnover::firmRegister().sections)
        all.push_back({"firm register", section.lines});
    for (const KeyLookup& lookup : turnover::firmRegister().lookups)
        all.push_back({"firm register (" + lookup.name + ")", lookup.lines});
    for (const RuleLookup& rule : turnover::firmRegister().rules)
        all.push_back({"firm register (" + rule.name + ")", rule.lines});
    all.push_back({"firm summary", turnover::firmSummaryLines()});
    addLetter(all, "settlement letter", letters::ku428Letter(letters::kKatekAviaTemplate));
    addLetter(all, "Энкор letter", letters::twoColumnLetter(letters::kEnkorTemplate));
    addLetter(all, "ВладивостокАвиа letter", letters::twoColumnLetter(letters::kVladivostokTemplate));
    addLetter(all, "ВладивостокАвиа letter 2", letters::vladivostokVariant2Letter());
    addLetter(all, "Пулково letter", letters::pulkovoLetter());
    addLetter(all, "general letter", letters::generalLetter());
    addLetter(all, "Сибирь letter", letters::siberiaLetter());
    addLetter(all, "ВимАвиа letter", letters::vimAviaLetter());
    addLetter(all, "clearing-house report", letters::clearingReport());
    addLetter(all, "Аэрофлот letter", letters::aeroflotLetter(false));
    addLetter(all, "Аэрофлот letter 1", letters::aeroflotLetter(true));
    addLetter(all, "ТрансАэро letter", letters::transaeroTwoColumnLetter());
    addLetter(all, "ТрансАэро letter 1", letters::transaeroOneColumnLetter());
    addLetter(all, "railway letter", letters::railwayLetter());
    addRegister(all, "commission invoice", cashier::commissionInvoice());
    addLetter(all, "commission act", cashier::commissionAct());
    addLetter(all, "airport letter", letters::airportLetter());
    // Every section is taken with both penalty choices, while the two other switches stay on. The
    // balances below get the same pair of choices.
    for (blanks::Section section : blanks::kSections)
        for (blanks::Penalty penalty : {blanks::Penalty::Kept, blanks::Penalty::ExcludedExcept40})
            all.push_back({"blank movement section", blanks::sectionStatement(section, {true, penalty, true})});
    for (blanks::Penalty penalty : {blanks::Penalty::Kept, blanks::Penalty::ExcludedExcept40})
        all.push_back({"blank movement balances", blanks::balancesStatement({true, penalty, true})});
    for (bool oneType : {false, true})
        for (const auto& lines : blanks::officeMovementStatements(oneType))
            all.push_back({oneType ? "office blank movement, one type" : "office blank movement", lines});
    for (bool cashier : {false, true})
        for (const auto& lines : blanks::cashierMovementStatements(cashier))
            all.push_back({cashier ? "cashier blank movement" : "warehouse blank movement", lines});
    for (const auto& lines : blanks::partnerMovementStatements()) all.push_back({"partner blank movement", lines});
    addLetter(all, "ДАЛ", letters::dalLetter());
    addLetter(all, "КрасЭйр", letters::krasairLetter());
    for (bool feeRows : {false, true}) addLetter(all, "УралАвиа", letters::uralLetter(feeRows));
    addLetter(all, "Самара", letters::samaraLetter());
    for (bool report4 : {false, true}) addLetter(all, "Орисант", letters::orisantLetter(report4));
    for (int layout : {0, 1, 2, 4}) addLetter(all, "Дальавиа " + std::to_string(layout), letters::dalaviaLetter(layout));
    for (int layout : {0, 1, 2}) addLetter(all, "Ангара " + std::to_string(layout), letters::angaraLetter(layout));
    addLetter(all, "Кордис-И ten-day report", partners::kordisTenDayReport());
    addLetter(all, "КМВ letter", partners::kmvLetter());
    addLetter(all, "ГазПромАвиа letter", partners::gazPromAviaLetter());
    addLetter(all, "ТЗЛ letter", partners::tzlLetter());
    // Covers the enum values 0 to 4 by number. A further value would not be checked until the
    // bound is raised with it.
    for (int which = 0; which < 5; ++which) {
        const auto register_ = static_cast<partners::BrilonRegister>(which);
        // The МСО register needs this exact name because kPenaltyRowReports lists it. Under a
        // numbered name it would lose its exemption, and its joins to single penalties would fail
        // the penalty test. The other four are named by their number.
        addRegister(all, register_ == partners::BrilonRegister::Mso ? "Брилон МСО register"
                                                                    : "Брилон register " + std::to_string(which),
                    partners::brilonRegister(register_));
    }
    addRegister(all, "Ровенд МСО register", partners::rovendMsoRegister());
    for (bool refunds : {false, true}) addRegister(all, "Зарвик register", partners::zarvikRegister(refunds));
    return all;
}

// The cashier's day, both forms (the window's choices do not change which
// statements run, only their conditions).
std::vector<Statement> cashierStatements() {
    std::vector<Statement> all;
    FoldLayout summary = cashier::cashierDaySummary();
    // A step holds one of several kinds of block, and get_if gives null for the kinds it does not
    // hold. A step thus adds one statement if it is a letter block or a fold block, and nothing
    // otherwise.
    for (const FoldStep& step : summary.steps) {
        if (const auto* block = std::get_if<LetterBlock>(&step)) all.push_back({"cashier summary", block->lines});
        if (const auto* fold = std::get_if<FoldBlock>(&step)) all.push_back({"cashier summary", fold->lines});
    }
    for (const KeyLookup& lookup : summary.lookups) all.push_back({"cashier summary (" + lookup.name + ")", lookup.lines});
    SectionedLayout detail = cashier::cashierDayDetail();
    for (const FillSection& section : detail.sections) all.push_back({"cashier detail", section.lines});
    for (const KeyLookup& lookup : detail.lookups) all.push_back({"cashier detail (" + lookup.name + ")", lookup.lines});
    return all;
}

class ReportPlans : public report_test::ReportTest {
protected:
    // Turns the lines into SQL with the given parameters and asks the server how it would run it.
    // The choices take effect here, so the same lines are planned again for each set of
    // parameters. The plan is text of its own by the time the transaction is rolled back, and
    // nothing is left changed in the database.
    std::string plan(const std::vector<SqlLine>& lines, const Params& params) {
        db::SqlText sql;
        // The last argument supplies two ids, 1 and 2, so a statement that takes a list of ids is
        // planned with more than one in it.
        addLines(sql, lines, params, {db::Value(1), db::Value(2)});
        db::Transaction read(connection());
        read.start();
        std::string text = db::statementPlan(read, sql.text());
        read.rollback();
        return text;
    }
};

// Plans each statement of reportStatements in up to six settings: three carriage choices, each
// with the carriage switch on and off. One parameter set serves all the reports, so it has to hold
// every value that any of them asks for. A report that brings a new parameter needs it set here
// too.
TEST_F(ReportPlans, NoReportStatementReadsEverySaleOrCoupon) {
    for (int carriage : {0, 1, 2}) {
        for (bool off : {false, true}) {
            Params params = report_test::officeParams();
            params.set(param::kBlank, 13);
            params.set(param::kCarriage, carriage);
            params.setFlag(param::kCarryTypeOff, off);
            params.set(param::kPeriodBegin, db::DateTime::date(2024, 3, 1));
            // The end of the period is the day after its last day, so March 2024 runs from 1 March
            // up to, but not including, 1 April.
            params.set(param::kPeriodDayAfter, db::DateTime::date(2024, 4, 1));
            params.set("CarriageSuffix", "");
            params.setFlag(param::kBlankChosen, off);
            params.set(param::kBlankName, "816");
            // The firm register's choices, its period bounded on both sides.
            for (const char* flag : {"SurnameChosen", "FirmChosen", "BeginChosen", "EndChosen", "TotalChosen"})
                params.setFlag(flag, true);
            params.setFlag("AllPayTypes", false);
            // A pattern that opens with % has no fixed start, so an index on the name cannot
            // narrow the search by it. The sales must then be found through some other condition,
            // such as the period.
            params.set("SurnamePattern", "%а%");
            params.set("FirmPattern", "%а%");
            params.set("FirmId", 1);
            params.set("Total", 100.0);
            params.set(blanks::param::kSeries, "АА");
            params.setFlag(blanks::param::kSeriesGiven, true);
            params.set(blanks::param::kTypeName, "SU");
            params.set(blanks::param::kPerson, "Иванова Т.");
            params.set(letters::kCutOffDayAfter, letters::orisantCutOffDayAfter());
            params.setFlag(param::kIntApart, off);
            params.setFlag(param::kBlankChosen, !off);
            params.set(param::kBlankName, "СПЖД");
            params.setFlag(registers::kAirlineChosen, off);
            params.setFlag("Afes", off);
            // The name holds an apostrophe. Pasted into the SQL as it is, it would end a quoted
            // string too early and the server would refuse the statement, so planning it also
            // shows that the value is passed properly.
            params.set(registers::kAirline, "O'K");
            params.set(registers::kFirmName, "ООО Рога");
            for (const Statement& s : reportStatements()) {
                // Skips a carriage choice that the report does not have. For a UralAvia register
                // with 2 items, choices 0 and 1 are planned and choice 2 is left out.
                if (carriage >= s.carriageItems) continue;
                std::string text = plan(s.lines, params);
                // An EXPECT lets the loop go on after a failure, so one run names every statement
                // that reads in full, each with its settings and its whole plan.
                EXPECT_EQ(fullScanOfSalesOrCoupons(text), "")
                    << s.report << ", carriage " << carriage << (off ? ", carriage off" : "") << ":\n" << text;
            }
        }
    }
}

// The accounting report's statements for every blank-type group, with and
// without the voids.
TEST_F(ReportPlans, NoAccountingStatementReadsEverySale) {
    // The four parts are built once, before the loops. What changes between the passes is only the
    // parameters: the group number and the switch for voids.
    const std::vector<std::pair<std::string, RepeatedBlocks>> parts{
        {"cashiers", cashier::cashierBlocks()},
        {"vouchers", cashier::voucherRows()},
        {"transfer firms", cashier::transferFirms()},
        {"offset firms", cashier::offsetFirms()}};
    for (bool noVoids : {false, true}) {
        for (int group = 0; group < cashier::accounting::kGroups; ++group) {
            // The parameters start afresh for each group, so no value set for one group carries
            // over to the next.
            Params params = report_test::officeParams();
            cashier::addGroupIds(params, {"1", "2", "9", "16", "3", "5", "6", "11", "12", "15"});
            for (const char* flag : {"ReportDNS", "ReportSbor", "ReportABC", "ReportFine"}) params.setFlag(flag, true);
            params.setFlag("ReportNull", noVoids);
            params.set(cashier::accounting::kGroup, group);
            params.set(cashier::accounting::kCashiers, 0);
            params.set(param::kPeriodBegin, db::DateTime::date(2024, 3, 1));
            params.set(param::kPeriodDayAfter, db::DateTime::date(2024, 4, 1));
            for (const auto& [name, part] : parts) {
                // The braces make a list whose one element is the part's main statement; the
                // statements of its blocks are added after it.
                std::vector<std::vector<SqlLine>> statements{part.list};
                for (const LetterBlock& block : part.blocks) statements.push_back(block.lines);
                for (const std::vector<SqlLine>& lines : statements) {
                    // A part may have no main statement of its own, and then there is nothing for
                    // the server to plan.
                    if (lines.empty()) continue;
                    std::string text = plan(lines, params);
                    EXPECT_EQ(fullScanOfSalesOrCoupons(text), "")
                        << name << ", group " << group << (noVoids ? ", no voids" : "") << ":\n" << text;
                }
            }
        }
    }
}

TEST_F(ReportPlans, NoCashierStatementReadsEverySaleOrCoupon) {
    // The departure dates are set in both passes and only the two flags change. The second pass
    // therefore plans the conditions on departure together with the ordinary period.
    for (bool byDeparture : {false, true}) {
        Params params = cashier_test::nothingChosen();
        params.set(param::kPeriodBegin, db::DateTime::date(2024, 3, 1));
        params.set(param::kPeriodDayAfter, db::DateTime::date(2024, 4, 1));
        params.setFlag("DepartureChosen", byDeparture);
        params.setFlag("DepartureEndChosen", byDeparture);
        params.set("DepartureBegin", db::DateTime::date(2024, 3, 1));
        params.set("DepartureDayAfter", db::DateTime::date(2024, 4, 1));
        for (const Statement& s : cashierStatements()) {
            std::string text = plan(s.lines, params);
            EXPECT_EQ(fullScanOfSalesOrCoupons(text), "")
                << s.report << (byDeparture ? ", by departure" : "") << ":\n" << text;
        }
    }
}

// The partner packs' registers, letters and cash report.
std::vector<Statement> partnerStatements() {
    // These names are matched against kPenaltyRowReports as well. None of them is listed there, so
    // every partner statement is held to the join of one row per blank.
    std::vector<Statement> all;
    addRegister(all, "7J sale", partners::rovend7JSaleRegister());
    addRegister(all, "7J refund", partners::rovend7JRefundRegister());
    addRegister(all, "7J exchange", partners::rovend7JExchangeRegister());
    addRegister(all, "pack register", partners::rovendPackRegister());
    addRegister(all, "clearing sale", partners::rovendClearingSaleRegister());
    addRegister(all, "clearing refund", partners::rovendClearingRefundRegister());
    addRegister(all, "clearing exchange", partners::rovendClearingExchangeRegister());
    addRegister(all, "КМВ sale", partners::kmvSaleRegister());
    for (int item = 0; item < 6; ++item) addRegister(all, "ТЗЛ register " + std::to_string(item), partners::tzlRegister(item));
    addLetter(all, "Ровенд letter", partners::rovendLetter());
    addLetter(all, "Ровенд local letter", partners::rovendLocalLetter());
    addLetter(all, "Ровенд clearing report", partners::rovendClearingReport());
    addLetter(all, "ТЗЛ sub-agent report", partners::tzlSubagentReport());
    all.push_back({"ТЗЛ cash report", partners::tzlCashReport().lines});
    all.push_back({"ТЗЛ takings statement", partners::tzlTakingsStatement().lines});
    return all;
}

// The partner statements with every choice of their windows made and not made.
TEST_F(ReportPlans, NoPartnerStatementReadsEverySaleOrCoupon) {
    // The statements do not depend on the window's choices, so one list serves both passes and
    // only the parameters are built again.
    const std::vector<Statement> all = partnerStatements();
    for (bool chosen : {false, true}) {
        Params params = report_test::officeParams();
        params.set(param::kPeriodBegin, db::DateTime::date(2024, 3, 1));
        params.set(param::kPeriodDayAfter, db::DateTime::date(2024, 4, 1));
        params.set(param::kBlank, 5);
        params.setFlag(param::kBlankChosen, chosen);
        params.setFlag("AirlineChosen", chosen);
        params.set("AirlineName", "KV");
        params.set("PlaceName", "Касса");
        params.set("PersonName", "Кассир");
        for (const Statement& s : all) {
            std::string text = plan(s.lines, params);
            EXPECT_EQ(fullScanOfSalesOrCoupons(text), "") << s.report << (chosen ? ", chosen" : "") << ":\n" << text;
        }
    }
}

// The check itself: a statement that can only read every coupon is caught,
// and directories read in full are not counted.
TEST_F(ReportPlans, AFullReadOfCouponsIsCaught) {
    Params params = report_test::officeParams();
    std::string coupons = plan({"Select * From vCupons Where FLIGHT = 'SU100'"}, params);
    // The plan names the coupons by whatever alias the view gives them, so the check asks only
    // that some name is caught. The count below reads the table directly, without an alias, and so
    // its name is known to be SELL.
    EXPECT_NE(fullScanOfSalesOrCoupons(coupons), "") << coupons;
    std::string sales = plan({"Select count(*) From Sell Where NOTES = 'x'"}, params);
    EXPECT_EQ(fullScanOfSalesOrCoupons(sales), "SELL") << sales;
    // A plan written by hand, with no server involved. CITY is read in full but is not in the set
    // of names, and T is read through an index, so nothing is reported.
    EXPECT_EQ(fullScanOfSalesOrCoupons("PLAN JOIN (CITY NATURAL, T INDEX (IX_TRACE_IDSELL))"), "");
}

// The registers whose rows are the penalties themselves: each penalty of a
// refunded or exchanged blank is a row of its own.
const std::set<std::string> kPenaltyRowReports{"general MCO register", "Siberia MCO register", "airport MCO register",
                                               "UralAvia MCO register", "Брилон МСО register"};

// Changes only the Latin capitals and leaves every other byte alone. The Cyrillic text in the
// statements thus stays whole, which a byte-by-byte tolower would not promise, since its result
// depends on the locale and is undefined for negative char values.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// A statement's text in lower case, every bound value a "?" and every
// carriage item's line present.
std::string statementText(const std::vector<SqlLine>& lines) {
    std::string text;
    for (const SqlLine& line : lines) {
        // The pieces of a line are the text between its bound values, so joining them with "?"
        // puts one mark for each value: "a = ", " and b = " and an empty piece give "a = ? and b =
        // ?".
        std::vector<std::string> texts = line.texts();
        // A line without a carriage group gives null here. For the others every item's line is
        // appended, so the text covers all the choices at once instead of the one a parameter
        // would pick. These are also parted by "?", which does not disturb a search for words
        // within them.
        if (const CarriageRules* rules = line.carriageRules())
            for (const std::string& item : rules->lines) texts.push_back(item);
        for (size_t i = 0; i < texts.size(); ++i) text += (i ? "?" : "") + texts[i];
        text += "\n";
    }
    return lowered(text);
}

// The per-blank penalty source as a statement holds it: "(select ... group by bsofine)".
std::string perBlankSource(PenaltyDates dates) {
    // Builds a real join under the made-up alias x and cuts the source out of it, so the check
    // follows the helper when its SQL changes. In "join (select a) x on y" the cut begins at 5 and
    // the closing bracket is at 14, which gives the 10 characters "(select a)". Searching from the
    // end skips any brackets inside the source, as in a sum.
    std::string text = statementText({penaltiesPerBlank("join", "x", "y", dates)});
    size_t begin = text.find('(');
    return text.substr(begin, text.rfind(") x on") + 1 - begin);
}

// The test that a coupon is its blank's first, as statements hold it
// between the coupon's number and its sale.
std::string firstCouponTest() {
    // With both names left empty only the fixed text of the test remains. Its last character is
    // dropped because in a real statement the sale's name stands before it, and with it kept the
    // text would never be found.
    std::string text = lowered(isFirstCoupon("", ""));
    return text.substr(0, text.size() - 1);
}

// The piece "cupon" is common to the table and to the views vCupons and vCupons_lazy, so one
// search finds them all. The text is already in lower case, so the spelling in the statement does
// not matter.
bool readsCoupons(const std::vector<SqlLine>& lines) {
    return statementText(lines).find("cupon") != std::string::npos;
}

// Whether the statement reads coupons beside vFine's rows as they are, or
// summed any other way than the one per-blank source.
bool joinsPenaltyRowsToCoupons(const std::vector<SqlLine>& lines) {
    // The approved per-blank sources are cut out first, in both their date forms. If vFine is
    // still named after that, the statement reads it in some other way. A sum written by hand
    // stays in the text too, as it does not match the source letter for letter.
    std::string text = statementText(lines);
    for (PenaltyDates dates : {PenaltyDates::Any, PenaltyDates::InPeriod}) {
        const std::string source = perBlankSource(dates);
        // The search resumes at the same position, since erasing moves the rest of the text down
        // to it.
        for (size_t at = text.find(source); at != std::string::npos; at = text.find(source, at))
            text.erase(at, source.size());
    }
    return readsCoupons(lines) && text.find("vfine") != std::string::npos;
}

// Whether the statement joins penalties to more coupons of a blank than
// the one that carries them: a sum over its coupons would count a blank's
// penalties once per coupon. A line naming vFine must then name the coupon.
bool joinsPenaltiesToEveryCoupon(const std::vector<SqlLine>& lines) {
    if (!readsCoupons(lines)) return false;
    // This text includes the alias c, so a join to the second coupon is recognised only where the
    // statement calls its coupons c. The test for the first coupon is cut free of names and works
    // with any alias.
    const std::string second = lowered(carriesPenalties("c", PenaltyCoupon::Second));
    // Each line is judged alone, so the coupon test has to stand in the same SqlLine as vFine. A
    // join split over two lines, with the test in the second, would be reported.
    for (const SqlLine& line : lines) {
        const std::string text = statementText({line});
        if (text.find("vfine") != std::string::npos && text.find(firstCouponTest()) == std::string::npos &&
            text.find(second) == std::string::npos)
            return true;
    }
    return false;
}

// Needs no database, as it reads only the statements' text. Two rules are checked: penalties may
// join only the coupon that carries them, which holds for every report, and they must come from
// the per-blank source, from which the registers in kPenaltyRowReports are exempt.
TEST(ReportPenalties, AreJoinedToTheCouponsOneRowPerBlankButWhereAPenaltyIsTheRow) {
    std::vector<Statement> all = reportStatements();
    // The list is a temporary that nobody else uses, so its statements can be moved out instead of
    // copied.
    for (Statement& s : partnerStatements()) all.push_back(std::move(s));
    for (Statement& s : cashierStatements()) all.push_back(std::move(s));
    int penaltyRowStatements = 0;
    for (const Statement& s : all) {
        EXPECT_FALSE(joinsPenaltiesToEveryCoupon(s.lines)) << s.report << ":\n" << statementText(s.lines);
        if (kPenaltyRowReports.count(s.report)) {
            // The result counts as 1 or 0, so this is the number of exempt statements that really
            // do join single penalties to coupons.
            penaltyRowStatements += joinsPenaltyRowsToCoupons(s.lines);
            continue;
        }
        EXPECT_FALSE(joinsPenaltyRowsToCoupons(s.lines)) << s.report << ":\n" << statementText(s.lines);
    }
    // the check sees the МСО registers' own joins
    EXPECT_GT(penaltyRowStatements, 0);
    // An exemption has to match a report that exists. If a register is renamed, its old name here
    // is reported instead of staying behind unnoticed.
    for (const std::string& name : kPenaltyRowReports)
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Statement& s) { return s.report == name; })) << name;
}

// The checks themselves: vFine's own rows beside the coupons are caught, in
// either order, and the per-blank source is not; penalties joined to every
// coupon of a blank are caught, to its first coupon or to sales not.
TEST(ReportPenalties, ARawOrPerCouponJoinIsCaught) {
    EXPECT_TRUE(joinsPenaltyRowsToCoupons({"Select * From vCupons c", "left join VFine on number = bsofine"}));
    EXPECT_TRUE(
        joinsPenaltyRowsToCoupons({"Select * From VFine v", "inner join vCupons_lazy c on c.NUMBER = v.BSOFINE"}));
    // The sum is per blank, yet it is written by hand and not taken from the shared source, so it
    // stays in the text and is caught.
    EXPECT_TRUE(joinsPenaltyRowsToCoupons(
        {"Select * From vCupons c", "left join (select BSOFINE, sum(FINE) FINE from vFine group by BSOFINE) v",
         "on v.BSOFINE = c.NUMBER"}));
    // The helper's source is erased in full, and no other mention of vFine remains. The next case
    // does the same for the source limited to the period.
    EXPECT_FALSE(joinsPenaltyRowsToCoupons({"Select * From vCupons c", couponPenalties()}));
    EXPECT_FALSE(joinsPenaltyRowsToCoupons(
        {"Select Count(*) From vCupons_lazy c", couponPenalties("inner join", PenaltyDates::InPeriod)}));
    // Names vFine and sums it by hand, but reads no coupons, so there is nothing that could be
    // multiplied.
    EXPECT_FALSE(joinsPenaltyRowsToCoupons({"Select BSOFINE, sum(FINE) FINE From VFine", "Group by BSOFINE"}));

    // The source is the approved one, but the condition matches every coupon of the blank. With
    // two coupons and a penalty of 100 the sum would come to 200.
    EXPECT_TRUE(joinsPenaltiesToEveryCoupon(
        {"Select Sum(v.FINE) From vCupons_lazy c", penaltiesPerBlank("left join", "v", "c.NUMBER = v.BSOFINE")}));
    EXPECT_TRUE(joinsPenaltiesToEveryCoupon({"Select * From vCupons c", "left join VFine v on number = bsofine"}));
    EXPECT_FALSE(joinsPenaltiesToEveryCoupon({"Select Sum(v.FINE) From vCupons_lazy c", couponPenalties()}));
    EXPECT_FALSE(joinsPenaltiesToEveryCoupon(
        {"Select Sum(v.FINE) From vCupons_lazy c", blankPenalties("inner join", "v", "c.IDBSOFINE")}));
    // This check asks only which coupon is joined, not whether the penalties are summed, so single
    // penalty rows tied to the right coupon pass it.
    EXPECT_FALSE(joinsPenaltiesToEveryCoupon({"Select * From vCupons c", penaltyRows("left join")}));
    // The coupons are called c here, which the test for the second coupon depends on.
    EXPECT_FALSE(joinsPenaltiesToEveryCoupon(
        {"Select * From vCupons c", couponPenalties("left join", PenaltyDates::Any, PenaltyCoupon::Second)}));
    EXPECT_FALSE(joinsPenaltiesToEveryCoupon(
        {"Select Sum(v.FINE) From Sell s", salePenalties("left join", PenaltyDates::InPeriod)}));
}

}  // namespace

// The detailed cashier's day and the daily report read their rows from the
// sale and coupon tables and join the directories' names in memory. Their
// rows must be the ones the wide coupon views give, value for value and in
// the same order, over the cashier office's May plus a few rows at the
// edges: sales stored against their order (of one instant; order-part
// and voucher sales by series and number), a sale at the
// first instant of the period and one at the first instant after it, a
// cashier and a place of sale without directory rows
// or with them, a passenger of a firm, К-95 numbers on the coupon and on
// the sale, a sale without a pay code, the refund of a blank sold in an
// earlier period and penalties recorded against refunded blanks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/cashier/cashier_day.h"
#include "reports/cashier/daily_report.h"
#include "tests/reports/cashier/cashier_test_support.h"

namespace {

using namespace reports;

class CouponRowsTest : public cashier_test::CashierReportTest {
protected:
    void SetUp() override {
        cashier_test::CashierReportTest::SetUp();
        execAll({
            "insert into PLACE (PLACE_ID, PLACE_NAME) values (54, 'Касса вокзала')",
            "insert into FIRM (IDFIRM, FIRMNAME) values (54, 'Фирма')",
            "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME, VPDNUMBER) values (5402, 54, 'Орлов', 'ВТ-1')",
            // the period's first instant, at a place, for a firm's passenger, К-95 numbers
            "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, IDPLACE, "
            "PASSENGER, SELLDATE, BSONUMBER, K95NUMBER, NOTES, BRONNUMBER) values (5402, 13, 3, 1, 1, 1, 501, 54, "
            "5402, '27.05.2024 00:00', '5400000002', ' К95-2 ', 'примечание', 'ABC123')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, K95NUMBER, TARIF_CODE) "
            "values (54021, 5402, 10, 1, 100, 'К95-1', 'YOW')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, K95NUMBER) values (54022, 5402, 31, 2, 0, ' ')",
            // no pay code: its pay kind names it
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5403, 13, 3, 1, 502, '28.05.2024 12:00', '5400000003')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54031, 5403, 10, 1, 70)",
            // sales of one instant in cash and by bank transfer, each pair
            // stored against their order (the larger blank number first, a
            // ticket's second coupon before its first)
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5410, 13, 1, 1, 1, 501, '27.05.2024 10:00', '5400000011')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54102, 5410, 10, 2, 0)",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54101, 5410, 10, 1, 110)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5411, 13, 1, 1, 1, 502, '27.05.2024 10:00', '5400000010')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54111, 5411, 10, 1, 120)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5412, 13, 2, 2, 1, 501, '27.05.2024 10:00', '5400000013')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54121, 5412, 10, 1, 130)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5413, 13, 2, 2, 1, 502, '27.05.2024 10:00', '5400000012')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54131, 5413, 10, 1, 140)",
            // order-part and voucher sales stored against their order: a larger
            // number first, a later series before an earlier one and none
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5414, 13, 7, 7, 1, 501, '27.05.2024 11:00', '5400000015')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PRICEP) values (54142, 5414, 10, 2, 0, 0)",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PRICEP) values (54141, 5414, 10, 1, 150, 50)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5415, 13, 7, 7, 1, 502, '27.05.2024 12:00', '5400000014')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PRICEP) values (54151, 5415, 10, 1, 160, 60)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSOSERIA, "
            "BSONUMBER) values (5416, 13, 3, 3, 1, 501, '27.05.2024 13:00', 'Б', '5400000016')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54161, 5416, 10, 1, 170)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSOSERIA, "
            "BSONUMBER) values (5417, 13, 4, 4, 1, 502, '27.05.2024 14:00', 'А', '5400000017')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54171, 5417, 10, 1, 180)",
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER) "
            "values (5418, 13, 3, 3, 1, 501, '27.05.2024 15:00', '5400000018')",
            "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54181, 5418, 10, 1, 190)",
            // a penalty against the earlier period's refunded blank
            "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, "
            "IDBSOFINE, PRICE) values (5405, 13, 1, 1, 4, 501, '28.05.2024 13:00', '5400000005', '5300000009', 40)",
        });
        // the first instant after the period and the last of it: a peer's
        // sales by a cashier at a place no directory here holds
        execAll("a peer's sales naming a cashier and a place the office's directories lack",
                {"insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, IDPLACE, "
                 "SELLDATE, BSONUMBER) values (5401, 13, 1, 1, 1, 599, 99, '29.05.2024 00:00', '5400000001')",
                 "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54011, 5401, 10, 1, 50)",
                 "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, IDPLACE, "
                 "SELLDATE, BSONUMBER) values (5404, 13, 1, 1, 1, 599, 99, '28.05.2024 23:59', '5400000004')",
                 "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54041, 5404, 10, 1, 60)"});
    }

    // The rows of the section in the order it gives them, each field of
    // `fields` as text ("<null>" for NULL), joined through the layout's
    // lookups read whole.
    std::vector<std::vector<std::string>> rows(const FillSection& section, const std::vector<KeyLookup>& lookups,
                                               const Period& period, const Params& params,
                                               const std::vector<std::string>& fields) {
        ReportRun run(connection(), period, params);
        LookupTable table;
        for (const KeyLookup& lookup : lookups)
            if (lookup.when.holds(params)) table[lookup.name] = {&lookup, readKeyLookup(lookup, {}, run)};
        std::vector<std::vector<std::string>> result;
        forEachSectionRow(section, run, table, [&](const ResultRow& row) {
            std::vector<std::string>& texts = result.emplace_back();
            for (const std::string& field : fields)
                texts.push_back(row.isNull(field) ? "<null>" : row.text(field));
        });
        return result;
    }
};

const std::vector<std::string> kDetailFields{
    "IDSELL", "SELLDATE", "DEPARTUREDATE", "IDBSO", "BSONAME", "SERIA", "NUMBER", "CUPONNUMBER",
    "IDOPERATIONTYPE", "IDPAYTYPE", "IDCARRYTYPE", "IDNUMBER", "IDBSOFINE", "AIRCOMPANYCODE",
    "PERSONNAME", "PLACENAME", "PASSENGERNAME", "FLIGHT", "TARIF_CODE", "COMMISION", "PRICE", "PRICEP",
    "TAXRU", "TAXRUP", "AGS", "AGSP", "CKS", "CKSP", "FUEL", "FUELP", "IVU", "IVUP", "BACKPAY", "BACKPAYP",
    "BRON", "BRONP", "FINE", "SBORVPD", "SBORVPDP", "K95NUMBER", "NOTES", "FIRMNAME", "BRONNUMBER", "AFES",
    "PAYTYPENAME"};

// The penalty's blank (NUMB1) is read by the sections that show it, cash
// and bank transfer, and there on the rows other than sales alone.
bool readsPenaltyBlank(int section) { return section <= 2; }

std::vector<std::string> detailFields(int section) {
    std::vector<std::string> fields = kDetailFields;
    if (readsPenaltyBlank(section)) fields.push_back("NUMB1");
    return fields;
}

void hidePenaltyBlankOfSales(int section, std::vector<std::vector<std::string>>& rows) {
    if (!readsPenaltyBlank(section)) return;
    for (std::vector<std::string>& row : rows)
        if (row[8] == "1") row.back() = "<null>";
}

// The detailed form's sections as the coupon view reads them: by sale date,
// or the first by the departure range.
std::vector<SqlLine> detailFromView(int section, bool byDeparture = false) {
    std::string columns;
    for (const std::string& field : kDetailFields) columns += (columns.empty() ? "c." : ", c.") + field;
    std::vector<SqlLine> lines{
        "Select " + columns + ", c.NUMB1 From vCupons_new c",
        SqlLine("left join Person p on (p.PersonName = c.PersonName)").onlyIf(ifSet("OnlyCashiers")),
        byDeparture ? SqlLine("Where c.DepartureDate >= ", bound("DepartureBegin"))
                    : SqlLine("Where c.SellDate >= ", bound(param::kPeriodBegin), " and c.SellDate < ",
                              bound(param::kPeriodDayAfter)),
        SqlLine("and  (c.K95Number is not null or c.IDBSO = 7)").onlyIf(ifSet("BlankIsK95")),
        SqlLine("and  c.PersonName = ", bound("PersonName")).onlyIf(ifSet("PersonChosen")),
        SqlLine("and c.AIRCOMPANYCODE = ", bound("Airline")).onlyIf(ifSet("AirlineChosen")),
        SqlLine("and  c.IDBSO = ", bound(param::kBlank)).onlyIf(ifSet("BlankById")),
        SqlLine("and  c.IDOperationType = ", bound("Operation")).onlyIf(ifSet("OperationIsOther")),
        SqlLine("and  c.IDCarryType = ", bound("CarryType")).onlyIf(ifSet("CarryTypeChosen")),
    };
    if (byDeparture)
        lines.push_back(SqlLine("and c.DepartureDate < ", bound("DepartureDayAfter")).onlyIf(ifSet("DepartureEndChosen")));
    const char* const kinds[] = {"", "((c.PAYCODE=1)or(c.PAYCODE=5)or(c.PAYCODE=7))", "c.PAYCODE=2", "c.PAYCODE=7",
                                 "((c.PAYCODE=3)or(c.PAYCODE=4))"};
    if (section == 1) lines.push_back(SqlLine("and c.IDPayType=", bound("PayType")).onlyIf(ifSet("PayChosen")));
    else lines.push_back(SqlLine("and 1 = 5").onlyIf(ifSet("PayChosen")));
    lines.push_back(SqlLine(std::string("and ") + kinds[section]).onlyIf(unlessSet("PayChosen")));
    lines.push_back("and c.IDOperationType <> 4");
    lines.push_back(SqlLine("and p.SUBMORVEL is null").onlyIf(ifSet("OnlyCashiers")));
    lines.push_back(section <= 2 ? "Order by c.SellDate, c.IDBSO, c.Number, c.CuponNumber"
                                 : "Order by c.IDBSO, c.seria, c.Number, c.CuponNumber");
    return lines;
}

struct Choice {
    const char* name;
    std::function<void(Params&)> set;
};

const Choice kChoices[] = {
    {"nothing", {}},
    {"only cashiers", [](Params& p) { p.setFlag("OnlyCashiers", true); }},
    {"a cashier", [](Params& p) { cashier_test::choose(p, "Person", "Person", 502, "PersonName", "Петрова"); }},
    {"a pay kind", [](Params& p) { cashier_test::choose(p, "Pay", "PayType", 3, "PayTypeName", "ВПД"); }},
    {"an airline", [](Params& p) { cashier_test::choose(p, "Airline", "AirlineId", 31, "Airline", "Е5"); }},
    {"К-95", [](Params& p) { p.setFlag("BlankIsK95", true); }},
};

const Period kPeriods[] = {report_test::days(27, 28, 5), report_test::days(1, 31, 5)};

TEST_F(CouponRowsTest, TheDetailedFormReadsTheViewsRows) {
    const SectionedLayout layout = cashier::cashierDayDetail();
    for (const Period& period : kPeriods)
        for (const Choice& choice : kChoices) {
            Params params = cashier_test::nothingChosen();
            if (choice.set) choice.set(params);
            int section = 0;
            for (const FillSection& fill : layout.sections) {
                if (!fill.when.holds(params)) continue;
                ++section;
                const std::vector<std::string> fields = detailFields(section);
                std::vector<std::vector<std::string>> expected =
                    rows(FillSection{detailFromView(section)}, {}, period, params, fields);
                hidePenaltyBlankOfSales(section, expected);
                EXPECT_EQ(rows(fill, layout.lookups, period, params, fields), expected)
                    << choice.name << ", section " << section << ", " << period.begin.day;
                if (!choice.set) {
                    EXPECT_FALSE(expected.empty()) << "section " << section << ", " << period.begin.day;
                }
            }
        }
}

TEST_F(CouponRowsTest, TheDetailedFormByDepartureReadsTheViewsRows) {
    // Sales departing in June with notes and passengers: a voided blank of
    // the period, a sale of two coupons sold before it that departs at the
    // range's first instant, one at the first instant after the range, and
    // a bank transfer of the period that departs after the range.
    execAll({
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, PASSENGER, "
        "SELLDATE, DEPARTUREDATE, BSONUMBER, NOTES) values (5406, 13, 2, 1, 1, 3, 501, 5001, '28.05.2024 14:00', "
        "'05.06.2024', '5400000006', 'испорчен')",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54061, 5406, 10, 1, 0)",
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, PASSENGER, "
        "SELLDATE, DEPARTUREDATE, BSONUMBER, NOTES) values (5407, 13, 2, 1, 1, 1, 501, 5402, '10.04.2024 09:00', "
        "'01.06.2024 00:00', '5400000007', 'заранее')",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54071, 5407, 10, 1, 300)",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54072, 5407, 10, 2, 0)",
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, SELLDATE, "
        "DEPARTUREDATE, BSONUMBER, NOTES) values (5408, 13, 2, 1, 1, 1, 501, '11.04.2024 09:00', "
        "'16.06.2024 00:00', '5400000008', 'на границе')",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54081, 5408, 10, 1, 80)",
        "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, IDPERSON, PASSENGER, "
        "SELLDATE, DEPARTUREDATE, BSONUMBER, NOTES) values (5409, 13, 2, 2, 2, 1, 502, 5402, '27.05.2024 15:00', "
        "'30.06.2024', '5400000009', 'перевод')",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (54091, 5409, 10, 1, 90)",
    });
    const SectionedLayout layout = cashier::cashierDayDetail();
    const Period period = report_test::days(27, 28, 5);
    for (bool withEnd : {false, true}) {
        Params params = cashier_test::nothingChosen();
        params.setFlag("DepartureChosen", true);
        params.set("DepartureBegin", db::DateTime::date(2024, 6, 1));
        params.setFlag("DepartureEndChosen", withEnd);
        params.set("DepartureDayAfter", db::DateTime::date(2024, 6, 16));
        int section = 0;
        for (const FillSection& fill : layout.sections) {
            if (!fill.when.holds(params)) continue;
            ++section;
            const std::vector<std::string> fields = detailFields(section);
            std::vector<std::vector<std::string>> expected =
                rows(FillSection{detailFromView(section, section == 1)}, {}, period, params, fields);
            hidePenaltyBlankOfSales(section, expected);
            EXPECT_EQ(rows(fill, layout.lookups, period, params, fields), expected)
                << (withEnd ? "with" : "without") << " an end, section " << section;
            if (section <= 2) {
                EXPECT_FALSE(expected.empty()) << (withEnd ? "with" : "without") << " an end, section " << section;
            }
        }
    }
}

const std::vector<std::string> kDailyFields{"SELLDATE", "BSONAME",     "NUMBER",        "AIRCOMPANYCODE", "PRICE",
                                            "TAXRU",    "CKS",         "AGS",           "COMMISION",      "FINE",
                                            "PASSENGERNAME", "VPDNUMBER", "IDBSOFINE"};

// The daily report's sections as the coupon view reads them: sales and
// refunds (with the day's penalties on a ticket's first coupon) of cash,
// voucher and transfer.
std::vector<SqlLine> dailyFromView(int section) {
    std::string columns;
    for (const std::string& field : kDailyFields) columns += (columns.empty() ? "c." : ", c.") + field;
    const bool refunds = section > 3;
    std::vector<SqlLine> lines{"Select " + columns};
    if (refunds)
        lines.push_back(SqlLine(", (select sum(f.FINE) from VFine f where f.BSOFINE = c.NUMBER and f.SellDate >= ",
                                bound(param::kPeriodBegin), " and f.SellDate < ", bound(param::kPeriodDayAfter),
                                " and c.CUPONNUMBER = (select min(k.CUPONNUMBER) from CUPON k where k.SELLID = c.IDSELL)) FINE1"));
    lines.push_back("From vCupons c");
    lines.push_back(SqlLine("Where c.SellDate >= ", bound(param::kPeriodBegin), " and c.SellDate < ",
                            bound(param::kPeriodDayAfter)));
    lines.push_back(SqlLine("and  c.PersonName = ", bound("PersonName")).onlyIf(ifSet("PersonChosen")));
    lines.push_back(refunds ? "and (c.IDOperationType = 6 or c.IDOperationType = 2)" : "and c.IDOperationType = 1");
    const char* const pays[] = {"and ((c.IDPayType=1)or(c.IDPayType=5)or(c.IDPayType=7))", "and c.IDPayType = 3",
                                "and c.IDPayType = 2"};
    lines.push_back(pays[(section - 1) % 3]);
    lines.push_back("Order by c.IDBSO, c.Number asc, c.CUPONNUMBER");
    return lines;
}

TEST_F(CouponRowsTest, TheDailyReportReadsTheViewsRows) {
    const SectionedLayout layout = cashier::dailyReport();
    for (const Period& period : {report_test::days(14, 14, 5), report_test::days(27, 28, 5), report_test::days(1, 31, 5)})
        for (const char* person : {"", "Иванова"}) {
            Params params = report_test::officeParams();
            params.setFlag("PersonChosen", *person != '\0');
            params.set("PersonName", person);
            for (int section = 1; section <= 6; ++section) {
                std::vector<std::string> fields = kDailyFields;
                if (section > 3) fields.push_back("FINE1");
                const FillSection& fill = layout.sections[static_cast<size_t>(section - 1)];
                EXPECT_EQ(rows(fill, layout.lookups, period, params, fields),
                          rows(FillSection{dailyFromView(section)}, {}, period, params, fields))
                    << person << ", section " << section << ", " << period.begin.day;
            }
        }
}

}  // namespace

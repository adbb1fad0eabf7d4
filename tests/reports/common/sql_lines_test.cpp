// SQL lines of report definitions: the text as the reports write it, every
// value bound beside it, conditional and carriage lines chosen per run.
#include <gtest/gtest.h>

#include "reports/common/definition.h"
#include "reports/common/labels.h"
#include "reports/common/params.h"

namespace {

using reports::SqlLine;

// Supplies every value the lines below can ask for, so a case varies only in the carriage item and
// the setting that drops the carriage line. The period's end is stored as the day after it: 1
// April for March, because the period line compares with "less than" and so takes the whole of 31
// March. kFuel is set, which makes the line under unlessSet(kFuel) fall away.
reports::Params runParams(int carriage, bool carryTypeOff) {
    reports::Params p;
    p.set(reports::param::kBlank, 13);
    p.set(reports::param::kCarriage, carriage);
    p.setFlag(reports::param::kCarryTypeOff, carryTypeOff);
    p.setFlag(reports::param::kFuel, true);
    p.set(reports::param::kPeriodBegin, db::DateTime::date(2024, 3, 1));
    p.set(reports::param::kPeriodDayAfter, db::DateTime::date(2024, 4, 1));
    return p;
}

// One line of each kind: plain text, a carriage choice, a bound parameter, a period with a table
// prefix and a conditional line. Their order fixes the placeholder numbers expected below, so a
// bound line put in earlier renumbers the ones after it.
std::vector<SqlLine> registerLines() {
    return {"Select * From vCupons c",
            "left join VFine on number = bsofine",
            "Where IDOPERATIONTYPE = 2",
            SqlLine::carriage(reports::carriage::kRefund),
            SqlLine("and IDBSO = ", reports::bound(reports::param::kBlank)),
            SqlLine::period("c."),
            SqlLine("and FUEL <> 0").onlyIf(reports::unlessSet(reports::param::kFuel)),
            "Order by BSONAME, SERIA, NUMBER"};
}

// Eight lines go in and seven come out: the fuel line leaves no blank line behind. Lines are
// joined by a newline with none after the last, and placeholders are numbered in the order they
// appear.
TEST(SqlLines, KeepTheTextAndBindEveryValue) {
    db::SqlText sql;
    reports::addLines(sql, registerLines(), runParams(0, false));
    EXPECT_EQ(sql.text(),
              "Select * From vCupons c\n"
              "left join VFine on number = bsofine\n"
              "Where IDOPERATIONTYPE = 2\n"
              "and IDCarryType = 2\n"
              "and IDBSO = :_1\n"
              "and c.SellDate >= :_2 and c.SellDate < :_3\n"
              "Order by BSONAME, SERIA, NUMBER");
    // Only the blank type and the two period bounds are bound; the carriage line carries its
    // number in its own text. The values stand in placeholder order, so index 0 belongs to :_1.
    ASSERT_EQ(sql.boundValues().size(), 3u);
    EXPECT_EQ(sql.boundValues()[0].second, db::Value(13));
    EXPECT_EQ(sql.boundValues()[1].second, db::Value(db::DateTime::date(2024, 3, 1)));
    EXPECT_EQ(sql.boundValues()[2].second, db::Value(db::DateTime::date(2024, 4, 1)));
}

// The line depends on three things: the item, the rule set and the setting. Item 0 under kSale
// also admits a NULL carriage type, while under kRefund it does not.
TEST(SqlLines, CarriageLineFollowsTheItemAndTheSetting) {
    struct Case {
        int item;
        bool off;
        const reports::CarriageRules& rules;
        std::string line;  // "" when left out
    };
    // The item is a position in a list, not the stored carriage type: under kSale items 0, 1 and 2
    // select types 2, 1 and 3. With the setting on, the line is empty whatever the item.
    const Case cases[] = {
        {0, false, reports::carriage::kSale, "and ((IDCarryType = 2)or(IDCarryType is null))"},
        {0, false, reports::carriage::kRefund, "and IDCarryType = 2"},
        {1, false, reports::carriage::kSale, "and IDCarryType = 1"},
        {2, false, reports::carriage::kSale, "and IDCarryType = 3"},
        {1, false, reports::carriage::kSaleFourItems, "and (IDCarryType = 1 or IDCarryType = 5)"},
        {3, false, reports::carriage::kSaleFourItems,
         "and (IDCarryType = 1 or IDCarryType = 5 or IDCarryType = 3)"},
        {0, false, reports::carriage::kPlain, "and IDCarryType = 2"},
        {0, true, reports::carriage::kSale, ""},
        {2, true, reports::carriage::kPlain, ""},
    };
    for (const Case& c : cases) {
        // A new text for each case, so that the comparison sees this one line and nothing added by
        // the case before.
        db::SqlText sql;
        reports::addLines(sql, {SqlLine::carriage(c.rules)}, runParams(c.item, c.off));
        EXPECT_EQ(sql.text(), c.line) << "item " << c.item << (c.off ? " off" : "");
    }
}

// Item 3 exists in kSaleFourItems but not in kSale. Throwing matters here: leaving the line out
// instead would widen the selection to every carriage type.
TEST(SqlLines, CarriageItemWithoutALineIsAnError) {
    db::SqlText sql;
    EXPECT_THROW(reports::addLines(sql, {SqlLine::carriage(reports::carriage::kSale)}, runParams(3, false)),
                 std::out_of_range);
}

// Each key gets its own placeholder and the list brings its own parentheses, so the line before it
// ends at "in". The key with an apostrophe arrives unchanged as a value and needs no quoting in
// the text.
TEST(SqlLines, KeyListBindsEachKey) {
    db::SqlText sql;
    reports::addLines(sql, {"Select * From vTrace", "Where IDSell in", SqlLine::keyList()},
                      runParams(0, false), {db::Value(7), db::Value(9), db::Value("x'y")});
    EXPECT_EQ(sql.text(), "Select * From vTrace\nWhere IDSell in\n(:_1\n, :_2\n, :_3)");
    EXPECT_EQ(sql.boundValues()[2].second, db::Value("x'y"));
}

// The error has to name the parameter, since a definition can bind many and the type of the
// exception alone would not tell which one the run lacked.
TEST(SqlLines, MissingParamIsNamed) {
    db::SqlText sql;
    reports::Params empty;
    try {
        reports::addLines(sql, {SqlLine("and IDBSO = ", reports::bound("Blank"))}, empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Blank"), std::string::npos);
    }
}

// Surrounding spaces are accepted, but the rest must be a whole number to its end: "13 or 1=1" and
// "1.5" start with digits and are still refused.
TEST(SqlLines, BlankTypeSettingMustBeAWholeNumber) {
    EXPECT_EQ(reports::blankTypeSetting("MA", "13"), db::Value(13));
    EXPECT_EQ(reports::blankTypeSetting("MA", " 12 "), db::Value(12));
    for (const char* bad : {"", "  ", "13 or 1=1", "1.5", "abc"})
        EXPECT_THROW(reports::blankTypeSetting("MA", bad), std::invalid_argument) << bad;
}

// A carrier named by its Russian code is selected under the shipped list's
// Latin code as well; the letters are Cyrillic (Е U+0415, not E).
TEST(SqlLines, AirlineLineTakesBothSpellingsOfAShippedCarrier) {
    const struct {
        const char* code;
        const char* qualifier;
        const char* line;
    } cases[] = {
        {"У6", "", "and AIRCOMPANYCODE in ('У6', 'U6')"},
        {"Е5", "", "and AIRCOMPANYCODE in ('Е5', 'E5')"},
        {"ПЛ", "c.", "and c.AIRCOMPANYCODE in ('ПЛ', 'PL')"},
        {"E5", "", "and AIRCOMPANYCODE = 'E5'"},  // the Latin look-alike is no Russian code
        {"7Б", "", "and AIRCOMPANYCODE = '7Б'"},
        {"7J", "c.", "and c.AIRCOMPANYCODE = '7J'"},
    };
    for (const auto& c : cases) {
        const SqlLine line = SqlLine::airline(c.code, c.qualifier);
        // The airline's code is written into the text as a quoted literal, unlike a blank type, so
        // no value is bound beside it. The qualifier goes in front of the column name only.
        EXPECT_EQ(line.texts(), std::vector<std::string>{c.line}) << c.code;
        EXPECT_TRUE(line.values().empty()) << c.code;
    }
}

// The text ends on 31.03.2024, the period's own last day, although the parameters hold 1 April as
// the day after. Without a second argument the period part joins its dates with " по ".
TEST(SqlLines, HeaderTextJoinsItsParts) {
    reports::Params p = runParams(0, false);
    p.set("ShortName", "Морвел");
    reports::Period march{db::DateTime::date(2024, 3, 1), db::DateTime::date(2024, 3, 31)};
    EXPECT_EQ(reports::headerText({reports::PeriodTextPart{"За период с "}}, p, march),
              "За период с 01.03.2024 по 31.03.2024");
    EXPECT_EQ(reports::headerText({reports::PeriodTextPart{"", " - "}}, p, march), "01.03.2024 - 31.03.2024");
    EXPECT_EQ(reports::headerText({std::string("Реест продажи "), reports::bound("ShortName")}, p, march),
              "Реест продажи Морвел");
}

}  // namespace

namespace {

// The arguments after the table are the operation type and the pay kind, which may be missing. An
// entry for one pay kind wins over the general one: a void (3) with kind 2 gives "п/п", while kind
// 1 or none falls through to "Аннулирование". No match gives an empty optional, not an empty text.
TEST(LabelTables, FirstMatchingEntryGivesTheLabel) {
    using reports::findLabel;
    namespace labels = reports::labels;
    EXPECT_EQ(findLabel(labels::kOperation, 1, 2), "Продажа");
    EXPECT_EQ(findLabel(labels::kOperation, 5, std::nullopt), "Бесплатно");
    EXPECT_EQ(findLabel(labels::kOperation, 6, 1), std::nullopt);  // an exchange has none
    EXPECT_EQ(findLabel(labels::kOperationByVoidPayKind, 3, 2), "п/п");
    EXPECT_EQ(findLabel(labels::kOperationByVoidPayKind, 3, 5), "Наличными");
    EXPECT_EQ(findLabel(labels::kOperationByVoidPayKind, 3, 1), "Аннулирование");
    EXPECT_EQ(findLabel(labels::kOperationByVoidPayKind, 3, std::nullopt), "Аннулирование");
    EXPECT_EQ(findLabel(labels::kPayKind, 2, 1), "Нал.");
    EXPECT_EQ(findLabel(labels::kPayKind, 1, 5), "Нал.");
    EXPECT_EQ(findLabel(labels::kPayKind, 1, 7), "Нал+п/п");
    EXPECT_EQ(findLabel(labels::kPayKind, 1, 18), std::nullopt);
    EXPECT_EQ(reports::carriage::titleSuffix(2), " по  ИНТ");
}

}  // namespace

/*
 * Holds the wording that registers share: SQL conditions per carriage item, title suffixes, and
 * labels by operation and pay kind. The carriage rules are picked by position, the item index
 * being the place in the list, and addLines adds the chosen line. The label tables are searched
 * from the top by findLabel, so the order of their entries is part of their meaning.
 */
#include "reports/common/labels.h"

#include "schema/fixed_ids.h"

namespace reports {

namespace carriage {

using namespace mvschema;

// Position is the item, not the carriage type: item 0 selects type 2 and item 1 selects type 1.
// Reordering the lines would change what each item selects.
const CarriageRules kSale{{"and ((IDCarryType = 2)or(IDCarryType is null))", "and IDCarryType = 1",
                           "and IDCarryType = 3"},
                          param::kCarryTypeOff};
// Rows with a NULL carriage type match none of these lines, as an SQL comparison with NULL is not
// true. They appear only when the line is left out.
const CarriageRules kRefund{{"and IDCarryType = 2", "and IDCarryType = 1", "and IDCarryType = 3"},
                            param::kCarryTypeOff};
// The fourth line is the union of the second and third, so a change to either must be repeated
// there.
const CarriageRules kSaleFourItems{{"and ((IDCarryType = 2)or(IDCarryType is null))",
                                    "and (IDCarryType = 1 or IDCarryType = 5)", "and IDCarryType = 3",
                                    "and (IDCarryType = 1 or IDCarryType = 5 or IDCarryType = 3)"},
                                   param::kCarryTypeOff};
const CarriageRules kRefundFourItems{{"and IDCarryType = 2", "and (IDCarryType = 1 or IDCarryType = 5)",
                                      "and IDCarryType = 3",
                                      "and (IDCarryType = 1 or IDCarryType = 5 or IDCarryType = 3)"},
                                     param::kCarryTypeOff};
const CarriageRules kPlain{{"and IDCarryType = 2", "and IDCarryType = 1", "and IDCarryType = 3"},
                           param::kCarryTypeOff};

// The result is appended to a title as it stands, leading space included; an item without a case
// adds nothing.
std::string titleSuffix(int item) {
    switch (item) {
    case csVVL: return " по  ВВЛ";
    case csMVL: return " по  МВЛ";
    case csINT: return " по  ИНТ";
    default: return "";
    }
}

}  // namespace carriage

namespace labels {

using namespace mvschema;

const LabelTable kOperation{
    {otSale, std::nullopt, "Продажа"},
    {otVoid, std::nullopt, "Аннулирование"},
    {otFree, std::nullopt, "Бесплатно"},
};

// The void entries that name a pay kind must stay above the general void entry, which would
// otherwise match first. A void by ptTransfer gives "п/п", while a void without a pay kind falls
// through to "Аннулирование".
const LabelTable kOperationByVoidPayKind{
    {otSale, std::nullopt, "Продажа"},
    {otVoid, ptTransfer, "п/п"},
    {otVoid, ptVPD, "ВТ"},
    {otVoid, ptOffset, "ВЗ"},
    {otVoid, ptCashByProxy, "Наличными"},
    {otVoid, std::nullopt, "Аннулирование"},
    {otFree, std::nullopt, "Бесплатно"},
};

// There is no general void entry here, so a void of another pay kind, such as ptVPD, gets no label
// at all.
const LabelTable kVoidPayKind{
    {otVoid, ptTransfer, "п/п"},
    {otVoid, ptOffset, "ВЗ"},
    {otVoid, ptCashByProxy, "Наличными"},
};

// Operation 0 makes each entry fit whatever operation is passed, so the pay kind alone decides.
// ptCashTransfer has no entry and yields nothing.
const LabelTable kPayKindWords{
    {0, ptCash, "Наличными"}, {0, ptTransfer, "п/п"}, {0, ptVPD, "ВТ"},
    {0, ptOffset, "ВЗ"},      {0, ptCashByProxy, "Наличными"},
};

// Operation 0 stands for any operation in this table (see findLabel).
const LabelTable kPayKind{
    {0, ptCash, "Нал."},  {0, ptCashByProxy, "Нал."}, {0, ptTransfer, "п/п"},
    {0, ptVPD, "ВТ"},     {0, ptOffset, "ВЗ"},        {0, ptCashTransfer, "Нал+п/п"},
};

const LabelTable k7JOperation{
    {otSale, std::nullopt, "Продан"}, {otRefund, std::nullopt, "Возврат"},  {otVoid, std::nullopt, "Анулир"},
    {otPenalty, std::nullopt, "Штраф"}, {otFree, std::nullopt, "Б/плат"}, {otExchange, std::nullopt, "Обмен"},
};

const LabelTable kTzlShortOperation{
    {otSale, std::nullopt, "Прод"},     {otRefund, std::nullopt, "Возв"}, {otVoid, std::nullopt, "Анул"},
    {otPenalty, std::nullopt, "Штраф"}, {otFree, std::nullopt, "Б/пл"},   {otExchange, std::nullopt, "Обмен"},
};

const LabelTable kTzlLongOperation{
    {otSale, std::nullopt, "Продажа"},  {otRefund, std::nullopt, "Возврат"},  {otVoid, std::nullopt, "Анулирование"},
    {otPenalty, std::nullopt, "Штраф"}, {otFree, std::nullopt, "Безплатно"}, {otExchange, std::nullopt, "Обмен"},
};

// Not interchangeable with kPayKind: ptVPD reads "ВПД" here instead of "ВТ", and cash by proxy has
// a label of its own.
const LabelTable kKmvPayKind{
    {0, ptCash, "Нал"}, {0, ptTransfer, "п/п"},      {0, ptVPD, "ВПД"}, {0, ptOffset, "в/з"},
    {0, ptCashByProxy, "нал по доверенности"}, {0, ptKR, "КР"}, {0, ptCashTransfer, "Нал+п/п"},
};

}  // namespace labels

// An entry must fit on both operation and pay kind, and the first that does wins, so specific
// entries belong above general ones.
std::optional<std::string> findLabel(const LabelTable& table, int operation, std::optional<int> payKind) {
    for (const LabelEntry& e : table) {
        bool operationFits = e.operation == 0 || e.operation == operation;
        // An empty `payKind` argument equals no entry that names one; only entries open to any pay
        // kind can then match.
        bool payFits = !e.payKind || e.payKind == payKind;
        if (operationFits && payFits) return e.text;
    }
    // No match is distinct from an empty label, which lets the caller choose what to show instead.
    return std::nullopt;
}

}  // namespace reports

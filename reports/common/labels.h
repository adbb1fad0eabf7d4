#pragma once
// The tables the registers share, as data: the carriage lines of the
// carriage group and the labels of operations and pay kinds.

#include <optional>
#include <string>
#include <vector>

#include "reports/common/definition.h"

namespace reports {

namespace carriage {

// Item index of the carriage group -> line; left out while the
// ReportCarryType setting is on.
// Sale and void registers: "ВВЛ" takes the coupons without a carriage type too.
extern const CarriageRules kSale;
// Refund and exchange registers: "ВВЛ" is carriage type 2 only.
extern const CarriageRules kRefund;
// Groups of four items ("ВВЛ", "МВЛ", "ИНТ", "МВЛ+ИНТ"): МВЛ counts type 5 too.
extern const CarriageRules kSaleFourItems;
extern const CarriageRules kRefundFourItems;
// The plain lines of the numbered-template registers: one type per item.
extern const CarriageRules kPlain;

// The suffix of a title for the item: " по  ВВЛ", " по  МВЛ", " по  ИНТ".
std::string titleSuffix(int item);

}  // namespace carriage

// A label by operation (and pay kind): the first entry that matches.
struct LabelEntry {
    int operation;               // 0: any operation
    std::optional<int> payKind;  // any pay kind when empty
    std::string text;
};
using LabelTable = std::vector<LabelEntry>;

namespace labels {
// "Продажа", "Аннулирование", "Бесплатно"; nothing for an exchange.
extern const LabelTable kOperation;
// The sale register of the numbered templates: a void by its pay kind.
extern const LabelTable kOperationByVoidPayKind;
// A void's pay kind alone: "п/п", "ВЗ", "Наличными"; nothing for cash or a sale.
extern const LabelTable kVoidPayKind;
// "Наличными", "п/п", "ВТ", "ВЗ" by pay kind, cash by proxy as cash
// (operation ignored); nothing for the other kinds.
extern const LabelTable kPayKindWords;
// "Нал.", "п/п", "ВТ", "ВЗ", "Нал+п/п" by pay kind (operation ignored).
extern const LabelTable kPayKind;
// Ровенд's 7J register: "Продан", "Возврат", "Анулир", "Штраф", "Б/плат", "Обмен".
extern const LabelTable k7JOperation;
// ТЗЛ's registers: "Прод", "Возв", "Анул", "Штраф", "Б/пл", "Обмен"; and
// "Продажа", "Возврат", "Анулирование", "Штраф", "Безплатно", "Обмен" as written.
extern const LabelTable kTzlShortOperation;
extern const LabelTable kTzlLongOperation;
// The КМВ register's pay kinds: "Нал", "п/п", "ВПД", "в/з", "нал по
// доверенности", "КР", "Нал+п/п" (operation ignored).
extern const LabelTable kKmvPayKind;
}  // namespace labels

// The label of the first entry matching; nothing when none matches.
std::optional<std::string> findLabel(const LabelTable& table, int operation, std::optional<int> payKind);

}  // namespace reports

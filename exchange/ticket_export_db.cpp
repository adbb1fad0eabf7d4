#include "exchange/ticket_export_db.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "exchange/ticket_file.h"
#include "exchange/value_text.h"
#include "platform/text/text_rules.h"

namespace exchange {
namespace {

// How many sales of an unnamed pay kind its sentence names.
constexpr std::size_t kNamedSales = 10;

// The coupons whose sales name a pay kind the directory does not hold, by kind.
class UnnamedPayKinds {
public:
    void add(const db::Value& key, const db::Value& saleId, const db::Value& blankNumber) {
        const std::string keyText = valueText(key);
        auto [kind, added] = m_byKey.try_emplace(keyText, m_kinds.size());
        if (added) m_kinds.push_back({keyText, {}});
        if (!m_sales.insert(valueText(saleId)).second) return;
        const std::string blank = text::trimmed(valueText(blankNumber));
        m_kinds[kind->second].sales.push_back(
            blank.empty() ? "без номера (ключ " + valueText(saleId) + ")" : blank);
    }
    std::vector<UnnamedPayKind> take() { return std::move(m_kinds); }

private:
    std::vector<UnnamedPayKind> m_kinds;
    std::map<std::string, std::size_t> m_byKey;
    std::set<std::string> m_sales;  // a sale's coupons name one kind
};

}  // namespace

db::DateTime dayAfter(const db::DateTime& day) {
    using namespace std::chrono;
    const year_month_day date{year{day.year}, month{static_cast<unsigned>(day.month)},
                              std::chrono::day{static_cast<unsigned>(day.day)}};
    if (!date.ok()) throw std::out_of_range("дата " + day.dateText() + " не существует");
    const year_month_day next{sys_days{date} + days{1}};
    return db::DateTime::date(static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
                              static_cast<int>(static_cast<unsigned>(next.day())));
}

TicketFileResult writeTicketFile(db::Transaction& transaction, const std::filesystem::path& folder,
                                 const db::DateTime& firstDay, const db::DateTime& lastDay) {
    transaction.ensureActive();
    // The pay type is the row the coupon's sale names by its key (PAYCODE;
    // IDPAYTYPE where a sale stored none), so a coupon meets one row whatever
    // the directory holds: two kinds of one code (a peer's directory) would
    // give a coupon two lines joined by the code. A key no row holds (a
    // peer's kind whose row never came) still gives the coupon its line: the
    // accounting system gets every coupon, and the export names the kind.
    // The columns are qualified, as the view carries names of PAYTYPE too.
    db::Statement coupons(
        transaction,
        "select c.IDSELL, c.SELLDATE, p.PAYTYPENAME, c.FIRMNAME, c.DEPARTUREDATE, c.VSEGOSPASS,"
        " p.IDPAYTYPE, coalesce(c.PAYCODE, c.IDPAYTYPE), c.NUMBER"
        " from vCupons_new c"
        " left join PAYTYPE p on p.IDPAYTYPE = coalesce(c.PAYCODE, c.IDPAYTYPE)"
        " where c.SELLDATE >= :FIRSTDAY and c.SELLDATE < :DAYAFTER"
        " and c.VSEGOSPASS <> 0"
        " order by c.SELLDATE, c.IDBSO, c.NUMBER, c.CUPONNUMBER");
    coupons.setParam("FIRSTDAY", db::Value(firstDay.dateOnly()));
    coupons.setParam("DAYAFTER", db::Value(dayAfter(lastDay)));
    db::Statement route(transaction, "select CITYCODE from vTrace where IDSELL = :IDSELL");

    TicketFileWriter writer(folder);
    TicketFileResult result;
    UnnamedPayKinds unnamed;
    coupons.execute();
    while (coupons.fetch()) {
        TicketRow row{coupons.value(0), coupons.value(1), coupons.value(2), coupons.value(3),
                      {},               coupons.value(4), coupons.value(5)};
        if (coupons.isNull(6)) unnamed.add(coupons.value(7), row.saleId, coupons.value(8));
        route.setParam("IDSELL", row.saleId);
        route.execute();
        while (route.fetch()) row.routeCodes.push_back(route.value(0));
        writer.add(row);
        ++result.lines;
    }
    writer.commit();
    result.unnamedPayKinds = unnamed.take();
    return result;
}

std::string unnamedPayKindText(const UnnamedPayKind& kind) {
    const std::size_t shown = std::min(kind.sales.size(), kNamedSales);
    std::vector<std::string> named(kind.sales.begin(),
                                   kind.sales.begin() + static_cast<std::ptrdiff_t>(shown));
    if (kind.sales.size() > named.size())
        named.push_back("еще " + std::to_string(kind.sales.size() - named.size()));
    const std::string sales = "по БСО " + text::listed(named);
    const std::string coupons = ": их купоны записаны в файл без вида оплаты.";
    if (kind.key.empty()) return "У продаж " + sales + " не указан вид оплаты" + coupons;
    return "Вида оплаты № " + kind.key + " нет в справочнике видов оплаты, а его называют продажи " +
           sales + coupons;
}

}  // namespace exchange

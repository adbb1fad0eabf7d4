/*
 * Turns ticket rows into Windows-1251 lines and hands each finished line to a pending file. A
 * field usually passes two steps: textOf gives the value its exchange text, then fieldBytes
 * refuses separators and converts the text to bytes. Both carry the sale's key, so that an error
 * names its sale. A line is complete before it is appended, so a row that throws adds nothing to
 * the file.
 */
#include "exchange/ticket_file.h"

#include "exchange/errors.h"
#include "exchange/file_names.h"
#include "exchange/pending_file.h"
#include "exchange/value_text.h"
#include "platform/text/cp1251.h"

namespace exchange {
namespace {

constexpr std::string_view kLineEnd = "\n\r";

std::string fieldBytes(const std::string& saleKey, std::string_view column, const std::string& text) {
    // Nothing is quoted in this format: a TAB inside a text would shift the fields after it, and a
    // line break would split the line.
    if (text.find_first_of("\t\n\r") != std::string::npos)
        throw UnwritableValueError("SELL", saleKey, std::string(column),
                                   "текст содержит табуляцию или перевод строки");
    try {
        return text::fromUtf8(text);
    } catch (const text::EncodingError& e) {
        throw UnwritableValueError("SELL", saleKey, std::string(column), e.what());
    }
}

// valueText, with a number that cannot be written reported for the sale.
std::string textOf(const std::string& saleKey, std::string_view column, const db::Value& value) {
    try {
        return valueText(value);
    } catch (const std::invalid_argument& e) {
        throw UnwritableValueError("SELL", saleKey, std::string(column), e.what());
    }
}

}  // namespace

std::string routeText(const std::vector<db::Value>& codes) {
    std::string route;
    for (const db::Value& code : codes) {
        const std::string text = valueText(code);
        // NULL, "MOW", NULL, "LED" gives "MOW--LED": the first code finds the route still empty,
        // the third adds a bare "-".
        route += route.empty() ? text : "-" + text;
    }
    return route;
}

std::string ticketLine(const TicketRow& row) {
    const std::string key = valueText(row.saleId);
    const std::string buyer = row.firmName.isNull() ? std::string(kPrivateBuyer) : textOf(key, "FIRMNAME", row.firmName);
    std::string line;
    line += fieldBytes(key, "SELLDATE", textOf(key, "SELLDATE", row.sellDate)) + '\t';
    line += fieldBytes(key, "PAYTYPENAME", textOf(key, "PAYTYPENAME", row.payTypeName)) + '\t';
    line += fieldBytes(key, "FIRMNAME", buyer) + '\t';
    line += fieldBytes(key, "CITYCODE", routeText(row.routeCodes)) + '\t';
    line += fieldBytes(key, "DEPARTUREDATE", textOf(key, "DEPARTUREDATE", row.departureDate)) + '\t';
    line += fieldBytes(key, "VSEGOSPASS", textOf(key, "VSEGOSPASS", row.total));
    line += kLineEnd;
    return line;
}

TicketFileWriter::TicketFileWriter(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    m_file = std::make_unique<PendingFile>(folder / kTicketFileName);
}

// Defined here because unique_ptr can delete only a complete PendingFile, and the header merely
// declares that class.
TicketFileWriter::~TicketFileWriter() = default;

void TicketFileWriter::add(const TicketRow& row) { m_file->append(ticketLine(row)); }

void TicketFileWriter::commit() {
    // If finish() throws, place() is not reached and the earlier file stays.
    m_file->finish();
    m_file->place();
}

}  // namespace exchange

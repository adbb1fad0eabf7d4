// Temporary bodies: the dataset layer's API builds while it is implemented.
#include <stdexcept>

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/update_sql.h"

namespace db {
namespace {
// Marked noreturn so that functions with a result can end in this call without a return statement;
// the caller gets an Error of category Usage.
[[noreturn]] void notYet() { throw Error(Error::Category::Usage, "not implemented yet"); }
}  // namespace

// Defined ahead of Dataset's constructor and destructor, so the nested type is already complete
// where they are generated.
class Dataset::MasterLink {};

Field::Field(Dataset& dataset, std::string name, bool declared)
    : m_dataset(dataset), m_name(std::move(name)), m_declared(declared) {}
FieldType Field::type() const { return m_type; }
// Returns the field itself, as the next three setters do, so that calls can be chained:
// setDisplayLabel(...).setDisplayWidth(...).
Field& Field::setDisplayLabel(std::string label) { m_displayLabel = std::move(label); return *this; }
Field& Field::setDisplayWidth(int width) { m_displayWidth = width; return *this; }
Field& Field::setReadOnly(bool readOnly) { m_readOnly = readOnly; return *this; }
Field& Field::setSize(unsigned characters) { m_size = characters; return *this; }
bool Field::isNull() const { notYet(); }
Value Field::value() const { notYet(); }
Value Field::oldValue() const { notYet(); }
std::string Field::asString() const { notYet(); }
std::int64_t Field::asInteger() const { notYet(); }
double Field::asFloat() const { notYet(); }
double Field::asCurrency() const { notYet(); }
DateTime Field::asDateTime() const { notYet(); }
// The setters throw before looking at their argument, so a failed call leaves the field as it was.
void Field::setValue(const Value&) { notYet(); }
void Field::setAsString(const std::string&) { notYet(); }
void Field::setAsInteger(std::int64_t) { notYet(); }
void Field::setAsFloat(double) { notYet(); }
void Field::setAsCurrency(double) { notYet(); }
void Field::setAsDateTime(const DateTime&) { notYet(); }
void Field::clear() { notYet(); }
Value Field::convert(const Value&) const { notYet(); }

// The pointer is kept, not owned, and is not checked for null here; the transaction's lifetime is
// the caller's business.
Dataset::Dataset(Transaction* transaction) : m_transaction(transaction) {}
Dataset::~Dataset() = default;
void Dataset::setTransaction(Transaction* transaction) { m_transaction = transaction; }
Field& Dataset::addField(const std::string&) { notYet(); }
Field& Dataset::addLookupField(const std::string&, const std::string&, Dataset&, const std::string&,
                               const std::string&) { notYet(); }
// Setting this also switches canModify, which tests nothing but this pointer; passing null makes
// the dataset report itself as not modifiable.
void Dataset::setUpdateObject(UpdateSql* u) { m_updateObject = u; }
void Dataset::setGeneratorField(const std::string&, const std::string&, std::int64_t) { notYet(); }
void Dataset::setDataSource(DataSource* master) { m_master = master; }
void Dataset::addObserver(DatasetObserver*) {}
void Dataset::removeObserver(DatasetObserver*) {}
void Dataset::open() { notYet(); }
// Unlike open, this returns quietly, so cleanup code may call it on a dataset that was never
// opened.
void Dataset::close() {}
bool Dataset::canModify() const { return m_updateObject != nullptr; }
Field& Dataset::field(size_t) const { notYet(); }
Field& Dataset::fieldByName(const std::string&) const { notYet(); }
// Reports a missing field by null where fieldByName throws, so the result must be tested before
// use.
Field* Dataset::findField(const std::string&) const { return nullptr; }
void Dataset::first() { notYet(); }
void Dataset::last() { notYet(); }
void Dataset::next() { notYet(); }
void Dataset::prior() { notYet(); }
// Agrees with isEmpty below: zero rows and empty. Code that computes recordCount() - 1 must test
// isEmpty first, as DatasetPlace::returnTo does, because the unsigned subtraction would wrap at 0.
size_t Dataset::recordCount() const { return 0; }
bool Dataset::isEmpty() const { return true; }
bool Dataset::locate(const std::string&, const Value&, LocateOptions) { notYet(); }
bool Dataset::locate(const std::string&, const std::vector<Value>&, LocateOptions) { notYet(); }
void Dataset::refresh() { notYet(); }
void Dataset::moveTo(size_t) { notYet(); }
size_t Dataset::fetchMore(size_t) { notYet(); }
void Dataset::fetchAll() { notYet(); }
Value Dataset::valueAt(size_t, const Field&) const { notYet(); }
void Dataset::insert() { notYet(); }
void Dataset::append() { notYet(); }
void Dataset::edit() { notYet(); }
void Dataset::post() { notYet(); }
void Dataset::cancel() { notYet(); }
void Dataset::deleteRecord() { notYet(); }
void Dataset::checkBrowseMode() { notYet(); }
Field* Dataset::masterField(const std::string&) const { return nullptr; }
void Dataset::requireTransaction() const {}

// Bound values go together with the lines that name them, so the next bind starts again at _1.
void SqlText::clear() { m_lines.clear(); m_bound.clear(); changed(); }
// The line is copied from the view, and changed() runs after the append so that the callback sees
// the new text.
SqlText& SqlText::add(std::string_view line) { m_lines.emplace_back(line); changed(); return *this; }
// The whole text becomes a single element, even when it contains line breaks. Bound values stay,
// so names handed out by bind before this call remain taken.
void SqlText::setText(std::string_view text) { m_lines = {std::string(text)}; changed(); }
void SqlText::loadFromFile(const std::string&) { notYet(); }
// Every line gets a newline, the last one too: "a" and "b" give "a\nb\n", and no lines give an
// empty string.
std::string SqlText::text() const { std::string s; for (auto& l : m_lines) s += l + "\n"; return s; }
// The number comes from the count before the value is stored: with two values bound, the third is
// kept as "_3" and returned as ":_3", ready to be put into a line. The stored name has no colon.
// changed() is not called, since the text itself is still the same.
std::string SqlText::bind(Value value) {
    std::string name = "_" + std::to_string(m_bound.size() + 1);
    m_bound.emplace_back(name, std::move(value));
    return ":" + name;
}
// Takes ownership of a finished string and moves it in, where add copies from a view; the
// notification is the same.
SqlText& SqlText::addBuilt(std::string line) { m_lines.push_back(std::move(line)); changed(); return *this; }
// The callback is optional; without this test an unset one would be called.
void SqlText::changed() { if (m_onChange) m_onChange(); }

Query::Query(Transaction* transaction) : Dataset(transaction) {}
Query::~Query() = default;
void Query::setParamCheck(bool check) { m_paramCheck = check; }
size_t Query::paramCount() const { notYet(); }
const std::string& Query::paramName(size_t) const { notYet(); }
void Query::setParam(const std::string&, const Value&) { notYet(); }
void Query::setParam(size_t, const Value&) { notYet(); }
Value Query::param(const std::string&) const { notYet(); }
std::int64_t Query::execSql() { notYet(); }
Statement& Query::prepareSelect() { notYet(); }
void Query::transactionChanged() {}

UpdateSql::UpdateSql() = default;
UpdateSql::~UpdateSql() = default;
void UpdateSql::apply(UpdateKind, Dataset&) { notYet(); }
bool UpdateSql::refreshRow(Dataset&) { notYet(); }

// Holds a dataset it does not own; null is allowed, and setDataset may replace it later.
DataSource::DataSource(Dataset* dataset) : m_dataset(dataset) {}
DataSource::~DataSource() = default;
void DataSource::setDataset(Dataset* dataset) { m_dataset = dataset; }
// With no dataset attached the answer is Inactive, so callers can ask for the state without
// testing for null.
DatasetState DataSource::state() const { return m_dataset ? m_dataset->state() : DatasetState::Inactive; }
bool DataSource::edit() { notYet(); }
void DataSource::addObserver(DatasetObserver*) {}
void DataSource::removeObserver(DatasetObserver*) {}
void DataSource::datasetOpened(Dataset&) {}
void DataSource::datasetClosed(Dataset&) {}
void DataSource::recordMoved(Dataset&) {}
void DataSource::stateChanged(Dataset&) {}
void DataSource::fieldChanged(Dataset&, Field&) {}
void DataSource::rowsChanged(Dataset&) {}
void DataSource::datasetDestroyed(Dataset&) {}

Table::Table(Transaction* transaction) : Dataset(transaction) {}
Table::~Table() = default;
// This and the two setters below only record the text: names are not checked here, and the dataset
// is not reopened.
void Table::setTableName(const std::string& table) { m_table = table; }
void Table::setIndexFieldNames(const std::string& fields) { m_indexFields = fields; }
void Table::setMasterFields(const std::string& fields) { m_masterFields = fields; }
Statement& Table::prepareSelect() { notYet(); }
void Table::onNewRecord() {}
void Table::transactionChanged() {}

}  // namespace db

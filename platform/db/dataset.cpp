#include "platform/db/dataset.h"

#include <ibase.h>

#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/name_rules.h"
#include "platform/db/update_sql.h"

namespace db {
namespace {

FieldType fieldTypeOf(const Column& c) {
    switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return c.scale > 0 ? FieldType::Numeric : FieldType::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Float;
        case SQL_TEXT:
            return FieldType::FixedString;
        case SQL_VARYING:
            return FieldType::String;
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
            return FieldType::DateTime;
        case SQL_TYPE_TIME:
            return FieldType::Time;
        case SQL_BLOB:
            return FieldType::Memo;
        case SQL_BOOLEAN:
            return FieldType::Boolean;
        default:
            return FieldType::Unknown;
    }
}

// The text a key compares by: kinds that print alike match (5, 5.0, 5,00),
// trailing blanks of CHAR columns do not count. NULL never matches.
std::string keyText(const Value& v) { return detail::trimRight(v.toString()); }

bool sameValue(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.kind() == b.kind()) return a == b;
    return keyText(a) == keyText(b);
}

}  // namespace

// Reopens a detail dataset when its master moves.
class Dataset::MasterLink : public DatasetObserver {
public:
    explicit MasterLink(Dataset& detail) : m_detail(detail) {}
    // Opening the master also ends in recordMoved().
    void recordMoved(Dataset&) override { reopen(); }
    void dataSourceDestroyed(DataSource&) override { m_detail.m_master = nullptr; }

private:
    void reopen() {
        if (!m_detail.active()) return;
        m_detail.close();
        m_detail.open();
    }
    Dataset& m_detail;
};

Dataset::Dataset(Transaction* transaction) : m_transaction(transaction) { subscribeTransaction(); }

// Observers hear datasetDestroyed() only: nothing may throw here.
Dataset::~Dataset() {
    releaseRows();
    if (m_master) m_master->removeObserver(m_masterLink.get());
    unsubscribeTransaction();
    for (DatasetObserver* o : m_observers.snapshot())
        if (o) o->datasetDestroyed(*this);
}

// ------------------------------------------------------------- set-up

void Dataset::subscribeTransaction() {
    if (!m_transaction) return;
    m_transactionListener = m_transaction->subscribe([this](Transaction::Event) {
        // A commit or rollback ends every cursor of the transaction: the
        // program reopens what it needs.
        close();
    });
}

void Dataset::unsubscribeTransaction() {
    if (m_transaction && m_transactionListener) m_transaction->unsubscribe(m_transactionListener);
    m_transactionListener = 0;
}

void Dataset::setTransaction(Transaction* transaction) {
    if (transaction == m_transaction) return;
    close();
    unsubscribeTransaction();
    m_transaction = transaction;
    subscribeTransaction();
    m_generatorStatement.reset();
    transactionChanged();
}

void Dataset::requireTransaction() const {
    if (!m_transaction)
        throw Error(Error::Category::Usage, "Набор данных " + m_name + " не связан с транзакцией");
}

void Dataset::requireActive() const {
    if (!active()) throw Error(Error::Category::Usage, "Набор данных " + m_name + " закрыт");
}

void Dataset::requireModifiable() const {
    if (!canModify())
        throw Error(Error::Category::Usage, "Набор данных " + m_name + " только для чтения");
}

Field& Dataset::addField(const std::string& name) {
    if (active()) throw Error(Error::Category::Usage, "Поля объявляются до открытия " + m_name);
    if (!m_declaredFields) {
        m_fields.clear();  // columns of an earlier open
        indexFields();
    }
    m_declaredFields = true;
    if (findField(name)) throw Error(Error::Category::Usage, "Поле " + name + " уже объявлено");
    m_fields.push_back(std::unique_ptr<Field>(new Field(*this, name, true)));
    m_fields.back()->m_index = m_fields.size() - 1;
    indexFields();
    return *m_fields.back();
}

Field& Dataset::addLookupField(const std::string& name, const std::string& keyFields,
                               Dataset& lookupDataset, const std::string& lookupKeyFields,
                               const std::string& resultField) {
    if (detail::splitNames(keyFields).size() != detail::splitNames(lookupKeyFields).size())
        throw Error(Error::Category::Usage, "Поле " + name + ": число ключевых полей не совпадает");
    Field& f = addField(name);
    f.m_isLookup = true;
    f.m_lookup = {keyFields, &lookupDataset, lookupKeyFields, resultField};
    return f;
}

void Dataset::setUpdateObject(UpdateSql* updateObject) { m_updateObject = updateObject; }

void Dataset::setGeneratorField(const std::string& field, const std::string& generator,
                                std::int64_t step) {
    if (!detail::isIdentifier(generator))
        throw Error(Error::Category::Usage, "Недопустимое имя генератора: " + generator);
    m_generator = {field, generator, step};
    m_generatorStatement.reset();
}

void Dataset::setDataSource(DataSource* master) {
    if (master == m_master) return;
    if (master && master->dataset() == this)
        throw Error(Error::Category::Usage, "Набор данных " + m_name + " не может быть своим главным");
    if (m_master) m_master->removeObserver(m_masterLink.get());
    m_master = master;
    if (m_master) {
        if (!m_masterLink) m_masterLink = std::make_unique<MasterLink>(*this);
        m_master->addObserver(m_masterLink.get());
    }
}

Field* Dataset::masterField(const std::string& name) const {
    Dataset* master = m_master ? m_master->dataset() : nullptr;
    return master ? master->findField(name) : nullptr;
}

bool Dataset::canModify() const { return m_updateObject != nullptr; }

// ------------------------------------------------------------- observers

void Dataset::addObserver(DatasetObserver* observer) { m_observers.add(observer); }

void Dataset::removeObserver(DatasetObserver* observer) { m_observers.remove(observer); }

void Dataset::notifyMoved() {
    if (m_afterScroll) m_afterScroll(*this);
    m_observers.forEach([this](DatasetObserver& o) { o.recordMoved(*this); });
}

void Dataset::afterRowsChanged() { m_keyIndex.clear(); }

void Dataset::notifyRowsChanged() {
    afterRowsChanged();
    m_observers.forEach([this](DatasetObserver& o) { o.rowsChanged(*this); });
}

// A lookup shows another value when one of its key fields changes: its
// controls are told as well.
void Dataset::notifyField(Field& field) {
    m_observers.forEach([&](DatasetObserver& o) { o.fieldChanged(*this, field); });
    for (size_t i = 0; i < m_lookupKeys.size(); ++i) {
        const auto& keys = m_lookupKeys[i];
        if (std::find(keys.begin(), keys.end(), &field) != keys.end()) notifyField(*m_fields[i]);
    }
}

void Dataset::setState(DatasetState state) {
    if (state == m_state) return;
    m_state = state;
    m_observers.forEach([this](DatasetObserver& o) { o.stateChanged(*this); });
}

void Dataset::notifyFieldsDiffering(const Row& before) {
    if (m_current < 0) return;
    const auto row = static_cast<size_t>(m_current);
    for (auto& f : m_fields) {
        if (f->m_slot < 0) continue;
        const auto slot = static_cast<size_t>(f->m_slot);
        if (slot < before.size() && !(before[slot] == m_rows.value(row, slot)))
            notifyField(*f);
    }
}

// ------------------------------------------------------------- open and close

void Dataset::open() {
    if (active()) return;
    requireTransaction();
    if (m_beforeOpen) m_beforeOpen(*this);
    Statement& select = prepareSelect();
    select.execute();
    try {
        buildFields(select);
        resolveLookups();
    } catch (...) {
        select.closeCursor();
        throw;
    }
    m_select = &select;
    m_rows.reset(RowFormat(select, m_slotColumn));
    m_allFetched = false;
    m_modified = false;
    m_current = -1;
    try {
        fetchRow();
    } catch (...) {
        select.closeCursor();
        m_select = nullptr;
        m_rows.reset();
        throw;
    }
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    afterRowsChanged();
    setState(DatasetState::Browse);
    m_observers.forEach([this](DatasetObserver& o) { o.datasetOpened(*this); });
    notifyMoved();
}

void Dataset::buildFields(const Statement& select) {
    const size_t columns = select.columnCount();
    if (!m_declaredFields) {
        // Every column becomes a field; the same columns as last time keep
        // their Field objects, so a reopened detail keeps its bindings.
        bool same = m_fields.size() == columns;
        for (size_t i = 0; same && i < columns; ++i)
            same = m_fields[i]->m_name == select.column(i).name;
        if (!same) {
            m_fields.clear();
            for (size_t i = 0; i < columns; ++i) {
                m_fields.push_back(std::unique_ptr<Field>(new Field(*this, select.column(i).name, false)));
                m_fields.back()->m_index = i;
            }
            indexFields();
        }
    }
    m_slotColumn.clear();
    for (auto& f : m_fields) {
        if (f->m_isLookup) {
            f->m_slot = -1;
            f->m_column = -1;
            continue;
        }
        const int column = select.columnIndex(f->m_name);
        if (column < 0)
            throw Error(Error::Category::Usage,
                        (m_name.empty() ? std::string() : m_name + ": ") + "поле '" + f->m_name +
                            "' не найдено",
                        0, 0, select.sql());
        const Column& c = select.column(static_cast<size_t>(column));
        f->m_column = column;
        f->m_slot = static_cast<int>(m_slotColumn.size());
        f->m_type = fieldTypeOf(c);
        f->m_scale = c.scale;
        if (f->m_type == FieldType::String || f->m_type == FieldType::FixedString) f->m_size = c.length;
        m_slotColumn.push_back(static_cast<size_t>(column));
    }
}

void Dataset::resolveLookups() {
    m_lookupKeys.assign(m_fields.size(), {});
    for (auto& f : m_fields) {
        if (!f->m_isLookup) continue;
        std::vector<Field*> keys;
        for (const std::string& n : detail::splitNames(f->m_lookup.keyFields)) {
            Field* k = findField(n);
            if (!k)
                throw Error(Error::Category::Usage,
                            m_name + ": нет ключевого поля " + n + " для поля " + f->m_name);
            keys.push_back(k);
        }
        m_lookupKeys[f->m_index] = std::move(keys);
    }
}

void Dataset::close() {
    if (!active()) return;
    releaseRows();
    m_observers.forEach([this](DatasetObserver& o) {
        o.stateChanged(*this);
        o.datasetClosed(*this);
    });
}

void Dataset::releaseRows() {
    if (m_select) m_select->closeCursor();
    m_select = nullptr;
    m_rows.reset();
    m_oldRow.clear();
    m_current = -1;
    m_allFetched = true;
    m_bof = m_eof = true;
    m_modified = false;
    afterRowsChanged();
    m_state = DatasetState::Inactive;
}

// ------------------------------------------------------------- fetching

bool Dataset::fetchRow() {
    if (m_allFetched || !m_select) return false;
    if (!m_select->fetch()) {
        m_allFetched = true;
        return false;
    }
    m_rows.appendFetched(*m_select);
    return true;
}

bool Dataset::ensureRow(size_t index) {
    while (m_rows.size() <= index)
        if (!fetchRow()) return false;
    return true;
}

size_t Dataset::fetchMore(size_t rows) {
    size_t got = 0;
    while (got < rows && fetchRow()) ++got;
    if (got) notifyRowsChanged();
    return got;
}

void Dataset::fetchAll() {
    size_t before = m_rows.size();
    while (fetchRow()) {
    }
    if (m_rows.size() != before) notifyRowsChanged();
}

// ------------------------------------------------------------- fields

Field& Dataset::field(size_t index) const {
    if (index >= m_fields.size())
        throw Error(Error::Category::Usage,
                    m_name + ": нет поля с номером " + std::to_string(index));
    return *m_fields[index];
}

void Dataset::indexFields() { m_fieldIndex.assign(m_fields); }

void Dataset::throwNoField(std::string_view name) const {
    throw Error(Error::Category::Usage, (m_name.empty() ? std::string() : m_name + ": ") + "поле '" +
                                            std::string(name) + "' не найдено");
}

std::vector<Field*> Dataset::resolveFields(const std::string& names) const {
    std::vector<Field*> out;
    for (const std::string& n : detail::splitNames(names)) out.push_back(&fieldByName(n));
    return out;
}

Value Dataset::fieldValue(size_t row, const Field& field, bool old) const {
    if (field.m_isLookup) return lookupValue(row, field, old);
    if (field.m_slot < 0) return Value();
    const auto slot = static_cast<size_t>(field.m_slot);
    if (old && static_cast<long>(row) == m_current && editing())
        return slot < m_oldRow.size() ? m_oldRow[slot] : Value();
    return m_rows.value(row, slot);
}

Value Dataset::valueAt(size_t row, const Field& field) const {
    if (&field.m_dataset != this)
        throw Error(Error::Category::Usage, "Поле " + field.m_name + " другого набора данных");
    if (row >= m_rows.size())
        throw Error(Error::Category::Usage, m_name + ": нет строки " + std::to_string(row));
    return fieldValue(row, field, false);
}

Value Dataset::lookupValue(size_t row, const Field& field, bool old) const {
    Dataset* source = field.m_lookup.lookupDataset;
    if (!source || !source->active() || field.m_index >= m_lookupKeys.size()) return Value();
    const std::vector<Field*>& keys = m_lookupKeys[field.m_index];
    std::string key;
    for (Field* k : keys) {
        Value v = fieldValue(row, *k, old);
        if (v.isNull()) return Value();
        key += keyText(v);
        key.push_back('\x1f');
    }
    std::vector<Field*> sourceKeys = source->resolveFields(field.m_lookup.lookupKeyFields);
    Field& result = source->fieldByName(field.m_lookup.resultField);
    const long found = source->findKey(sourceKeys, key);
    if (found < 0) return Value();
    Value v = source->fieldValue(static_cast<size_t>(found), result, false);
    if (field.m_size > 0 && v.kind() == Value::Kind::Text)
        return Value(detail::firstCharacters(v.text(), field.m_size));
    return v;
}

long Dataset::findKey(const std::vector<Field*>& fields, const std::string& key) {
    std::string spec;
    for (Field* f : fields) spec += std::to_string(f->m_index) + ";";
    auto it = m_keyIndex.find(spec);
    if (it == m_keyIndex.end()) {
        // A lookup needs the whole list: fetch it, then index it once.
        while (fetchRow()) {
        }
        std::unordered_map<std::string, size_t> index;
        for (size_t r = 0; r < m_rows.size(); ++r) {
            if (m_state == DatasetState::Insert && static_cast<long>(r) == m_current) continue;
            std::string k;
            bool null = false;
            for (Field* f : fields) {
                Value v = fieldValue(r, *f, false);
                null = null || v.isNull();
                k += keyText(v);
                k.push_back('\x1f');
            }
            if (!null) index.emplace(std::move(k), r);  // the first row of a key wins
        }
        it = m_keyIndex.emplace(spec, std::move(index)).first;
    }
    auto hit = it->second.find(key);
    return hit == it->second.end() ? -1 : static_cast<long>(hit->second);
}

void Dataset::writeField(Field& field, const Value& value) {
    if (!editing())
        throw Error(Error::Category::Usage,
                    (m_name.empty() ? std::string() : m_name + ": ") +
                        "набор данных не в режиме редактирования (поле " + field.m_name + ")");
    if (field.readOnly())
        throw Error(Error::Category::Usage, "Поле " + field.m_name + " нельзя изменить");
    Value converted = field.convert(value);
    m_rows.setValue(static_cast<size_t>(m_current), static_cast<size_t>(field.m_slot), std::move(converted));
    m_modified = true;
    afterRowsChanged();
    notifyField(field);
}

void Dataset::storeFetched(Field& field, const Value& value) {
    if (field.m_slot < 0 || m_current < 0) return;
    const auto row = static_cast<size_t>(m_current);
    const auto slot = static_cast<size_t>(field.m_slot);
    if (m_rows.value(row, slot) == value) return;
    m_rows.setValue(row, slot, value);
    afterRowsChanged();
    notifyField(field);
}

void Dataset::initField(Field& field, const Value& value) {
    if (field.m_slot < 0 || m_current < 0) return;
    m_rows.setValue(static_cast<size_t>(m_current), static_cast<size_t>(field.m_slot), field.convert(value));
}

// ------------------------------------------------------------- navigation

void Dataset::checkBrowseMode() {
    if (!editing()) return;
    if (m_modified) post();
    else cancel();
}

void Dataset::leavePendingRow() {
    if (!editing()) return;
    if (!m_onLeavePending) {
        checkBrowseMode();
        return;
    }
    m_onLeavePending(*this);
    cancel();
}

void Dataset::moveCurrent(long index) {
    m_current = index;
    notifyMoved();
}

void Dataset::first() {
    requireActive();
    leavePendingRow();
    m_bof = true;
    m_eof = !ensureRow(0);
    moveCurrent(m_eof ? -1 : 0);
}

void Dataset::last() {
    requireActive();
    leavePendingRow();
    fetchAll();
    m_eof = true;
    m_bof = m_rows.empty();
    moveCurrent(static_cast<long>(m_rows.size()) - 1);
}

void Dataset::next() {
    requireActive();
    leavePendingRow();
    if (m_current >= 0 && ensureRow(static_cast<size_t>(m_current) + 1)) {
        m_bof = m_eof = false;
        moveCurrent(m_current + 1);
        return;
    }
    m_eof = true;
}

void Dataset::prior() {
    requireActive();
    leavePendingRow();
    if (m_current > 0) {
        m_bof = m_eof = false;
        moveCurrent(m_current - 1);
        return;
    }
    m_bof = true;
}

void Dataset::moveTo(size_t index) {
    requireActive();
    // A new row dropped on leaving takes its place with it: the rows after it move up.
    const long pending = m_state == DatasetState::Insert ? m_current : -1;
    const size_t held = m_rows.size();
    leavePendingRow();
    if (pending >= 0 && m_rows.size() < held && static_cast<long>(index) > pending) --index;
    if (!ensureRow(index))
        throw Error(Error::Category::Usage, m_name + ": нет строки " + std::to_string(index));
    m_bof = index == 0;
    m_eof = false;
    moveCurrent(static_cast<long>(index));
}

size_t Dataset::recordCount() const {
    return m_rows.size() - (m_state == DatasetState::Insert ? 1 : 0);
}

bool Dataset::isEmpty() const { return recordCount() == 0; }

bool Dataset::rowMatches(size_t row, const std::vector<Field*>& fields,
                         const std::vector<Value>& values, LocateOptions options) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        const Value have = fieldValue(row, *fields[i], false);
        const Value& want = values[i];
        if (have.isNull() || want.isNull()) {
            if (have.isNull() != want.isNull()) return false;
            continue;
        }
        const bool text = have.kind() == Value::Kind::Text;
        if (text && (options.caseInsensitive || options.partialKey)) {
            std::string h = have.text();
            std::string w = want.kind() == Value::Kind::Text ? want.text() : want.toString();
            if (options.caseInsensitive) {
                h = detail::foldCase(h);
                w = detail::foldCase(w);
            }
            if (options.partialKey ? h.compare(0, w.size(), w) != 0 : h != w) return false;
        } else if (!sameValue(have, want)) {
            return false;
        }
    }
    return true;
}

bool Dataset::locate(const std::string& fields, const Value& value, LocateOptions options) {
    return locate(fields, std::vector<Value>{value}, options);
}

bool Dataset::locate(const std::string& fields, const std::vector<Value>& values,
                     LocateOptions options) {
    requireActive();
    leavePendingRow();
    const std::vector<Field*> keys = resolveFields(fields);
    if (keys.size() != values.size())
        throw Error(Error::Category::Usage, m_name + ": число значений не совпадает с полями " + fields);
    // The searched values take each field's type, as an assignment would
    // (a CHAR code is padded, a text number becomes a number). A partial
    // text key is left as typed.
    std::vector<Value> wanted;
    for (size_t i = 0; i < keys.size(); ++i) {
        const FieldType t = keys[i]->type();
        const bool asText = t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo;
        if (asText && (options.partialKey || options.caseInsensitive)) {
            Value text;
            if (!values[i].isNull()) text = Value(values[i].toString());
            wanted.push_back(std::move(text));
        } else {
            try {
                wanted.push_back(keys[i]->convert(values[i]));
            } catch (const Error&) {
                return false;  // a value the field cannot hold matches no row
            }
        }
    }
    for (size_t row = 0; ensureRow(row); ++row) {
        if (rowMatches(row, keys, wanted, options)) {
            m_bof = row == 0;
            m_eof = false;
            moveCurrent(static_cast<long>(row));
            return true;
        }
    }
    return false;
}

// A grid reads every row when its dataset opens and shows the rows held:
// read again only up to the current row, its list would lose the rest. A
// dataset nobody read to the end stays lazy. Rows another desk added or
// removed before the current one shift its number: the key finds it.
void Dataset::refresh() {
    requireActive();
    leavePendingRow();
    const long position = m_current;
    const size_t held = m_rows.size();
    const bool heldAll = m_allFetched;
    Field* keyField = m_generator.field.empty() ? nullptr : findField(m_generator.field);
    Value key = m_deletedKey;
    if (keyField && key.isNull() && m_current >= 0)
        key = fieldValue(static_cast<size_t>(m_current), *keyField, false);
    if (m_select) m_select->closeCursor();
    m_rows.reset();
    try {
        Statement& select = prepareSelect();
        m_rows.reset(RowFormat(select, m_slotColumn));
        select.execute();
        m_select = &select;
        m_allFetched = false;
        if (heldAll) {
            while (fetchRow()) {
            }
        } else if (held > 0) {
            ensureRow(held - 1);
        }
        m_current = -1;  // the old number names no row of those read again
        if (!key.isNull()) m_current = rowOfKey(*keyField, key);
        if (m_current < 0) {
            const auto target = static_cast<size_t>(std::max(position, 0L));
            m_current = ensureRow(target) ? static_cast<long>(target)
                                          : static_cast<long>(m_rows.size()) - 1;
        }
    } catch (...) {
        // The rows are gone; a half-read dataset would mislead.
        releaseRows();
        m_observers.forEach([this](DatasetObserver& o) { o.datasetClosed(*this); });
        throw;
    }
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    notifyRowsChanged();
    notifyMoved();
}

// The rows held first. A row beyond them (rows another desk added before it
// pushed it on) is fetched on to only while the database still holds it: a
// row gone (deleted elsewhere, an insert whose commit was refused) would
// otherwise read a lazy list to its end in vain. Without a refresh statement
// to ask, the search fetches on.
long Dataset::rowOfKey(const Field& keyField, const Value& key) {
    const auto matches = [&](size_t row) {
        return sameValue(fieldValue(row, keyField, false), key);
    };
    size_t row = 0;
    for (; row < m_rows.size(); ++row)
        if (matches(row)) return static_cast<long>(row);
    if (m_allFetched) return -1;
    const std::optional<bool> stored =
        m_updateObject ? m_updateObject->holdsRow(*this, keyField, key) : std::nullopt;
    if (stored && !*stored) return -1;
    for (; ensureRow(row); ++row)
        if (matches(row)) return static_cast<long>(row);
    return -1;
}

// ------------------------------------------------------------- editing

std::int64_t Dataset::nextGeneratorValue() {
    requireTransaction();
    if (!m_generatorStatement || &m_generatorStatement->transaction() != m_transaction) {
        m_generatorStatement = std::make_unique<Statement>(
            *m_transaction, "select gen_id(" + m_generator.name + ", " +
                                std::to_string(m_generator.step) + ") from rdb$database");
    }
    m_generatorStatement->execute();
    if (!m_generatorStatement->fetch())
        throw Error(Error::Category::Other, "генератор " + m_generator.name + " не ответил");
    const std::int64_t v = m_generatorStatement->getInt64(0);
    m_generatorStatement->closeCursor();
    return v;
}

void Dataset::startNewRow(bool append) {
    requireActive();
    leavePendingRow();
    requireModifiable();
    if (m_beforeInsert) m_beforeInsert(*this);
    leavePendingRow();  // the handler may have started something of its own
    Value key;
    Field* keyField = nullptr;
    if (!m_generator.name.empty()) {
        keyField = &fieldByName(m_generator.field);
        key = Value(static_cast<long long>(nextGeneratorValue()));
    }
    if (append) fetchAll();
    size_t position = append || m_current < 0 ? m_rows.size() : static_cast<size_t>(m_current);
    m_rows.insert(position, Row(m_slotColumn.size()));
    m_oldRow.assign(m_slotColumn.size(), Value());
    m_current = static_cast<long>(position);
    if (keyField) initField(*keyField, key);
    onNewRecord();
    m_bof = m_eof = false;
    setState(DatasetState::Insert);
    if (m_onNewRecordHandler) m_onNewRecordHandler(*this);
    m_modified = false;  // what a new row starts with is not a change
    notifyRowsChanged();
    notifyMoved();
}

void Dataset::insert() { startNewRow(false); }
void Dataset::append() { startNewRow(true); }

void Dataset::edit() {
    requireActive();
    if (editing()) return;
    requireModifiable();
    if (m_current < 0) throw Error(Error::Category::Usage, m_name + ": нет строки для изменения");
    // The row may have been read long ago and changed by another desk since:
    // the edit starts from the row as the database holds it now. Over a lost
    // link nothing can be read: the edit starts from the row as held, and its
    // post meets the loss and reports it, as every other call over the link does.
    try {
        rereadCurrentRow();
    } catch (const Error& e) {
        if (e.category() != Error::Category::Connection) throw;
    }
    m_oldRow = m_rows.values(static_cast<size_t>(m_current));
    m_modified = false;
    setState(DatasetState::Edit);
}

void Dataset::rereadCurrentRow() {
    const auto row = static_cast<size_t>(m_current);
    const Row before = m_rows.values(row);
    if (m_updateObject->refreshRow(*this) && before != m_rows.values(row))
        m_observers.forEach([this, row](DatasetObserver& o) { o.rowChanged(*this, row); });
}

namespace {

const char* const kChangedElsewhere =
    "Запись изменена на другом рабочем месте. Ваше изменение не сохранено; "
    "показаны новые значения, измените запись снова.";
const char* const kBeingChangedElsewhere =
    "Запись сейчас изменяется на другом рабочем месте. Ваше изменение не сохранено; "
    "повторите его, когда там закончат.";

}  // namespace

// The post of an edited row met another desk's work on it: the engine's
// words name a deadlock, which the user must not read, and are the same
// whether that desk committed a change while the post waited or its work is
// still open after the wait. The edit is dropped and the row read again: a
// row that changed shows the values the other desk left.
Error Dataset::rowChangedElsewhere(const Error& conflict) {
    cancel();
    const Row before = m_rows.values(static_cast<size_t>(m_current));
    rereadCurrentRow();
    const bool changed = before != m_rows.values(static_cast<size_t>(m_current));
    const char* const told = changed ? kChangedElsewhere : kBeingChangedElsewhere;
    return Error(Error::Category::LockConflict, told, conflict.sqlCode(), conflict.gdsCode(),
                 conflict.sql())
        .withUserText(told);
}

// A modify statement writes every column as this desk holds it: posted over
// a row another desk changed and committed since the edit began, it would
// put back what this desk read over that desk's work. The row is read as
// the database holds it now, and locked, so no commit can come between this
// read and the modify; when a column the modify writes differs from the row
// the edit started from, the edit is dropped and the row shows the new
// values. The lock taken for a post so refused lasts until the transaction
// ends or the caller's step around the post is rolled back (the data
// module's post step is): a step of its own here would cost every post two
// more statements.
void Dataset::requireRowAsEditBegan() {
    requireTransaction();
    const std::optional<UpdateSql::RowValues> now = m_updateObject->readLocked(*this);
    // No refresh statement, or the row is gone: the modify meets that.
    const bool changed = now && std::any_of(now->begin(), now->end(), [this](const auto& column) {
        const int slot = column.first->m_slot;
        return slot >= 0 && static_cast<size_t>(slot) < m_oldRow.size() &&
               m_updateObject->writes(*column.first) &&
               !sameValue(m_oldRow[static_cast<size_t>(slot)], column.second);
    });
    if (!changed) return;
    cancel();
    for (const auto& [f, v] : *now) storeFetched(*f, v);
    const auto row = static_cast<size_t>(m_current);
    m_observers.forEach([this, row](DatasetObserver& o) { o.rowChanged(*this, row); });
    throw Error(Error::Category::LockConflict, kChangedElsewhere).withUserText(kChangedElsewhere);
}

void Dataset::applyPost() {
    const bool inserting = m_state == DatasetState::Insert;
    if (!inserting) requireRowAsEditBegan();
    m_updateObject->apply(inserting ? UpdateKind::Insert : UpdateKind::Modify, *this);
}

void Dataset::post() {
    if (!editing()) return;
    requireModifiable();  // the update object may have been taken away meanwhile
    if (m_beforePost) m_beforePost(*this);
    try {
        applyPost();
    } catch (const Error& e) {
        if (m_onPostError) m_onPostError(*this, e);
        if (e.category() == Error::Category::LockConflict && m_state == DatasetState::Edit)
            throw rowChangedElsewhere(e);
        throw;
    }
    m_oldRow = m_rows.values(static_cast<size_t>(m_current));
    m_modified = false;
    setState(DatasetState::Browse);
    // Values the database computes (defaults, triggers, computed columns)
    // come back with the refresh statement.
    m_updateObject->refreshRow(*this);
    afterRowsChanged();
    const auto row = static_cast<size_t>(m_current);
    m_observers.forEach([this, row](DatasetObserver& o) { o.rowChanged(*this, row); });
    if (m_afterPost) m_afterPost(*this);
}

void Dataset::dropInsertedRow() {
    m_rows.erase(static_cast<size_t>(m_current));
    if (m_current >= static_cast<long>(m_rows.size())) m_current = static_cast<long>(m_rows.size()) - 1;
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
}

void Dataset::cancel() {
    if (!editing()) return;
    m_modified = false;
    if (m_state == DatasetState::Insert) {
        dropInsertedRow();
        setState(DatasetState::Browse);
        notifyRowsChanged();
        notifyMoved();
        return;
    }
    Row edited = m_rows.values(static_cast<size_t>(m_current));
    m_rows.setValues(static_cast<size_t>(m_current), m_oldRow);
    setState(DatasetState::Browse);
    afterRowsChanged();
    notifyFieldsDiffering(edited);
}

void Dataset::checkDelete() {
    if (!m_deleteRule || !active() || m_state == DatasetState::Insert || m_current < 0) return;
    m_deleteRule(*this);
}

void Dataset::deleteRecord() {
    requireActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_current < 0) throw Error(Error::Category::Usage, m_name + ": нет строки для удаления");
    requireModifiable();
    if (m_deleteRule) m_deleteRule(*this);
    if (m_beforeDelete) m_beforeDelete(*this);
    if (m_state == DatasetState::Edit) {
        m_rows.setValues(static_cast<size_t>(m_current), m_oldRow);
        m_modified = false;
        setState(DatasetState::Browse);
    }
    try {
        m_updateObject->apply(UpdateKind::Delete, *this);
    } catch (const Error& e) {
        if (m_onDeleteError) m_onDeleteError(*this, e);
        throw;
    }
    const Field* keyField = m_generator.field.empty() ? nullptr : findField(m_generator.field);
    Value deletedKey =
        keyField ? fieldValue(static_cast<size_t>(m_current), *keyField, false) : Value();
    m_rows.erase(static_cast<size_t>(m_current));
    if (m_current >= static_cast<long>(m_rows.size()) && !ensureRow(static_cast<size_t>(m_current)))
        m_current = static_cast<long>(m_rows.size()) - 1;
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    notifyRowsChanged();
    notifyMoved();
    if (!m_afterDelete) return;
    m_deletedKey = std::move(deletedKey);
    struct Forget {
        Value& key;
        ~Forget() { key = Value(); }
    } forget{m_deletedKey};
    m_afterDelete(*this);
}

}  // namespace db

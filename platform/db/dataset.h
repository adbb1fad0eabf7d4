#pragma once
// A dataset: the rows of a select held in the program, a current row, the
// browse/edit/insert states, and posts through an update object. Query (SQL
// text) and Table (a table by name) are the two kinds; windows, reports and
// data-aware controls are written against this class.
//
// Rows are fetched as the program moves through them: right after open()
// one row is fetched, last() fetches the rest. Every failure throws db::Error
// (a database failure keeps Firebird's message and the failing SQL).
//
// A dataset belongs to one db::Transaction. A commit or rollback of that
// transaction closes the dataset; pending inserts and edits are dropped.
// The transaction must outlive the dataset (or be replaced first).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/field_index.h"
#include "platform/db/observer_list.h"
#include "platform/db/row_store.h"
#include "platform/db/value.h"

namespace db {

class DataSource;
class Statement;
class Transaction;
class UpdateSql;

enum class DatasetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    // Text fields match when their value begins with the searched text;
    // other types still compare whole values.
    bool partialKey = false;
};

// What bound controls (and detail datasets) are told. Every method has an
// empty default; override what you need. Observers must be removed before
// they are destroyed; datasetDestroyed() tells them the dataset is gone.
class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetOpened(Dataset&) {}
    virtual void datasetClosed(Dataset&) {}
    // The current row changed (open, moves, insert/append, cancel of an
    // insert, delete, refresh), also when a move command lands on the same row.
    virtual void recordMoved(Dataset&) {}
    // Browse/edit/insert/inactive changed.
    virtual void stateChanged(Dataset&) {}
    // A field of the current row got a new value (by the program, a control,
    // a refresh after post or a cancel).
    virtual void fieldChanged(Dataset&, Field&) {}
    // Rows were added, removed or re-read (also more rows fetched): grids
    // re-read recordCount() and valueAt().
    virtual void rowsChanged(Dataset&) {}
    // Only the values of the held row `row` changed (a post): the rows are
    // the same, in the same order. Told as rowsChanged() unless overridden.
    virtual void rowChanged(Dataset& set, size_t /*row*/) { rowsChanged(set); }
    virtual void datasetDestroyed(Dataset&) {}
    // Sent by a data source to its observers when it is destroyed.
    virtual void dataSourceDestroyed(DataSource&) {}
};

class Dataset {
public:
    using Handler = std::function<void(Dataset&)>;
    // Runs when a post fails; the error goes on to the caller afterwards.
    using ErrorHandler = std::function<void(Dataset&, const Error&)>;

    explicit Dataset(Transaction* transaction = nullptr);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // A name for messages ("qrySell"); optional.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    Transaction* transaction() const { return m_transaction; }
    // Closes the dataset and moves it to another transaction (nullptr: none).
    void setTransaction(Transaction* transaction);

    // ---- declared (persistent) fields -------------------------------------
    // Once any field is declared the dataset shows exactly the declared
    // fields, in the order declared: a data field takes the result column of
    // the same name (case-insensitive), other columns are not shown, and
    // open() throws Error (Usage) naming a declared field the result lacks.
    // Without declarations every column becomes a field, named as the low
    // level names it (aliases, "COUNT", "SUM", a repeated name with 1, 2...).
    // Declared fields live as long as the dataset; throws when open.
    Field& addField(const std::string& name);
    Field& addLookupField(const std::string& name, const std::string& keyFields,
                          Dataset& lookupDataset, const std::string& lookupKeyFields,
                          const std::string& resultField);

    // ---- what the dataset writes with --------------------------------------
    // The update object whose statements post, delete and re-read rows.
    // Without one the dataset is read-only (insert/edit/delete throw).
    void setUpdateObject(UpdateSql* updateObject);
    UpdateSql* updateObject() const { return m_updateObject; }
    // On insert/append `field` takes the next value of `generator` at once
    // (a cancelled row loses its number). The generator name must be a plain
    // identifier from the program's own lists.
    void setGeneratorField(const std::string& field, const std::string& generator,
                           std::int64_t step = 1);
    // The field the generator fills: the key of the dataset's rows; "" without one.
    const std::string& generatorField() const { return m_generator.field; }

    // The master: a dataset with a data source takes its parameters from the
    // master's current row (fields of the same name) and, while open, is
    // reopened on every move of the master (a pending insert or edit of the
    // detail is dropped, as close() drops it). nullptr: none.
    void setDataSource(DataSource* master);
    DataSource* dataSource() const { return m_master; }

    // ---- events ------------------------------------------------------------
    void setBeforeOpen(Handler handler) { m_beforeOpen = std::move(handler); }
    // Runs before a new row is started, after a pending row was posted; it may
    // move the dataset (the new row goes where the dataset then stands).
    void setBeforeInsert(Handler handler) { m_beforeInsert = std::move(handler); }
    void setBeforePost(Handler handler) { m_beforePost = std::move(handler); }
    void setAfterPost(Handler handler) { m_afterPost = std::move(handler); }
    // Runs when a new row has been started, the dataset in insert: what it
    // writes are the row's defaults, not changes, so a new row nobody wrote
    // to afterwards is dropped when left, never stored.
    void setOnNewRecord(Handler handler) { m_onNewRecordHandler = std::move(handler); }
    // The rule a delete of a stored row passes, whoever deletes it: it
    // throws to refuse, and nothing is asked or written. deleteRecord() runs
    // it first; a window that asks the user first runs it before asking,
    // through checkDelete().
    void setDeleteRule(Handler rule) { m_deleteRule = std::move(rule); }
    // Runs before a stored row is deleted (not when a new row is only
    // dropped), after the delete rule; throwing keeps the row.
    void setBeforeDelete(Handler handler) { m_beforeDelete = std::move(handler); }
    // Runs once a stored row has been deleted (not when a new row is only dropped).
    void setAfterDelete(Handler handler) { m_afterDelete = std::move(handler); }
    void setOnPostError(ErrorHandler handler) { m_onPostError = std::move(handler); }
    // Runs when the delete statement fails (the row stays); the error goes on.
    void setOnDeleteError(ErrorHandler handler) { m_onDeleteError = std::move(handler); }
    // Runs after every move of the current row (see recordMoved()).
    void setAfterScroll(Handler handler) { m_afterScroll = std::move(handler); }
    // For a dataset whose rows are stored by an explicit post() alone: a
    // move, a new row, a locate or a refresh that leaves a pending insert or
    // edit runs this handler in place of posting the row (it may clean up
    // what belongs to the row), and then the row is dropped.
    void setOnLeavePending(Handler handler) { m_onLeavePending = std::move(handler); }

    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);

    // ---- open and close ----------------------------------------------------
    // Runs BeforeOpen, executes the select and fetches the first row. Does
    // nothing when already open. Throws Error (no transaction, bad SQL,
    // missing declared field); the dataset then stays closed.
    void open();
    // Drops a pending insert or edit and forgets the rows, then tells the
    // observers. Throws only what an observer throws (the dataset is closed
    // by then).
    void close();
    bool active() const { return m_state != DatasetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }

    DatasetState state() const { return m_state; }
    bool editing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    // A field was written since edit()/insert() began.
    bool modified() const { return m_modified; }
    // True when the dataset can write (it has an update object).
    bool canModify() const;

    // ---- fields ------------------------------------------------------------
    size_t fieldCount() const { return m_fields.size(); }
    Field& field(size_t index) const;  // Fields[i]; throws Error (Usage) out of range
    // Case-insensitive. Throws Error (Usage) naming the field when absent.
    Field& fieldByName(std::string_view name) const {
        if (Field* f = m_fieldIndex.find(name)) return *f;
        throwNoField(name);
    }
    Field* findField(std::string_view name) const { return m_fieldIndex.find(name); }  // nullptr when absent

    // ---- navigation --------------------------------------------------------
    // Every move first ends a pending edit or insert: a modified row is
    // posted, an unmodified one is dropped (checkBrowseMode()); with an
    // OnLeavePending handler the row is dropped either way.
    void first();
    // Fetches every row and stands on the last; eof() is then true.
    void last();
    // At the last row eof() becomes true and the row stays the current one.
    void next();
    // At the first row bof() becomes true.
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Rows fetched so far (all of them after last()), not counting a row
    // being inserted.
    size_t recordCount() const;
    bool isEmpty() const;
    // Searches from the first row for the row whose `fields` (';'-separated)
    // equal `values` (converted to each field's type); makes it current and
    // returns true, or leaves the current row and returns false.
    bool locate(const std::string& fields, const Value& value, LocateOptions options = {});
    bool locate(const std::string& fields, const std::vector<Value>& values,
                LocateOptions options = {});
    // Ends a pending edit (as a move does) and reads the rows again, as far
    // as they were read: every row when every row was held, else as many as
    // were held. It stands on the row with the same key (the generator's
    // field) while that row is still there (within a delete's after-handler,
    // the deleted row), fetching on past the rows read when it moved beyond
    // them; else on the same row number (or the last). A row the database no
    // longer holds (asked through the refresh statement) is searched for
    // among the rows read alone. When reading fails the dataset is closed
    // and the error thrown.
    void refresh();

    // ---- rows for grids ----------------------------------------------------
    // 0-based index of the current row in the rows held; -1 when none.
    long currentIndex() const { return m_current; }
    // Makes the index-th row current (fetching up to it) as a move does; the
    // index counts the rows as held before the move, so a new row dropped on
    // leaving does not shift it. Throws Error (Usage) past the last row.
    void moveTo(size_t index);
    bool allFetched() const { return m_allFetched; }
    // Fetches up to `rows` more rows; returns how many came.
    size_t fetchMore(size_t rows);
    void fetchAll();
    // Rows held, the row being inserted included.
    size_t rowCount() const { return m_rows.size(); }
    // A field's value in any held row (a lookup is resolved for that row).
    Value valueAt(size_t row, const Field& field) const;

    // ---- editing -----------------------------------------------------------
    // Starts a new row before the current one (Insert) or after the last
    // (Append): BeforeInsert, the generator key, then insert state.
    void insert();
    void append();
    // Starts editing the current row; nothing when already editing or
    // inserting. The row is first read again through the update object's
    // refresh statement (when given), so the edit starts from what the
    // database holds now, another desk's change included. Throws Error
    // (Usage) on an empty or read-only dataset, Error from the server.
    void edit();
    // Writes the row through the update object at once: BeforePost, the
    // insert or modify statement, the refresh statement (when given), then
    // AfterPost. On failure OnPostError runs, the error is rethrown and the
    // row stays in edit/insert state with its values. Nothing in browse state.
    // An edited row whose modify meets another desk's work on it (a lock
    // conflict) is the exception: the edit is dropped, the row read again,
    // and the Error (LockConflict) says in Russian that another desk changed
    // the row (or is changing it), never the engine's own words.
    void post();
    // Drops the pending insert or edit; nothing in browse state.
    void cancel();
    // Deletes the current row through the update object: the delete rule,
    // BeforeDelete, the delete statement, then AfterDelete (a row being
    // inserted is only dropped); a delete statement that fails runs
    // OnDeleteError and is rethrown. Throws on an empty dataset, and what the
    // delete rule throws.
    void deleteRecord();
    // Runs the delete rule over the current stored row, as deleteRecord()
    // will: throws what it throws. Nothing without a rule, on a closed or
    // empty dataset, or over a row being inserted (it is only dropped).
    void checkDelete();
    // Posts a modified pending row, drops an unmodified one.
    void checkBrowseMode();

protected:
    // The select to run, prepared in transaction() with its parameters set
    // (master values included). Called by open() and refresh().
    virtual Statement& prepareSelect() = 0;
    // The master's field of that name (case-insensitive), or nullptr.
    Field* masterField(const std::string& name) const;
    // Throws Error (Usage) when the dataset has no transaction.
    void requireTransaction() const;
    // Called when a new row has been started (after the generator key): a
    // subclass fills values with initField(); they do not count as changes.
    virtual void onNewRecord() {}
    // Called after the dataset moved to another transaction (it is closed).
    virtual void transactionChanged() {}
    void initField(Field& field, const Value& value);
    // Closes the cursor and forgets the rows without telling anyone: for the
    // destructors of subclasses, whose statement dies before this class.
    void releaseRows();

private:
    friend class Field;
    friend class UpdateSql;
    class MasterLink;
    struct Generator {
        std::string field;
        std::string name;
        std::int64_t step = 1;
    };
    using Row = RowStore::Row;

    [[noreturn]] void throwNoField(std::string_view name) const;
    void requireActive() const;
    void requireModifiable() const;
    void buildFields(const Statement& select);
    void indexFields();
    void resolveLookups();
    bool fetchRow();
    bool ensureRow(size_t index);
    void moveCurrent(long index);
    void leavePendingRow();
    void startNewRow(bool append);
    void dropInsertedRow();
    void setState(DatasetState state);
    void applyPost();
    void rereadCurrentRow();
    void requireRowAsEditBegan();
    Error rowChangedElsewhere(const Error& conflict);
    void afterRowsChanged();
    void notifyMoved();
    void notifyRowsChanged();
    void notifyFieldsDiffering(const Row& before);
    void notifyField(Field& field);
    Value fieldValue(size_t row, const Field& field, bool old) const;
    Value lookupValue(size_t row, const Field& field, bool old) const;
    long findKey(const std::vector<Field*>& fields, const std::string& key);
    // The first row whose `keyField` holds `key`, fetching on past the rows
    // held only while the database holds that row; -1 when none.
    long rowOfKey(const Field& keyField, const Value& key);
    void writeField(Field& field, const Value& value);
    void storeFetched(Field& field, const Value& value);
    std::vector<Field*> resolveFields(const std::string& names) const;
    bool rowMatches(size_t row, const std::vector<Field*>& fields, const std::vector<Value>& values,
                    LocateOptions options) const;
    std::int64_t nextGeneratorValue();
    void subscribeTransaction();
    void unsubscribeTransaction();

    std::string m_name;
    Transaction* m_transaction = nullptr;
    int m_transactionListener = 0;
    std::vector<std::unique_ptr<Field>> m_fields;
    FieldIndex m_fieldIndex;
    bool m_declaredFields = false;
    std::vector<std::vector<Field*>> m_lookupKeys;  // per field: its key fields
    UpdateSql* m_updateObject = nullptr;
    Generator m_generator;
    std::unique_ptr<Statement> m_generatorStatement;
    DataSource* m_master = nullptr;
    std::unique_ptr<MasterLink> m_masterLink;

    Handler m_beforeOpen, m_beforeInsert, m_beforePost, m_afterPost, m_deleteRule,
        m_beforeDelete, m_afterDelete, m_afterScroll, m_onLeavePending, m_onNewRecordHandler;
    ErrorHandler m_onPostError, m_onDeleteError;
    ObserverList<DatasetObserver> m_observers;

    DatasetState m_state = DatasetState::Inactive;
    Statement* m_select = nullptr;  // owned by the subclass
    RowStore m_rows;
    Row m_oldRow;                   // the current row as it was when editing began
    std::vector<size_t> m_slotColumn;  // slot -> column of the select
    long m_current = -1;
    bool m_allFetched = true;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    // The key of the row whose delete's after-handler runs: a refresh there
    // (the delete refused at its commit) stands on that row, back again.
    Value m_deletedKey;
    // Row by key text, per key field list, for lookups into this dataset;
    // dropped whenever rows or values change.
    std::unordered_map<std::string, std::unordered_map<std::string, size_t>> m_keyIndex;
};

}  // namespace db

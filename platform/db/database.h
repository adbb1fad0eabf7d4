#pragma once
// The low level of database access over Firebird: a connection, transactions
// and prepared statements with bound values. Everything the program stores or
// reads goes through here; the dataset layer is built on top.
//
// A database name that is a plain path opens the file in this process with
// Firebird's embedded engine; "host:path" goes to a Firebird server. Every
// connection speaks SQL dialect 1 with the UTF8 character set.
//
// Every failure throws db::Error carrying Firebird's own message and SQL code.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/value.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class FbException;
}  // namespace Firebird

namespace db {

struct ConnectionParams {
    std::string database;  // a file path, or "host:path" for a server
    std::string user = "SYSDBA";
    std::string password;  // not needed by the embedded engine
    std::string role;
};

// True when the name goes to a server ("host:path", "host/port:path"), false
// for a local file (embedded engine).
bool isServerName(const std::string& database);

class Transaction;

class Connection {
public:
    // Attaches to an existing database. Throws Error (Category::Connection).
    explicit Connection(const ConnectionParams& params);
    // Rolls back transactions still active and detaches. Use close() to end
    // a session normally: it commits.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Creates a new database (dialect 1, UTF8 default character set) and
    // returns a connection to it. Throws Error when it exists or cannot be made.
    static std::unique_ptr<Connection> create(const ConnectionParams& params);

    // Commits every active transaction of this connection, then detaches.
    void close();
    // Rolls back what is open and deletes the database (tests, a failed build).
    void dropDatabase();
    bool connected() const { return m_attachment != nullptr; }
    const ConnectionParams& params() const { return m_params; }

    // The next value of a generator (step 1, or `step`). The name must be a
    // plain identifier: it comes from the program's own lists.
    std::int64_t nextGeneratorValue(const std::string& generator, std::int64_t step = 1);

    // ---- a lost link ----------------------------------------------------
    // The link to the database broke under this connection (the server was
    // stopped or restarted, the network went down, the attachment was shut
    // down). The server has then rolled back every open transaction of it.
    // From the failure that found it on, every call fails at once with
    // Category::Connection and a text that says so ("Связь с базой данных
    // потеряна: ..."), never half-doing anything, until reconnect().
    bool lost() const { return m_lost.load(); }
    // The server's own words of the failure that found the link lost.
    std::string lostReason() const;
    // Runs once each time the link is found lost, on the thread whose call
    // found it, before that call's error is thrown. Must not throw.
    void setLostHandler(std::function<void()> handler);
    // Lets go of what a lost link held: every transaction of the connection
    // ends as rolled back (its listeners hear it, so datasets close and drop
    // what they held unposted), the attachment is released. The connection
    // stays lost until reconnect(). Never throws.
    void abandon();
    // Attaches again with the same parameters: abandon() first, then a new
    // attachment; statements prepared before prepare themselves again at
    // their next execute. The transactions are not started. Throws Error
    // (Category::Connection) when the database still cannot be reached: the
    // connection then stays lost, and reconnect() may be tried again.
    void reconnect();
    // Counts the attachments this connection made; a statement prepared
    // under an earlier one prepares itself again.
    unsigned generation() const { return m_generation; }
    // A transaction of it holds work not yet committed (Transaction::holdsWork).
    // Asked on the thread that starts and ends the transactions.
    bool holdsWork() const;

    Firebird::IAttachment* attachment() const;  // for the layer's own use
    // The error to throw for a failed call on this connection; one that
    // shows the link broken marks the connection lost (for the layer's own use).
    Error failed(Error error);

private:
    friend class Transaction;
    friend class Statement;
    Connection(const ConnectionParams& params, Firebird::IAttachment* attachment);
    void attach();
    void detach();
    void closeClientSide();
    Error lostError() const;

    ConnectionParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    std::vector<Transaction*> m_transactions;
    std::atomic<bool> m_lost{false};
    mutable std::mutex m_lostMutex;  // a report's fetching thread may find the loss
    std::string m_lostReason;
    std::function<void()> m_lostHandler;
    unsigned m_generation = 1;
};

// How a transaction sees other desks' work.
enum class Isolation {
    Concurrency,            // a snapshot, waits on locks: a short unit of work that must
                            // read one moment (a build, an import run, a user's change)
    ReadCommitted,          // each statement sees every commit, waits on locks: the shared
                            // work transaction, which lives as long as the desk runs
    ReadCommittedReadOnly,  // sees every commit, writes nothing: lookups and checks
    SnapshotReadOnly,       // one moment of the books, writes nothing: reports, whose
                            // statements must agree with each other to the kopeck
};

// A transaction that can be started and ended many times over its life, as
// the program's shared transaction is. Destroying it rolls back what is open.
class Transaction {
public:
    enum class Event { Committed, RolledBack };
    using Listener = std::function<void(Event)>;

    explicit Transaction(Connection& connection, Isolation isolation = Isolation::Concurrency);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();  // throws when already active
    bool active() const { return m_handle != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();
    // Undoes everything written since the last commit and goes on, as
    // commitRetaining() keeps it: the datasets stay open with the rows they
    // hold, and every step in the transaction ends with it.
    void rollbackRetaining();
    // Starts the transaction when it is not active.
    void ensureActive();
    // How many times the transaction has ended (committed or rolled back,
    // retaining or not): every savepoint set before an end is gone with it.
    unsigned long ends() const { return m_ends; }
    // A statement that writes (anything but a select and a savepoint's own)
    // was sent in it since it last started or ended: work its rollback, or
    // the loss of the link, would undo.
    bool holdsWork() const { return m_work.load(); }

    // Called after every commit and rollback (not the retaining ones): the
    // dataset layer closes its datasets here. Returns an id for unsubscribe.
    int subscribe(Listener listener);
    void unsubscribe(int id);

    Connection& connection() const { return m_connection; }
    Isolation isolation() const { return m_isolation; }
    Firebird::ITransaction* handle() const { return m_handle; }

private:
    friend class Connection;
    friend class Statement;
    void notify(Event event);
    void forgetConnection();
    // The transaction's link is gone: its handle is let go, and it counts
    // as rolled back (the server rolled it back).
    void dropLostHandle();

    Connection& m_connection;
    Isolation m_isolation;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
    unsigned long m_ends = 0;
    std::atomic<bool> m_work{false};  // a report's fetching thread may read it
};

// A result column, named as the program reads it: the alias, an unaliased
// aggregate as the server names it ("COUNT", "SUM"), a repeated name with a
// suffix 1, 2, ... ("SUM1"). Lookup by name ignores case.
struct Column {
    std::string name;
    std::string relation;  // the table it comes from, "" for an expression
    std::string field;     // the column of that table
    unsigned type = 0;     // the server's SQL type code
    int scale = 0;         // digits after the point (positive)
    unsigned length = 0;   // characters for text, bytes otherwise
    bool nullable = true;
};

// A prepared statement. Prepare once, then set parameters and execute many
// times. Parameters are ":name" or "?" in the text; values are always sent
// beside the text, never spliced into it.
class Statement {
public:
    // Prepares `sql` in `transaction` (started if not active). With
    // `scanNames` off, colons in the text are left alone (no named params).
    Statement(Transaction& transaction, const std::string& sql, bool scanNames = true);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::string& sql() const { return m_sql; }
    bool isSelect() const;

    // Parameters in the order they stand; a name repeated in the text is one
    // parameter set in every place it stands.
    size_t paramCount() const { return m_paramNames.size(); }
    const std::string& paramName(size_t index) const { return m_paramNames[index]; }
    // Sets the index-th "?" or ":name" place (0-based). Throws on a bad index.
    void setParam(size_t index, const Value& value);
    // Sets every place of :name (case-insensitive). Throws when there is none.
    void setParam(const std::string& name, const Value& value);
    bool hasParam(const std::string& name) const;
    void clearParams();

    // Runs the statement; a select opens its cursor (fetch() then reads).
    void execute();
    // Moves to the next row; false at the end (the cursor is then closed).
    bool fetch();
    void closeCursor();
    bool cursorOpen() const { return m_cursor != nullptr; }
    // Rows changed by the last insert, update or delete.
    std::int64_t rowsAffected() const;

    size_t columnCount() const { return m_columns.size(); }
    const Column& column(size_t index) const { return m_columns[index]; }
    // The index of a column by name (case-insensitive), -1 when absent.
    int columnIndex(const std::string& name) const;

    // The current row. Reading a column of a NULL value gives 0 / "" (as the
    // program expects), value() gives a NULL Value.
    bool isNull(size_t column) const;
    Value value(size_t column) const;
    std::int64_t getInt64(size_t column) const;
    double getDouble(size_t column) const;
    std::string getString(size_t column) const;  // the text form of any value
    DateTime getDateTime(size_t column) const;

    Transaction& transaction() const { return m_transaction; }

private:
    friend class RowFormat;
    void prepare();
    // Prepares the statement again when its connection attached anew since.
    void prepareForThisAttachment();
    // The error to throw for a failed call of the statement.
    Error failed(const Firebird::FbException& e);
    Error cursorLeftOpen(Error error);
    void describeOutput();
    void release();
    void buildInput();

    Transaction& m_transaction;
    std::string m_sql;
    std::string m_parsedText;  // as sent to the server: every place a "?"
    unsigned m_generation = 0;  // of the attachment it was prepared under
    std::vector<std::string> m_paramNames;  // unique names, "" for a bare "?"
    std::vector<size_t> m_placeToParam;     // each "?" -> index into m_params
    std::vector<Value> m_values;            // per unique parameter
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::IMessageMetadata* m_inMeta = nullptr;   // the server's
    Firebird::IMessageMetadata* m_sendMeta = nullptr;  // what we send
    std::string m_sendSignature;
    std::vector<unsigned char> m_inBuffer;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    std::vector<unsigned char> m_outBuffer;
    std::vector<Column> m_columns;
    std::vector<unsigned> m_offsets, m_nullOffsets, m_charsets, m_byteLengths;
    unsigned m_type = 0;
    bool m_hasRow = false;
};

// Rows kept after their fetch in a compact form, as a dataset holds every
// row it has read: numbers and dates as the server sent them, text as its
// bytes, a blob read at once. Made for some columns of a select (its slots,
// in the order given); value() gives what Statement::value() gave.
class RowFormat {
public:
    RowFormat(const Statement& select, std::vector<size_t> columns);

    size_t slotCount() const { return m_slots.size(); }

    // The most bytes a packed row can take, known from the select's layout
    // when every slot is of fixed size or a VARCHAR or CHAR; 0 when a row
    // must be measured first (a blob, a type the layer does not read, no
    // slots at all).
    size_t maxBytes() const { return m_maxBytes; }
    // Packs the select's current row at `out`, which has maxBytes() free, in
    // one pass; returns the bytes it took. Throws Error when a text is longer
    // than its column.
    size_t pack(const Statement& select, unsigned char* out) const;

    // What measure() found of the texts of a row, for write(). Kept from row
    // to row, so that packing a row allocates nothing (a blob aside).
    class Texts {
        friend class RowFormat;
        struct Piece {
            const char* data = nullptr;
            size_t bytes = 0;
            size_t blanks = 0;  // appended: a CHAR keeps its width in characters
        };
        std::vector<Piece> m_pieces;      // per text slot
        std::vector<std::string> m_blobs;  // per text slot, read at measure()
    };
    // Any row is packed in two steps, so that it goes straight to where it
    // is kept: measure() gives the bytes it takes, write() puts it at `out`
    // (that many bytes). Both throw Error (a blob that cannot be read, a
    // column type the layer does not read); `texts` points into the select's
    // row until its next fetch.
    size_t measure(const Statement& select, Texts& texts) const;
    void write(const Statement& select, const Texts& texts, unsigned char* out) const;
    Value value(const unsigned char* row, size_t slot) const;

private:
    using Piece = Texts::Piece;
    struct Slot {
        unsigned type = 0;  // the server's SQL type code
        unsigned size = 0;  // bytes of a fixed-size value, 0 for text
        size_t at = 0;      // of the value in the select's row
        size_t nullAt = 0;  // of its NULL flag there
        size_t offset = 0;  // of the value, or of a text's end
        long previousText = -1;  // the slot whose text ends where this one's begins
        unsigned byteLength = 0;  // of a text in the select's row
        bool utf8 = false;
        Column described;
    };
    // A value of fixed size: from the select's row to the packed one.
    struct Copy {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
    };
    void writeHead(const unsigned char* row, unsigned char* out) const;
    Piece textPiece(const Statement& select, const Slot& slot, std::string* blob) const;
    static Piece varyingPiece(const Statement& select, const Slot& slot);
    [[noreturn]] static void throwTooLong(const Statement& select, const Slot& slot);
    static size_t putText(unsigned char* out, size_t at, const Slot& slot, const Piece& piece);

    std::vector<Slot> m_slots;
    std::vector<size_t> m_textSlots;      // the slots of texts, in order
    std::vector<std::uint32_t> m_nullAt;  // per slot, of its NULL flag in the select's row
    std::vector<Copy> m_copies[4];        // the values of 1, 2, 4 and 8 bytes
    size_t m_flagBytes = 0;  // a NULL bit per slot
    size_t m_headBytes = 0;  // the NULL flags, the values of fixed size and the texts' ends
    size_t m_maxBytes = 0;
};

}  // namespace db

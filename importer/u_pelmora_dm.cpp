#include "importer/u_pelmora_dm.h"

#include "platform/ui/services.h"

TDataModule2::TDataModule2(Options options) : m_options(std::move(options)) {
    IBQuery1.setName("IBQuery1");
    // The rows still to be transferred: the table keeps every row ever
    // loaded, and the ones a run left behind are those the user must see.
    IBQuery1.sql().add("select * from AMADEUS");
    IBQuery1.sql().add("where IMPORT_FLAG is null");
    IBQuery1.sql().add("order by IDAMADEUS");
    qryPay.setName("qryPay");
    qryPay.sql().add("select * from PAYTYPE");
    qryPay.sql().add("where ENGNAME = :FormatPayment");
    qryPay.setDataSource(&DataSource1);
}

TDataModule2::~TDataModule2() {
    qryPay.close();
    IBQuery1.close();
    qryPay.setTransaction(nullptr);
    IBQuery1.setTransaction(nullptr);
    m_readTransaction.reset();
    if (!m_connection) return;
    try {
        m_connection->close();
    } catch (const std::exception&) {
        // Nothing of ours is pending (the read transaction only reads); the
        // connection's destructor detaches all the same.
    }
}

void TDataModule2::DataModuleCreate() {
    ui::BusyCursor busy;
    if (!m_connection) connect();
    openQueries();
}

void TDataModule2::connect() {
    const pelmora::DatabaseSettings settings = pelmora::readDatabaseSettings(m_options.settingsFile);
    m_connection = pelmora::connect(settings, m_options.loginPrompt);
    m_readTransaction =
        std::make_unique<db::Transaction>(*m_connection, db::Isolation::ReadCommittedReadOnly);
    IBQuery1.setTransaction(m_readTransaction.get());
    qryPay.setTransaction(m_readTransaction.get());
}

db::Connection& TDataModule2::connection() {
    if (!m_connection) {
        connect();
    } else if (m_connection->lost()) {
        // A link lost under an earlier step (the server restarted) is made
        // anew for the next: each step runs whole in a transaction of its
        // own, so the one the loss cut off stored nothing.
        pelmora::reachable(m_connection->params().database, [this] { m_connection->reconnect(); });
    }
    return *m_connection;
}

void TDataModule2::openQueries() {
    if (!m_connection) connect();
    m_readTransaction->ensureActive();
    IBQuery1.open();
    qryPay.open();
}

void TDataModule2::refreshQueries() {
    if (!m_connection) return;
    qryPay.close();
    IBQuery1.close();
    openQueries();
}

int TDataModule2::Load(const xls::Workbook& workbook, const pelmora::Progress& progress) {
    const int stored = pelmora::load(connection(), workbook, progress);
    refreshQueries();
    return stored;
}

int TDataModule2::Check(const pelmora::Progress& progress) {
    const int resolved = pelmora::check(connection(), progress);
    refreshQueries();
    return resolved;
}

pelmora::TransferResult TDataModule2::Transmite(const pelmora::Progress& progress) {
    pelmora::TransferResult result = pelmora::transmite(connection(), progress);
    refreshQueries();
    return result;
}

#pragma once
// Pelmora's data module: the connection to Morvel's database named by
// Morvel's settings file, and the two datasets the window shows (the rows of
// AMADEUS not yet imported, and the pay types whose English name matches the
// current row's form of payment). The steps themselves (import_steps.h) each run in a
// transaction of their own on this connection; the datasets read in a
// read-only transaction that sees what the steps commit.

#include <filesystem>
#include <memory>

#include "importer/database_settings.h"
#include "importer/import_steps.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"

class TDataModule2 {
public:
    struct Options {
        // Morvel's settings file (Morvel.ini beside the program).
        std::filesystem::path settingsFile;
        // Asked when [Database] LoginPrompt is "1".
        pelmora::LoginPrompt loginPrompt;
    };

    explicit TDataModule2(Options options);
    // Closes the datasets and the connection (nothing is left uncommitted:
    // every step ends its own transaction).
    ~TDataModule2();
    TDataModule2(const TDataModule2&) = delete;
    TDataModule2& operator=(const TDataModule2&) = delete;

    // Reads the settings, connects and opens the datasets. Throws what
    // pelmora::readDatabaseSettings and pelmora::connect throw, and db::Error.
    void DataModuleCreate();

    bool connected() const { return m_connection != nullptr; }
    // The connection, made now when there is none yet (settings read again).
    // Throws as DataModuleCreate.
    db::Connection& connection();
    // Opens the datasets that are closed, connecting first. Throws as DataModuleCreate.
    void openQueries();
    // Reads the datasets again after a step; nothing when not connected.
    // Throws db::Error.
    void refreshQueries();

    // The steps over this connection; each refreshes the datasets after a
    // success. Each throws what its step throws.
    int Load(const xls::Workbook& workbook, const pelmora::Progress& progress);
    int Check(const pelmora::Progress& progress);
    pelmora::TransferResult Transmite(const pelmora::Progress& progress);

private:
    void connect();

    Options m_options;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Transaction> m_readTransaction;

public:
    // Declared after the connection and its transaction, so they go first.
    db::Query IBQuery1;      // the rows of AMADEUS not yet imported, in key order
    db::DataSource DataSource1{&IBQuery1};
    db::Query qryPay;        // PAYTYPE rows whose ENGNAME is the current row's FORMATPAYMENT
    db::DataSource dsTable{&qryPay};
};

#pragma once
// The world a report benchmark runs in: a folder of this run as the current
// directory (database, templates, saved reports), removed at the end; the
// report templates copied in; reports saved without opening; a database
// built from the schema and filled once by the benchmark's own rows, with
// the index statistics a maintained database has (the indexes were made on
// empty tables, and the optimizer chooses by them).
//
//     bench::ReportWorld& world() {
//         static bench::ReportWorld w("mv_cashier_bench", fillYear);
//         return w;
//     }

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/db/database.h"
#include "platform/ui/recording_services.h"

namespace bench {

class ReportWorld {
public:
    // `fill` adds the rows in one transaction, committed after it.
    ReportWorld(const std::string& name, const std::function<void(db::Transaction&)>& fill);
    ~ReportWorld();
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;

    db::Connection& connection() { return *m_connection; }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    void refreshIndexStatistics();

    std::filesystem::path m_folder;
    std::filesystem::path m_previous = std::filesystem::current_path();
    std::unique_ptr<ui::RecordingServices> m_services;
    std::unique_ptr<db::Connection> m_connection;
};

// Day `day` of 2024 (0: 1 January) at `minutes` past midnight (wrapped at 24 h).
db::DateTime dayOf(int day, int minutes);

// The directories the benchmarks' sales refer to, added inside `fill`.

// Cities 1-3: MOW, LED, AER (name and code alike).
void addCities(db::Transaction& work);

// `count` cashiers from id `firstId`, named "Кассир <id>"; with
// `subAgentEvery` n > 0, every n-th of them (the n-th, the 2n-th...) a
// sub-agent.
void addCashiers(db::Transaction& work, int firstId, int count, int subAgentEvery = 0);

// Firms 1..count named "Фирма <n>", each with passenger n of that firm
// ("Пассажир <n>", document "45 01" "123456") and, with a contract type,
// contract n of that type.
void addFirms(db::Transaction& work, int count, std::optional<int> contractType = {});

// A year of `coupons` coupons of blank type `blank` (two per sale, sale
// ids from firstId + 1): the first `januaryCoupons` in January, the rest
// spread over February to December; every tenth sale a refund with a
// penalty on its blank (penalty ids from firstId + coupons + 1), every tenth
// a void, every tenth an exchange; every third sale МВЛ, the others ВВЛ;
// cash, pay code 1; three route points per sale over cities 1-3 (see
// addCities). Blank numbers are blank * 100,000,000 + the sale id.
void addCouponYear(db::Transaction& work, int blank, int firstId, int coupons = 100'000,
                   int januaryCoupons = 10'000);

}  // namespace bench

// The import of one day of a busy office: 50,000 sales with 100,000 coupons,
// every field filled as the sale window fills it, read from the exchange
// files and applied to an empty database in one transaction, committed and
// archived. Each run starts from a fresh copy of the database and the files.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "exchange/file_names.h"
#include "exchange/importer_db.h"
#include "exchange/layouts.h"
#include "exchange/records.h"
#include "schema/builder.h"

namespace {

namespace fs = std::filesystem;

// Each sale brings one sale record and kCouponsPerSale coupon records, so a run handles 50,000 +
// 100,000 = 150,000 records.
constexpr long kSales = 50000;
constexpr long kCouponsPerSale = 2;

// A sale or a coupon as the sale window leaves it, its values by column.
class GeneratedRow : public exchange::SourceRow {
public:
    // The layout is held by reference and has to outlive the row.
    GeneratedRow(const exchange::TableLayout& layout, long id, long saleId)
        : m_layout(layout), m_id(id), m_saleId(saleId) {}

    // The key, the sale link and the other special columns are settled by name first. The rest
    // follow their field kind, with values worked out from the id, so each process writes the same
    // data.
    db::Value value(std::string_view column) const override {
        static const std::map<std::string_view, db::Value> kTexts = {
            {"FIRM", "ООО Ромашка"}, {"NOTES", "Заметка к продаже"}, {"FLIGHT", "SU12"},
            {"BRONCLASS", "Y"},      {"TARIF_CODE", "YOW"},          {"BSOSERIA", "АБ"},
            {"BRONNUMBER", "ABC123"},
        };
        if (column == m_layout.key().column) return db::Value(m_id);
        if (column == "SELLID" || column == "IDSELL") return db::Value(m_saleId);
        if (column == "CLOSED") return db::Value(0);
        if (column == "DATE_REP" || column == "REP_ID") return {};
        // Numbers differ from row to row: id 1 gives 5550000001.
        if (column == "BSONUMBER") return db::Value(std::to_string(5550000000L + m_id));
        const exchange::FieldSpec& field = m_layout.fields[m_layout.indexOf(column)];
        switch (field.kind) {
            case exchange::FieldKind::Integer: return db::Value(1 + m_id % 7);
            // Steps of a quarter, which a double holds exactly: id 1 gives 1000.25, id 399 gives
            // 1099.75, and id 400 starts again at 1000.
            case exchange::FieldKind::Double: return db::Value(1000.0 + static_cast<double>(m_id % 400) * 0.25);
            case exchange::FieldKind::Numeric: return db::Value::numeric(125, field.scale);
            case exchange::FieldKind::DateTime:
                // Id 61 gives 13:01:07, from 61 % 24 = 13 and 61 % 60 = 1.
                return db::Value(db::DateTime{2026, 3, 5, static_cast<int>(m_id % 24), static_cast<int>(m_id % 60), 7});
            case exchange::FieldKind::Text: {
                const auto it = kTexts.find(column);
                // A text column without an entry in kTexts stays null.
                return it == kTexts.end() ? db::Value() : it->second;
            }
        }
        return {};
    }

private:
    const exchange::TableLayout& m_layout;
    long m_id;
    long m_saleId;
};

// perSale consecutive ids share a sale and must not be zero. With 2, ids 1 and 2 belong to sale 1,
// ids 3 and 4 to sale 2, and id 100,000 to sale 50,000. Binary mode keeps the encoded bytes from
// any newline translation.
void writeFile(const fs::path& file, const exchange::TableLayout& layout, long rows, long perSale) {
    std::ofstream out(file, std::ios::binary);
    for (long id = 1; id <= rows; ++id)
        out << exchange::encodeRecord(layout, GeneratedRow(layout, id, (id - 1) / perSale + 1));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

class SilentProgress : public exchange::ImportReporter {
public:
    void showStatus(const std::string&) override {}
    void fileStarted(std::size_t, std::size_t) override {}
    void progress(std::size_t, std::size_t) override {}
};

// A database made by the builder and the day's files, once per process.
struct Fixture {
    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration. The process id keeps parallel runs apart.
    fs::path folder = fs::temp_directory_path() / ("morvel-exchange-bench-" + std::to_string(getpid()));
    fs::path templateFile = folder / "template.fdb";
    fs::path dayFiles = folder / "day";

    Fixture() {
        fs::remove_all(folder);
        fs::create_directories(dayFiles);
        mvschema::BuildOptions options;
        options.adminPassword = "Bench-Pass1";
        mvschema::buildDatabase({templateFile.string()}, options);
        // One row per sale makes the sale id equal to the row id, so the coupons' links, 1 to
        // kSales, all meet a sale.
        writeFile(dayFiles / "export_Sell5.txt", *exchange::findLayout("Sell"), kSales, 1);
        writeFile(dayFiles / "export_cupon5.txt", *exchange::findLayout("cupon"), kSales * kCouponsPerSale,
                  kCouponsPerSale);
    }
    ~Fixture() { fs::remove_all(folder); }
};

// Built at the first call, so its cost falls outside the timed loop, and destroyed at normal exit,
// which removes the folder.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Only runImport is timed; copying, connecting and closing happen while the timer is paused.
void BM_ImportDayOf100000Coupons(benchmark::State& state) {
    Fixture& f = fixture();
    const fs::path database = f.folder / "office.fdb";
    const fs::path exportFolder = f.folder / exchange::kExportFolder;
    for (auto _ : state) {
        state.PauseTiming();
        // The folder goes first, since fs::copy with its default options reports an error on a
        // file that already exists.
        fs::remove_all(exportFolder);
        fs::copy(f.dayFiles, exportFolder);
        fs::copy_file(f.templateFile, database, fs::copy_options::overwrite_existing);
        auto connection = std::make_unique<db::Connection>(db::ConnectionParams{database.string()});
        auto transaction = std::make_unique<db::Transaction>(*connection);
        SilentProgress progress;
        state.ResumeTiming();

        const exchange::ImportResult result = exchange::runImport(
            exchange::operationalImportPlan(), *transaction, exportFolder, "5", exchange::ImportOptions{}, progress);

        state.PauseTiming();
        // A run that applied fewer sales or archived other than both files would give a
        // meaningless time, so it ends the case with an error.
        if (result.outcome != exchange::ImportResult::Outcome::Applied || result.added != kSales ||
            result.archived.size() != 2)
            state.SkipWithError(("import failed: " + result.message).c_str());
        // The transaction refers to the connection, so it goes first. The connection is closed
        // before the next round copies the template over its database.
        transaction.reset();
        connection->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSales * (1 + kCouponsPerSale));
}
BENCHMARK(BM_ImportDayOf100000Coupons)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

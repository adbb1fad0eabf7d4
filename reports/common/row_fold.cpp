/*
 * Runs a layout's steps in order against one vector of sums that lives for the whole run: fold
 * blocks add query rows into it, sum steps write it to cells and zero parts of it, so a cell shows
 * whatever the steps before it left there. Lookups whose condition holds are read before the first
 * step and stay in memory for the joined fields of later blocks. Fold terms and sum cells reach an
 * accumulator through one range-checked accessor, so a wrong number in a layout throws.
 */
#include "reports/common/row_fold.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/db/query.h"

namespace reports {

namespace {

double& sumAt(Accumulators& sums, int index) {
    if (index < 0 || index >= static_cast<int>(sums.size()))
        throw std::out_of_range("Нет накопителя " + std::to_string(index));
    return sums[static_cast<size_t>(index)];
}

void runFold(const FoldBlock& block, ReportRun& run, Accumulators& sums, const LookupTable& lookups) {
    if (!block.when.holds(run.params())) return;
    db::Query query(&run.transaction());
    addLines(query.sql(), block.lines, run.params());
    query.open();
    CurrentRow current(query);
    JoinedRow joined(current, block.joined, lookups);
    // The cast gives both arms the base type, so the reference binds to the row object itself. It
    // is bound once: `current` reads through the query, and next() is enough to move it.
    const ResultRow& row = block.joined.empty() ? static_cast<const ResultRow&>(current) : joined;
    // Per term, the "once per" values already added.
    std::vector<std::unordered_set<std::string>> seen(block.terms.size());
    for (query.first(); !query.eof(); query.next()) {
        for (size_t t = 0; t < block.terms.size(); ++t) {
            const FoldTerm& term = block.terms[t];
            // Tested before the "once per" check, so a row that fails the condition does not use
            // up its value for a later row that passes.
            if (!holds(term.onlyIf, row)) continue;
            // insert() reports false for a value already met. A penalty of 100 repeated on two
            // coupons of one ticket adds 100, not 200; rows with NULL in this field share the text
            // "" and count as one value.
            if (!term.oncePer.empty() && !seen[t].insert(row.text(term.oncePer)).second) continue;
            sumAt(sums, term.accumulator) += row.sum(term.fields) * term.factor;
        }
    }
}

void writeSums(const WriteSums& step, Accumulators& sums, workbook::Workbook& book) {
    for (const SumCell& cell : step.cells)
        book.setCell(cell.row, cell.column, numberCell(sumAt(sums, cell.accumulator), cell.kind));
    // Zeroed only after the cells above are written, since they read the same sums.
    if (step.resetAll) std::fill(sums.begin(), sums.end(), 0.0);
    for (int index : step.reset) sumAt(sums, index) = 0.0;
}

}  // namespace

void fillFold(const FoldLayout& layout, ReportRun& run, workbook::Workbook& book) {
    LookupTable lookups;
    for (const KeyLookup& lookup : layout.lookups) {
        if (!lookup.when.holds(run.params())) continue;
        // No step has run yet, so there are no report rows to take keys from.
        for (const SqlLine& line : lookup.lines)
            if (line.isKeyList()) throw std::logic_error("Справочный запрос " + lookup.name + " со списком ключей");
        // The entry points into `layout`, which therefore has to outlive the table.
        lookups[lookup.name] = {&lookup, readKeyLookup(lookup, {}, run)};
    }
    Accumulators sums(static_cast<size_t>(layout.accumulators), 0.0);
    for (const FoldStep& step : layout.steps) {
        // The last branch takes whatever is left as WriteSums: a new alternative in FoldStep
        // without a branch of its own would throw std::bad_variant_access at run time.
        if (const auto* header = std::get_if<std::vector<HeaderCell>>(&step)) writeHeader(*header, run, book);
        else if (const auto* block = std::get_if<LetterBlock>(&step)) runBlocks({*block}, run, sums, book);
        else if (const auto* fold = std::get_if<FoldBlock>(&step)) runFold(*fold, run, sums, lookups);
        else writeSums(std::get<WriteSums>(step), sums, book);
    }
}

ReportJob foldJob(FoldLayout layout) {
    // Copied out before the capture below moves the layout into the job, which then owns it for as
    // long as it can be run.
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillFold(layout, run, book);
                     }};
}

}  // namespace reports

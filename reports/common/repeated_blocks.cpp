/*
 * Fills blocks of cells that repeat down the sheet for each list row and across it for each group.
 * runRepeated first opens the block queries, through openBlock per group or openSplit once for all
 * groups, and keeps their rows findable by the text of the list key. It then walks the list and
 * only looks rows up, so no query is run per list row. Whatever a lookup finds is handed on as a
 * ResultRow, so gates and cells read held, summed and absent rows alike.
 */
#include "reports/common/repeated_blocks.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/db/query.h"
#include "platform/ui/services.h"

namespace reports {

namespace {

// One block's query for one group: its rows by the text of the list key
// (without a list, its one row); or, for a split block, the query shared by
// every group and the group's rows summed by key.
struct BlockRows {
    // Points into the caller's RepeatedBlocks, which must outlive this entry.
    const LetterBlock* block = nullptr;
    std::shared_ptr<db::Query> query;
    std::map<std::string, size_t> rows;
    bool split = false;
    // Each vector is indexed by the query's field position, which is how SummedRow finds a field's
    // sum.
    std::map<std::string, std::vector<db::Value>> summed;
};

// A group's summed row of a split block.
class SummedRow final : public ResultRow {
public:
    // Keeps references only: the query and the summed vector must outlive the row.
    SummedRow(const db::Dataset& dataset, const std::vector<db::Value>& values)
        : m_dataset(dataset), m_values(values) {}
    db::Value value(const std::string& field) const override {
        return m_values.at(m_dataset.fieldByName(field).index());
    }

private:
    const db::Dataset& m_dataset;
    const std::vector<db::Value>& m_values;
};

// A split group without rows and without a list: an aggregate over nothing.
class EmptyAggregate final : public ResultRow {
public:
    explicit EmptyAggregate(const db::Dataset& dataset) : m_dataset(dataset) {}
    db::Value value(const std::string& field) const override {
        // Like an SQL aggregate without GROUP BY over no rows: the count is 0 and every other
        // field NULL. The name is resolved first, and the count is then recognised by being the
        // same field object.
        const db::Field& f = m_dataset.fieldByName(field);
        return &f == m_dataset.findField("Count") ? db::Value(0) : db::Value();
    }

private:
    const db::Dataset& m_dataset;
};

// The run's params with the group's index set.
Params groupParams(const RepeatedBlocks& repeated, const Params& params, int group) {
    // A copy, so one group's index never reaches the run's own params or another group.
    Params result = params;
    if (!repeated.groups.param.empty()) result.set(repeated.groups.param, group);
    return result;
}

BlockRows openBlock(const LetterBlock& block, const std::string& key, ReportRun& run, const Params& params) {
    BlockRows rows{&block, std::make_shared<db::Query>(&run.transaction()), {}};
    addLines(rows.query->sql(), block.lines, params);
    rows.query->open();
    // Without a key there is nothing to index: the query stays where open() left it, and
    // runRepeated reads it through CurrentRow.
    if (key.empty()) return rows;
    rows.query->last();
    HeldRow row(*rows.query);
    for (size_t i = 0; i < rows.query->rowCount(); ++i) {
        row.moveTo(i);
        // emplace keeps the first row of a key; later rows with the same key text are ignored, not
        // added up.
        rows.rows.emplace(row.text(key), i);
    }
    return rows;
}

db::Value added(const db::Value& sum, const db::Value& value) {
    // NULLs are skipped as in SQL's SUM, so the result is NULL only when both sides are. Two
    // integers stay an integer (2 and 3 give 5); any other pair is added as doubles (2 and 0.5
    // give 2.5).
    if (value.isNull()) return sum;
    if (sum.isNull()) return value;
    if (sum.kind() == db::Value::Kind::Integer && value.kind() == db::Value::Kind::Integer)
        return db::Value(sum.integer() + value.integer());
    return db::Value(sum.toDouble() + value.toDouble());
}

// A split block's query run once, its rows summed into every group's rows
// by key. Split blocks whose statements and values are the same share one
// run of it (`opened`), each summing by its own groups.
std::vector<BlockRows> openSplit(const LetterBlock& block, const GroupSplit& split, const std::string& key,
                                 int groups, ReportRun& run, std::vector<std::shared_ptr<db::Query>>& opened) {
    // Built in full before it is known to be needed, because text and bound values can only be
    // compared once the lines are added. On a match this query is dropped unopened for the one
    // already run.
    auto query = std::make_shared<db::Query>(&run.transaction());
    addLines(query->sql(), block.lines, run.params());
    for (const auto& same : opened)
        if (same->sql().text() == query->sql().text() && same->sql().boundValues() == query->sql().boundValues())
            query = same;
    // A shared query is already active, so it is neither run again nor listed in `opened` twice.
    if (!query->active()) {
        query->open();
        query->last();
        opened.push_back(query);
    }
    std::vector<BlockRows> result;
    for (int g = 0; g < groups; ++g) result.push_back(BlockRows{&block, query, {}, true, {}});
    const db::Field& splitField = query->fieldByName(split.field);
    const db::Field* keyField = key.empty() ? nullptr : &query->fieldByName(key);
    for (size_t i = 0; i < query->rowCount(); ++i) {
        const db::Value value = query->valueAt(i, splitField);
        const std::string rowKey = keyField ? query->valueAt(i, *keyField).toString() : std::string();
        // The groups are tested independently: a row may count in several of them or in none.
        for (int g = 0; g < groups; ++g) {
            if (!split.inGroup(value, g, run.params())) continue;
            auto [it, added_] = result[static_cast<size_t>(g)].summed.try_emplace(
                rowKey, std::vector<db::Value>(query->fieldCount()));
            std::vector<db::Value>& sums = it->second;
            for (size_t f = 0; f < query->fieldCount(); ++f) {
                const db::Field& field = query->field(f);
                // The split field is left unsummed, since rows with different values of it merge
                // here. The key is copied, and every other column goes through added(), so those
                // columns have to be numeric.
                if (&field == &splitField) continue;
                const db::Value v = query->valueAt(i, field);
                sums[f] = &field == keyField ? v : added(sums[f], v);
            }
        }
    }
    return result;
}

}  // namespace

int runRepeated(const RepeatedBlocks& repeated, ReportRun& run, workbook::Workbook& book, int firstRow) {
    const bool listed = !repeated.list.empty();

    const std::string key = listed ? repeated.key : std::string();
    // Splits pair with blocks by index; an entry with an empty field marks a block that is not
    // split.
    if (!repeated.splits.empty() && repeated.splits.size() != repeated.blocks.size())
        throw std::logic_error("Повторяемые блоки: разбиение не на каждый блок");

    // Every group's queries first, each run once for all list rows; a split
    // block's once for all groups.
    std::vector<Params> params;
    for (int g = 0; g < repeated.groups.count; ++g) params.push_back(groupParams(repeated, run.params(), g));
    std::vector<std::vector<BlockRows>> groups(static_cast<size_t>(repeated.groups.count));
    std::vector<std::shared_ptr<db::Query>> opened;
    for (size_t b = 0; b < repeated.blocks.size(); ++b) {
        const LetterBlock& block = repeated.blocks[b];
        const GroupSplit* split = repeated.splits.empty() || repeated.splits[b].field.empty() ? nullptr
                                                                                              : &repeated.splits[b];
        if (split) {
            // One query serves all groups, so the condition is checked against the run's params,
            // without a group index; an unsplit block is checked per group below.
            if (!block.when.holds(run.params())) continue;
            std::vector<BlockRows> shares = openSplit(block, *split, key, repeated.groups.count, run, opened);
            for (size_t g = 0; g < shares.size(); ++g) groups[g].push_back(std::move(shares[g]));
            continue;
        }
        for (int g = 0; g < repeated.groups.count; ++g)
            if (block.when.holds(params[static_cast<size_t>(g)]))
                groups[static_cast<size_t>(g)].push_back(openBlock(block, key, run, params[static_cast<size_t>(g)]));
    }

    db::Query list(&run.transaction());
    // Without a list the blocks are written once, at firstRow.
    size_t instances = 1;
    if (listed) {
        addLines(list.sql(), repeated.list, run.params());
        list.open();
        list.last();
        instances = list.rowCount();
    }

    HeldRow listRow(list);
    for (size_t i = 0; i < instances; ++i) {
        // With firstRow 10 and a stride of 3, the third list row (i = 2) starts at row 16.
        const int row = firstRow + repeated.stride * static_cast<int>(i);
        std::string instanceKey;
        Accumulators none;
        if (listed) {
            listRow.moveTo(i);
            for (const LetterCell& cell : repeated.cells)
                applyLetterCell(cell, &listRow, none, run.params(), book, row, 0);
            if (!repeated.status.prefix.empty())
                ui::showStatus(repeated.status.prefix + listRow.text(repeated.status.field));
            instanceKey = listRow.text(repeated.key);
        }
        for (int g = 0; g < repeated.groups.count; ++g) {
            // Starts from zero for each group on each list row, and is shared by that group's
            // blocks in their order.
            Accumulators accumulators(static_cast<size_t>(repeated.accumulators), 0.0);
            const int columnOffset = repeated.groups.stride * g;
            for (BlockRows& block : groups[static_cast<size_t>(g)]) {
                HeldRow held(*block.query);
                NoRow missing(*block.query);
                CurrentRow current(*block.query);
                EmptyAggregate nothing(*block.query);
                // Declared outside the branches because blockRow may point into it until the cells
                // are written.
                std::optional<SummedRow> summed;
                const ResultRow* blockRow = &current;
                bool passed = true;
                if (block.split) {
                    auto found = block.summed.find(instanceKey);
                    if (found != block.summed.end()) {
                        summed.emplace(*block.query, found->second);
                        blockRow = &*summed;
                    } else if (listed) {
                        blockRow = &missing;
                        // A key without a row fails a count gate outright; a block without one
                        // still goes on to gatePasses with the missing row.
                        passed = !block.block->countGate;
                    } else {
                        blockRow = &nothing;
                    }
                } else if (listed) {
                    auto found = block.rows.find(instanceKey);
                    if (found == block.rows.end()) {
                        blockRow = &missing;
                        passed = !block.block->countGate;
                    } else {
                        held.moveTo(found->second);
                        blockRow = &held;
                    }
                }
                if (passed) passed = gatePasses(*block.block, *blockRow);
                // Ungated cells are written even when the gate fails, from whichever row was
                // chosen above.
                for (const LetterCell& cell : block.block->cells)
                    if (passed || cell.ungated)
                        applyLetterCell(cell, blockRow, accumulators, params[static_cast<size_t>(g)], book, row,
                                        columnOffset);
            }
        }
    }
    // The first row after the repeated area: from row 10 with a stride of 3, four list rows give
    // 22, an empty list gives 10, and no list at all gives 13.
    return firstRow + repeated.stride * static_cast<int>(listed ? instances : 1);
}

}  // namespace reports

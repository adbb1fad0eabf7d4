#include "reports/common/repeated_blocks.h"

#include <map>
#include <memory>

#include "platform/db/query.h"
#include "platform/ui/services.h"

namespace reports {

namespace {

// One block's query for one group: its rows by the text of the list key
// (without a list, its one row).
struct BlockRows {
    const LetterBlock* block = nullptr;
    std::unique_ptr<db::Query> query;
    std::map<std::string, size_t> rows;
};

// The run's params with the group's index set.
Params groupParams(const RepeatedBlocks& repeated, const Params& params, int group) {
    Params result = params;
    if (!repeated.groups.param.empty()) result.set(repeated.groups.param, group);
    return result;
}

BlockRows openBlock(const LetterBlock& block, const std::string& key, ReportRun& run, const Params& params) {
    BlockRows rows{&block, std::make_unique<db::Query>(&run.transaction()), {}};
    addLines(rows.query->sql(), block.lines, params);
    rows.query->open();
    if (key.empty()) return rows;
    rows.query->last();
    HeldRow row(*rows.query);
    for (size_t i = 0; i < rows.query->rowCount(); ++i) {
        row.moveTo(i);
        rows.rows.emplace(row.text(key), i);
    }
    return rows;
}

}  // namespace

int runRepeated(const RepeatedBlocks& repeated, ReportRun& run, workbook::Workbook& book, int firstRow) {
    const bool listed = !repeated.list.empty();

    // Every group's queries first, each run once for all list rows.
    std::vector<Params> params;
    std::vector<std::vector<BlockRows>> groups;
    for (int g = 0; g < repeated.groups.count; ++g) {
        params.push_back(groupParams(repeated, run.params(), g));
        std::vector<BlockRows> blocks;
        for (const LetterBlock& block : repeated.blocks)
            if (block.when.holds(params.back()))
                blocks.push_back(openBlock(block, listed ? repeated.key : std::string(), run, params.back()));
        groups.push_back(std::move(blocks));
    }

    db::Query list(&run.transaction());
    size_t instances = 1;
    if (listed) {
        addLines(list.sql(), repeated.list, run.params());
        list.open();
        list.last();
        instances = list.rowCount();
    }

    HeldRow listRow(list);
    for (size_t i = 0; i < instances; ++i) {
        const int row = firstRow + repeated.stride * static_cast<int>(i);
        std::string key;
        Accumulators none;
        if (listed) {
            listRow.moveTo(i);
            for (const LetterCell& cell : repeated.cells)
                applyLetterCell(cell, &listRow, none, run.params(), book, row, 0);
            if (!repeated.status.prefix.empty())
                ui::showStatus(repeated.status.prefix + listRow.text(repeated.status.field));
            key = listRow.text(repeated.key);
        }
        for (int g = 0; g < repeated.groups.count; ++g) {
            Accumulators accumulators(static_cast<size_t>(repeated.accumulators), 0.0);
            const int columnOffset = repeated.groups.stride * g;
            for (BlockRows& block : groups[static_cast<size_t>(g)]) {
                HeldRow held(*block.query);
                NoRow missing(*block.query);
                CurrentRow current(*block.query);
                const ResultRow* blockRow = &current;
                bool passed = true;
                if (listed) {
                    auto found = block.rows.find(key);
                    if (found == block.rows.end()) {
                        blockRow = &missing;
                        passed = !block.block->countGate;
                    } else {
                        held.moveTo(found->second);
                        blockRow = &held;
                    }
                }
                if (passed) passed = gatePasses(*block.block, *blockRow);
                for (const LetterCell& cell : block.block->cells)
                    if (passed || cell.ungated)
                        applyLetterCell(cell, blockRow, accumulators, params[static_cast<size_t>(g)], book, row,
                                        columnOffset);
            }
        }
    }
    return firstRow + repeated.stride * static_cast<int>(listed ? instances : 1);
}

}  // namespace reports

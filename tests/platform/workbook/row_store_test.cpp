// The row structure against a plain model: any mix of inserts and writes
// must leave the same rows in the same places.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/workbook/sheet.h"

using workbook::detail::Row;
using workbook::detail::RowStore;

namespace {

// The model: row number -> a tag written into the row.
using Model = std::map<int, int>;

void insertIntoModel(Model& model, int at, int count) {
    Model shifted;
    for (auto [row, tag] : model) shifted[row >= at ? row + count : row] = tag;
    // New rows copy the format of the row at `at`: the tag stands for it.
    if (auto it = model.find(at); it != model.end())
        for (int i = 0; i < count; ++i) shifted[at + i] = it->second;
    model = std::move(shifted);
}

Model contents(const RowStore& store) {
    Model out;
    int previous = 0;
    store.forEach([&](int number, const Row& row) {
        EXPECT_GT(number, previous) << "rows out of order";
        previous = number;
        out[number] = static_cast<int>(row.attributes);
    });
    return out;
}

TEST(RowStore, MatchesAPlainModelUnderRandomInsertsAndWrites) {
    std::mt19937 random(20240501);
    for (int round = 0; round < 20; ++round) {
        RowStore store;
        Model model;
        for (int step = 0; step < 300; ++step) {
            int row = std::uniform_int_distribution<int>(1, 40)(random);
            if (random() % 3 == 0) {
                int count = std::uniform_int_distribution<int>(1, 3)(random);
                store.insert(row, count);
                insertIntoModel(model, row, count);
            } else {
                auto tag = static_cast<std::uint32_t>(random() % 1000 + 1);
                store.findOrCreate(row).attributes = tag;
                model[row] = static_cast<int>(tag);
            }
            if (step % 50 == 0) {
                ASSERT_EQ(contents(store), model) << "round " << round << " step " << step;
            }
        }
        ASSERT_EQ(contents(store), model);
        EXPECT_EQ(store.lastNumber(), model.empty() ? 0 : model.rbegin()->first);
    }
}

TEST(RowStore, InsertingAtTheSameRowKeepsEarlierRowsBelowInOrder) {
    RowStore store;
    store.findOrCreate(5).attributes = 7;  // the template's data row
    store.findOrCreate(6).attributes = 9;  // its total
    for (int n = 3; n >= 1; --n) {  // a register written from its last record up
        store.insert(5, 1);
        store.find(5)->cells.resize(static_cast<std::size_t>(n));  // "record n" written at row 5
    }
    std::vector<std::pair<int, std::size_t>> rows;
    store.forEach([&](int number, const Row& row) { rows.emplace_back(number, row.cells.size()); });
    std::vector<std::pair<int, std::size_t>> expected = {{5, 1}, {6, 2}, {7, 3}, {8, 0}, {9, 0}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(store.find(8)->attributes, 7u);
    EXPECT_EQ(store.find(9)->attributes, 9u);
}

}  // namespace

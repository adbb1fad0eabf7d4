#pragma once
// A small database for the dataset tests: built once per test binary, copied
// for each test.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "tests/support/temp_dir.h"

namespace dataset_test {

class DatasetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs one statement in its own committed transaction.
    void exec(const std::string& sql);
    // The first column of the first row read in `work`, as text ("" for
    // none or NULL): what the datasets of `work` have posted is visible.
    std::string scalar(const std::string& sql);

    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Transaction> work;

private:
    static testing_support::TempDir* s_templateDir;
};

}  // namespace dataset_test

#pragma once
// A report's world for one test: a current folder holding templates/ (the
// test templates), a fresh error log, recorded user services, the desktop
// opener off, and nothing left open afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log/error_log.h"
#include "platform/ui/recording_services.h"
#include "spreadsheet/mv_excel.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/support/temp_dir.h"

class ReportFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "templates");
        for (const auto& f : std::filesystem::directory_iterator(MV_TEST_TEMPLATES))
            std::filesystem::copy_file(f.path(), dir.path() / "templates" / f.path().filename());
        mvlog::errorLog().open((dir.path() / "Error.log").string());
        mvExcel::setOpenReportsOnDesktop(false);
    }
    void TearDown() override {
        if (mvExcel::isOpen()) mvExcel::Disconnect();
        mvExcel::setOpenReportsOnDesktop(true);
        // Every report a test produced must load in openpyxl as well.
        for (const auto& file : savedReports()) {
            try {
                workbook_test::readWithOpenpyxl(file);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }

    // The error log without its start stamp.
    std::string logLines() const {
        std::ifstream in(dir.path() / "Error.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string all = text.str();
        return all.size() >= 25 ? all.substr(25) : all;
    }
    std::vector<std::filesystem::path> savedReports() const {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(dir.path() / "Reports"))
            for (const auto& f : std::filesystem::directory_iterator(dir.path() / "Reports")) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string templateFile(const std::string& name) const { return (dir.path() / "templates" / name).string(); }

    testing_support::TempDir dir;
    testing_support::ScopedCurrentDir cwd{dir.path()};
    ui::RecordingServices services;
};

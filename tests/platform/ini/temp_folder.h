#pragma once
// A fresh folder per test, with helpers to put a file's exact bytes in it and
// read them back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

class TempFolderTest : public ::testing::Test {
protected:
    std::filesystem::path put(const std::string& name, const std::string& bytes) const {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string bytesOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testing_support::TempDir m_temp;
    const std::filesystem::path m_dir = m_temp.path();
};

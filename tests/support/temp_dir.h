#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

    // Keeps `thing` as long as the folder: it goes just before the folder
    // does, the last kept first (so a check of what the folder holds runs
    // while it is there).
    template <class T>
    T& keep(std::unique_ptr<T> thing) {
        T& kept = *thing;
        m_kept.push_back(std::shared_ptr<void>(std::move(thing)));
        return kept;
    }

private:
    std::filesystem::path m_path;
    std::vector<std::shared_ptr<void>> m_kept;
};

// Runs the body with the process's current folder set to `dir`, restoring it after.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::filesystem::path& dir);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::filesystem::path m_old;
};

}  // namespace testing_support

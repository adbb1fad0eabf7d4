#include "platform/db/embedded_engine.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/db/error.h"

#ifndef MV_FIREBIRD_HOME
#define MV_FIREBIRD_HOME "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace db {
namespace fs = std::filesystem;
namespace {

std::string g_root;

[[noreturn]] void refuse(const std::string& text) {
    throw Error(Error::Category::Connection, text);
}

fs::path defaultRoot() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path base = runtime && *runtime && fs::is_directory(runtime) ? fs::path(runtime)
                                                                      : fs::temp_directory_path();
    return base / ("morvel-firebird-" + std::to_string(::geteuid()));
}

// The folder's own status (a link is not followed), made private when missing.
struct stat folderStatus(const fs::path& folder, const std::string& what) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        refuse(what + " " + folder.string() + " не создается: " + std::strerror(errno));
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        refuse(what + " " + folder.string() + " недоступна: " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        refuse(what + " " + folder.string() + " не является папкой (это ссылка или файл)");
    return st;
}

// Replaces whatever stands at root/name with a link to `target`; the link is
// made aside and renamed over, so a program starting at the same moment never
// finds the entry missing.
void placeLink(const fs::path& root, const std::string& name, const fs::path& target) {
    const fs::path link = root / name;
    struct stat st {};
    const bool present = ::lstat(link.c_str(), &st) == 0;
    std::error_code ec;
    if (present && S_ISLNK(st.st_mode) && fs::read_symlink(link, ec) == target && !ec) return;
    if (present && S_ISDIR(st.st_mode) &&
        fs::remove_all(link, ec) == static_cast<std::uintmax_t>(-1))
        refuse("не удается заменить " + link.string() + ": " + ec.message());
    if (!fs::exists(target, ec)) {
        if (present && ::unlink(link.c_str()) != 0 && errno != ENOENT)
            refuse("не удается удалить " + link.string() + ": " + std::strerror(errno));
        return;
    }
    const fs::path aside = root / (name + "." + std::to_string(::getpid()));
    ::unlink(aside.c_str());
    fs::create_symlink(target, aside, ec);
    if (!ec) fs::rename(aside, link, ec);
    if (ec) refuse("не удается создать ссылку " + link.string() + ": " + ec.message());
}

void writeConfig(const fs::path& root) {
    const fs::path conf = root / "firebird.conf";
    const fs::path aside = root / ("firebird.conf." + std::to_string(::getpid()));
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << "# Written by the program: lets several processes share one embedded database.\n"
               "ServerMode = SuperClassic\n";
        if (!out) refuse("не удается записать " + aside.string());
    }
    std::error_code ec;
    fs::rename(aside, conf, ec);
    if (ec) refuse("не удается записать " + conf.string() + ": " + ec.message());
}

void prepare() {
    const char* own = std::getenv("MORVEL_FIREBIRD_ROOT");
    const std::string root = own && *own ? std::string(own) : defaultRoot().string();
    prepareRootFolder(root);
    g_root = root;
    ::setenv("FIREBIRD", root.c_str(), 1);
    ::setenv("FIREBIRD_LOCK", kSharedLockFolder, 1);
}

}  // namespace

void prepareRootFolder(const std::string& folder) {
    const std::string what = "Папка ядра Firebird";
    const struct stat st = folderStatus(folder, what);
    const std::string advice =
        ": программа ей не доверяет. Удалите ее или укажите другую в MORVEL_FIREBIRD_ROOT.";
    if (st.st_uid != ::geteuid())
        refuse(what + " " + folder + " принадлежит другому пользователю" + advice);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        refuse(what + " " + folder + " открыта на запись другим пользователям" + advice);
    const fs::path root(folder), home(MV_FIREBIRD_HOME);
    for (const char* name : {"lib", "plugins", "intl", "UDF", "firebird.msg", "plugins.conf",
                             "databases.conf", "fbtrace.conf"})
        placeLink(root, name, home / name);
    writeConfig(root);
}

void prepareLockFolder(const std::string& folder) {
    const std::string what = "Общая папка блокировок баз данных";
    const struct stat st = folderStatus(folder, what);
    const std::string advice =
        ": программа не открывает базу, чтобы не испортить ее, работая с ней несогласованно с "
        "другими программами. Папку для нескольких пользователей создает администратор: владелец "
        "root, группа пользователей базы, права 3770.";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        refuse(what + " " + folder + " принадлежит другому пользователю" + advice);
    if (st.st_mode & S_IWOTH) refuse(what + " " + folder + " открыта на запись всем" + advice);
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        refuse(what + " " + folder + " недоступна этому пользователю на запись" + advice);
}

void clearInterruptedCall() { errno = 0; }

void prepareClientLibrary() {
    static std::once_flag once;
    std::call_once(once, prepare);
}

std::string clientRootFolder() { return g_root; }

void prepareEmbeddedAccess() {
    prepareClientLibrary();
    static std::mutex mutex;
    static bool checked = false;
    std::lock_guard lock(mutex);
    if (checked) return;
    prepareLockFolder(kSharedLockFolder);
    checked = true;
}

}  // namespace db

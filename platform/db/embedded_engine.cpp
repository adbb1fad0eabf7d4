#include "platform/db/embedded_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// A user's name; "#uid", as sudo takes it, for a user with no name.
std::string userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buf(4096);
    if (::getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) == 0 && found)
        return found->pw_name;
    return "#" + std::to_string(uid);
}

std::string groupName(gid_t gid) {
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buf(4096);
    if (::getgrgid_r(gid, &entry, buf.data(), buf.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

// Names as chown takes them: a name, or the number for an id with none.
std::string chownName(uid_t uid) {
    const std::string name = userName(uid);
    return name.front() == '#' ? name.substr(1) : name;
}

bool isPrivateToRoot(const struct stat& st) { return st.st_uid == 0 && (st.st_mode & 077) == 0; }

// Whether `uid` is the user the engine, run as root, hands its lock files to.
bool isEngineUser(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buf(4096);
    return ::getpwnam_r("firebird", &entry, buf.data(), buf.size(), &found) == 0 && found &&
           found->pw_uid == uid;
}

// Whose the database is: its file's owner, or, for a file still to be made,
// the owner of the folder it is made in.
uid_t databaseOwner(const std::string& database) {
    struct stat st {};
    if (::stat(database.c_str(), &st) == 0) return st.st_uid;
    const fs::path folder = fs::path(database).parent_path();
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0) return st.st_uid;
    return 0;  // nowhere to be made: the engine says so itself
}

// What root is told instead: to run the same command as `uid` (a "#uid"
// quoted, or the shell would take it for a comment).
std::string runAs(uid_t uid) {
    const std::string name = userName(uid);
    const std::string typed = name.front() == '#' ? "'" + name + "'" : name;
    return "пользователю " + name + ": запустите программу от его имени, sudo -u " + typed +
           " и та же команда (задание cron - в crontab -u " + typed + ").";
}

// A lock folder of the engine's own user is no one's to run as: Firebird's
// own tools, run as root on a file in it, made it so. The repair removes it
// and hands back the database when the same run made it root's
// (`handBack`, "" when not).
std::string leftByEngine(const std::string& folder, const std::string& handBack) {
    return "Папка блокировок принадлежит пользователю firebird: ее оставил инструмент Firebird "
           "(isql-fb, gbak), запущенный от root. Когда ни одна программа не работает с базой, "
           "администратор удаляет папку" +
           std::string(handBack.empty() ? "" : " и отдает пользователю файл базы") + " (sudo rm -r " +
           folder + (handBack.empty() ? "" : " && " + handBack) + "), и программа создаст ее заново.";
}

// Running as root, the engine hands every lock file it opens, even one that
// was there before, to the firebird user and group: after one run as root no
// user of the database could open the files it touched. Root therefore works
// only where it is alone: on its own database, with a lock folder of its own
// (or one still to be made, which becomes its own). Anywhere else it is sent
// to the database's user before the engine starts, so nothing is touched.
void refuseRootBesideOthers(const std::string& folder, const std::string& database) {
    std::string whose;
    struct stat st {};
    if (const uid_t owner = databaseOwner(database); owner != 0)
        whose = "База принадлежит " + runAs(owner);
    else if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || isPrivateToRoot(st) ||
             (st.st_mode & S_IWOTH))
        return;  // missing, root's own, or refused below as for anyone
    else if (isEngineUser(st.st_uid))
        whose = leftByEngine(folder, "") +
                " Базу пользователя открывайте от его имени: sudo -u ИМЯ и та же команда.";
    else if (st.st_uid != 0)
        whose = "Папка блокировок принадлежит " + runAs(st.st_uid);
    else
        whose = "Папка блокировок открыта группе " + groupName(st.st_gid) +
                ": запустите программу от имени пользователя этой группы, sudo -u ИМЯ и та же "
                "команда (задание cron - в его crontab).";
    refuse("Программа запущена от root и не открывает встроенную базу " + database +
           ": ядро Firebird, работая от root, отдает файлы блокировок в " + folder +
           " пользователю firebird, и пользователи базы больше не смогли бы ее открыть. " + whose);
}

// A lock file this user may not open for writing stops the engine with a bare
// I/O error on its first attach; the file is named instead, with the repair.
// The repair keeps each file (a lock file removed under a running program
// would leave it coordinating through a file the next program never sees), so
// it may be made while the programs work.
void refuseUnusableLockFile(const std::string& folder, gid_t group) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) refuse("Общая папка блокировок " + folder + " не читается: " + std::strerror(errno));
    while (const dirent* entry = ::readdir(dir.get())) {
        // A file another program removes meanwhile is no obstacle.
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) ||
            ::faccessat(::dirfd(dir.get()), entry->d_name, R_OK | W_OK, AT_EACCESS) == 0 ||
            errno != EACCES)
            continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        const std::string file = folder + "/" + entry->d_name;
        refuse("Файл блокировки " + file + " недоступен этому пользователю (владелец " +
               userName(st.st_uid) + ":" + groupName(st.st_gid) + ", права " + mode +
               "), и ядро Firebird не откроет базу. Такие файлы оставляет программа Firebird, "
               "запущенная от root. Администратор возвращает файлы папки ее группе, не закрывая "
               "программ: sudo chgrp " + groupName(group) + " " + folder +
               "/* && sudo chmod 0660 " + folder + "/*");
    }
}

// A folder private to root: a program run as root made it, and may have made
// the database too (its first start makes the file). Every step of the
// repair is named, so the user's next start opens the database.
[[noreturn]] void refuseLeftByRoot(const std::string& folder, const std::string& database) {
    const std::string handBack = handBackCommand({database}, std::nullopt);
    refuse("Общая папка блокировок баз данных " + folder +
           " закрыта для всех, кроме root: ее создала программа, запущенная от root. Когда ни одна "
           "программа не работает с базой от root, администратор удаляет папку" +
           (handBack.empty() ? "" : " и отдает пользователю файл базы, созданный от root") +
           " (sudo rm -r " + folder + (handBack.empty() ? "" : " && " + handBack) +
           "), и программа создаст папку заново.");
}

// A database file this user may not open for writing stops the engine with a
// bare "I/O error during open"; the file is named instead, with the command
// that hands it to the database's users: the group of a shared lock folder
// the administrator made, else this user.
void refuseUnopenableDatabase(const std::string& database, const struct stat& lockFolder) {
    const bool shared = lockFolder.st_uid == 0 && !isPrivateToRoot(lockFolder);
    const std::string handBack = handBackCommand(
        {database}, shared ? std::optional<gid_t>(lockFolder.st_gid) : std::nullopt);
    if (handBack.empty()) return;
    struct stat st {};
    ::stat(database.c_str(), &st);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    refuse("Файл базы данных " + database + " недоступен этому пользователю на запись (владелец " +
           userName(st.st_uid) + ":" + groupName(st.st_gid) + ", права " + mode +
           "). Администратор отдает его пользователям базы: " + handBack);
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

void prepareLockFolder(const std::string& folder, const std::string& database) {
    if (::geteuid() == 0) refuseRootBesideOthers(folder, database);
    const std::string what = "Общая папка блокировок баз данных";
    const struct stat st = folderStatus(folder, what);
    const std::string advice =
        ": программа не открывает базу, чтобы не испортить ее, работая с ней несогласованно с "
        "другими программами. Папку для нескольких пользователей создает администратор: владелец "
        "root, группа пользователей базы, права 3770.";
    if (st.st_uid != ::geteuid() && isEngineUser(st.st_uid))
        refuse(what + " " + folder + " недоступна этому пользователю. " +
               leftByEngine(folder, handBackCommand({database})));
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        refuse(what + " " + folder + " принадлежит другому пользователю" + advice);
    if (st.st_mode & S_IWOTH) refuse(what + " " + folder + " открыта на запись всем" + advice);
    if (::geteuid() != 0 && isPrivateToRoot(st)) refuseLeftByRoot(folder, database);
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        refuse(what + " " + folder + " недоступна этому пользователю на запись" + advice);
    refuseUnusableLockFile(folder, st.st_gid);
    refuseUnopenableDatabase(database, st);
}

std::string handBackCommand(const std::vector<std::string>& files, std::optional<gid_t> group,
                            bool recursive) {
    std::string list;
    for (const std::string& file : files)
        if (::faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES)
            list += " " + file;
    if (list.empty()) return "";
    const std::string r = recursive ? " -R" : "";
    if (group)
        return "sudo chgrp" + r + " " + groupName(*group) + list + " && sudo chmod" + r + " g+rwX" + list;
    return "sudo chown" + r + " " + chownName(::geteuid()) + ":" + groupName(::getegid()) + list;
}

void clearInterruptedCall() { errno = 0; }

void prepareClientLibrary() {
    static std::once_flag once;
    std::call_once(once, prepare);
}

std::string clientRootFolder() { return g_root; }

void prepareEmbeddedAccess(const std::string& database) {
    prepareClientLibrary();
    prepareLockFolder(kSharedLockFolder, database);
}

}  // namespace db

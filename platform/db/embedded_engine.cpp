#include "platform/db/embedded_engine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#ifndef MV_FIREBIRD_HOME
#define MV_FIREBIRD_HOME "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace db {
namespace fs = std::filesystem;
namespace {

std::string g_root;

fs::path chooseRoot() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path base = runtime && *runtime && fs::is_directory(runtime) ? fs::path(runtime)
                                                                      : fs::temp_directory_path();
    return base / ("morvel-firebird-" + std::to_string(::getuid()));
}

void linkEntry(const fs::path& home, const fs::path& root, const char* name) {
    fs::path target = home / name;
    fs::path link = root / name;
    std::error_code ec;
    if (!fs::exists(target, ec)) return;
    if (fs::is_symlink(link, ec) && fs::read_symlink(link, ec) == target) return;
    fs::remove(link, ec);
    fs::create_directory_symlink(target, link, ec);
    if (ec) throw std::runtime_error("cannot link " + link.string() + ": " + ec.message());
}

void writeConfig(const fs::path& root) {
    const std::string wanted =
        "# Written by the program: lets several processes share one embedded database.\n"
        "ServerMode = SuperClassic\n";
    fs::path conf = root / "firebird.conf";
    {
        std::ifstream in(conf, std::ios::binary);
        std::string have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (have == wanted) return;
    }
    fs::path tmp = root / ("firebird.conf." + std::to_string(::getpid()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << wanted;
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, conf);
}

void prepare() {
    // A root chosen by the user (or a test) wins.
    if (const char* own = std::getenv("MORVEL_FIREBIRD_ROOT"); own && *own) {
        g_root = own;
    } else {
        g_root = chooseRoot().string();
    }
    const fs::path root(g_root);
    const fs::path home(MV_FIREBIRD_HOME);
    std::error_code ec;
    fs::create_directories(root / "lock", ec);
    if (ec) throw std::runtime_error("cannot create " + root.string() + ": " + ec.message());
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace, ec);
    for (const char* name : {"lib", "plugins", "intl", "UDF"}) linkEntry(home, root, name);
    for (const char* name : {"firebird.msg", "plugins.conf", "databases.conf", "fbtrace.conf"}) {
        fs::path target = home / name, link = root / name;
        if (!fs::exists(target, ec) || fs::is_symlink(link, ec)) continue;
        fs::create_symlink(target, link, ec);
    }
    writeConfig(root);
    ::setenv("FIREBIRD", g_root.c_str(), 1);
    ::setenv("FIREBIRD_LOCK", (root / "lock").c_str(), 1);
}

}  // namespace

void prepareClientLibrary() {
    static std::once_flag once;
    std::call_once(once, prepare);
}

std::string clientRootFolder() { return g_root; }

}  // namespace db

#pragma once
// Sets up the Firebird client library before its first use.
//
// Firebird's embedded engine, in its default mode, locks a database file to
// one process, which would keep a second desk program (or Pelmora) off the
// office's embedded database. We give the library a private root folder: links
// to the system's Firebird files plus a firebird.conf that selects the
// SuperClassic mode, in which several processes share one database file.
//
// The processes sharing a file coordinate through the lock files the engine
// keeps in its lock folder, one set per database file, named after the file's
// identity. Two processes that used two lock folders for one file would write
// it blindly over each other, so every process on the machine uses the same
// fixed lock folder, whatever its environment or user, and its private root
// is only where the engine's own files are found.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/thread/stop_signals_blocked.h"

namespace db {

// The lock folder every process of the machine shares for embedded databases.
inline constexpr const char* kSharedLockFolder = "/tmp/morvel-firebird-lock";

// The configuration a server's database or service manager is attached with:
// the client library's remote provider alone. A server that refuses the
// attachment (no such file, a wrong password) would otherwise pass the name
// on to the embedded engine, which, loaded for nothing, makes its files in
// the shared lock folder: as root, files of the firebird user that lock every
// desk out. A server name never touches that folder.
inline constexpr const char* kServerOnly = "Providers = Remote";

// Prepares the private root once per process and points the FIREBIRD and
// FIREBIRD_LOCK environment variables at it and at the shared lock folder.
// Called by the layer itself before the client library is first touched;
// calling it again does nothing. The root is MORVEL_FIREBIRD_ROOT when set,
// else $XDG_RUNTIME_DIR/morvel-firebird-<uid>, else the same name in the
// temporary folder. Throws Error (Category::Connection) when it cannot be
// made or is not safe to use (see prepareRootFolder).
void prepareClientLibrary();

// The private root folder in use ("" before prepareClientLibrary()).
std::string clientRootFolder();

// Called before the embedded engine opens or makes `database`: prepares the
// client library and checks the shared lock folder for it (see
// prepareLockFolder). Throws Error (Category::Connection) when the program
// cannot coordinate with the others on the machine, or would lock them out.
void prepareEmbeddedAccess(const std::string& database);

// Clears errno before a call into the client library. The engine opens its
// lock files in a loop that repeats while errno says "interrupted", and never
// resets it: an EINTR left behind by a signal that interrupted an earlier call
// of the program (the event loop's poll, when the system asks the program to
// stop) would keep the engine in that loop forever, at full CPU, holding the
// lock that every later start waits on.
void clearInterruptedCall();

// While it lives, the termination signals (SIGTERM, SIGINT, SIGHUP) are
// blocked in the calling thread, so the threads the engine starts meanwhile
// (on attaching) never take them: the program's own handler then runs only in
// its threads, and no wait of the engine is cut short.
using EngineThreadsShielded = platform::StopSignalsBlocked;

// Makes `folder` a private root: it must be a folder of this user that no one
// else may write to (made 0700 when missing), and whatever is found in it is
// replaced by the program's own links and configuration, so a folder planted
// beforehand cannot load an engine module of its own. Throws Error otherwise.
void prepareRootFolder(const std::string& folder);

// The administrator's command that gives those of `files` this user cannot
// open for writing (files a program run as root made) back to the database's
// users: to `group` (the group of the shared lock folder the administrator
// made) when given, else to this user; "" when he can open them all. A
// folder is handed back with all it holds unless `recursive` is false.
std::string handBackCommand(const std::vector<std::string>& files,
                            std::optional<gid_t> group = std::nullopt, bool recursive = true);

// Checks `folder` as the shared lock folder before `database` is opened,
// making it 0700 when missing: private to the user who first runs a program.
// Several users share it only when the administrator makes it beforehand,
// owned by root with the group of the database's users and mode 3770 (the
// lock files the engine makes then take that group, and no one removes
// another's). A folder owned by another user, writable by everyone, a link,
// one this user may not write to, or one holding a file this user may not
// open for writing is refused with Error: a process that cannot use it cannot
// coordinate. The message names the file or folder and what the administrator
// does about it. A folder a program run as root made is refused with every
// step of the repair (the folder, and the database file when root made it), and
// one of the firebird user (left by Firebird's own tools run as root) with its
// removal. Then `database`, when it is there, must be open to this user for
// writing, or is refused with the command that hands it back.
//
// Root is refused, before anything is made or touched, unless `database` is
// its own (the file's owner, or for a file still to be made its folder's) and
// the folder is its own private one or still to be made: the engine, run as
// root, gives every lock file it opens to the firebird user, which locks the
// database's users out. The message says whom to run the program as, or,
// for a folder of the firebird user, to remove it.
void prepareLockFolder(const std::string& folder, const std::string& database);

}  // namespace db

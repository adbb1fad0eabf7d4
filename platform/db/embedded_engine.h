#pragma once
// Sets up the Firebird client library before its first use.
//
// Firebird's embedded engine, in its default mode, locks a database file to
// one process, which would keep a second desk program (or Pelmora) off the
// office's embedded database. We give the library a private root folder: links
// to the system's Firebird files plus a firebird.conf that selects the
// SuperClassic mode, in which several processes share one database file.

#include <string>

namespace db {

// Prepares the private root once per process and points the FIREBIRD and
// FIREBIRD_LOCK environment variables at it. Called by the layer itself
// before the client library is first touched; calling it again does nothing.
// Throws std::runtime_error when the folder cannot be made.
void prepareClientLibrary();

// The private root folder in use ("" before prepareClientLibrary()).
std::string clientRootFolder();

}  // namespace db

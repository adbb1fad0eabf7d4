# Every library comes from Debian's packages (see .ci/run and scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Firebird client library (OO API). Debian ships no pkg-config file for it.
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_CLIENT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

# Where the system's Firebird files live: the embedded engine's private root
# is made of links to them.
set(MV_FIREBIRD_HOME "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0"
    CACHE PATH "Folder of the installed Firebird 3 files (plugins, intl, lib)")

#pragma once
// The password of "Morvel --set-user", typed on the terminal.

#include <optional>
#include <string>

namespace morvel {

// Asks on the terminal (the question on standard error) for the password of
// `login`: one line, not shown while it is typed. Nothing when the input is
// no terminal (a script gives the password in the environment) or ends
// before a line. A stop signal (Ctrl-C, SIGTERM, SIGHUP) ends the wait at
// once: the terminal shows what is typed again and core::UserCommandStopped
// is thrown. Only SIGKILL, which no program can catch, leaves the echo off.
// Throws std::system_error when the terminal cannot be read.
std::optional<std::string> askPassword(const std::string& login);

}  // namespace morvel

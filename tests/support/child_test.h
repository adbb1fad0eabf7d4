#pragma once
// One test of the running test program, run again in a child process: what
// a killed or separate program leaves behind is seen from the parent.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Starts the test `filter` names in a fresh image of this program (so the
// engine and Qt start clean there), with `environment` (name, value) added
// to the child's. Returns its pid; a failed fork returns -1.
pid_t startChildTest(const std::string& filter,
                     const std::vector<std::pair<std::string, std::string>>& environment);

// Waits, while the child runs, until `file` exists, for `boundSeconds` at
// most (a bound for a hang, not a measure). True once the file is there.
// False when the child ended first (its wait status then in `status`) or the
// time ran out (the child is then killed).
bool waitForChildFile(pid_t pid, const std::filesystem::path& file, int boundSeconds, int& status);

// The exit code of the child `pid` once it ends within `boundSeconds` (a
// bound for a hang, not a measure); -1 when a signal ended it, -2 when it
// still ran then (it is then killed).
int exitCodeWithin(pid_t pid, int boundSeconds);

}  // namespace testing_support

/*
 * Runs a shell script in a child process to turn a named source into a workbook, and reuses the
 * result while it is no older than the source and the script. The age check and the run share one
 * lock, held until the function returns. The script's exit status then decides between a path,
 * nothing and an exception.
 */
#include "tests/platform/xls/xls_fixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "tests/support/file_lock.h"

extern char** environ;

namespace xls_test {

namespace {

const std::filesystem::path kSources = MV_XLS_FIXTURE_SOURCES;
const std::filesystem::path kOutput = MV_XLS_FIXTURE_OUTPUT;

bool isUpToDate(const std::filesystem::path& made, const std::filesystem::path& source,
                const std::filesystem::path& script) {
    std::error_code error;
    const auto madeTime = std::filesystem::last_write_time(made, error);
    if (error) return false;
    // Equal times count as current. Unlike the call above, these throw if the source or script is
    // missing.
    return madeTime >= std::filesystem::last_write_time(source) &&
           madeTime >= std::filesystem::last_write_time(script);
}

int runScript(const std::filesystem::path& script, const std::filesystem::path& source) {
    std::vector<std::string> args{"/bin/sh", script.string(), source.string(), kOutput.string()};
    std::vector<char*> argv;
    // The pointers refer into args, which must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error code instead of setting errno.
    if (const int error = ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ))
        throw std::system_error(error, std::generic_category(), "cannot start " + script.string());
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    // Exit 3 gives 3; death by a signal gives -1, which the caller reports as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<std::filesystem::path> fixtureWorkbook(const std::string& name) {
    const std::filesystem::path source = kSources / (name + ".fods");
    const std::filesystem::path script = kSources / "make_fixture.sh";
    const std::filesystem::path made = kOutput / (name + ".xls");
    std::filesystem::create_directories(kOutput);
    // The folder must exist before the lock file inside it.
    testing_support::FileLock lock(kOutput / ".lock");
    if (isUpToDate(made, source, script)) return made;
    const int status = runScript(script, source);
    // Tested before the general check, which would throw on 77.
    if (status == 77) return std::nullopt;
    if (status != 0 || !std::filesystem::exists(made))
        throw std::runtime_error("make_fixture.sh failed to make " + made.string() + " (exit status " +
                                 std::to_string(status) + ")");
    return made;
}

}  // namespace xls_test

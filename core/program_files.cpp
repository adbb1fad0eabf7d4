#include "core/program_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/db/embedded_engine.h"

namespace core {

std::string programFilesHandBack(const std::filesystem::path& folder,
                                 const std::filesystem::path& settingsFile,
                                 const std::string& errorLog) {
    const std::vector<std::string> files{settingsFile.string(), (folder / errorLog).string(),
                                         (folder / "Reports").string()};
    std::string command = db::handBackCommand(files);
    // The folder itself only when it is the program's (it holds one of its
    // files), and alone: the folder a program was started in may hold
    // anything.
    std::error_code ec;
    const bool programs = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
        return std::filesystem::path(file).parent_path() == folder &&
               std::filesystem::exists(file, ec);
    });
    const std::string own = programs ? db::handBackCommand({folder.string()}, std::nullopt, false) : "";
    if (own.empty()) return command;
    return command.empty() ? own : own + " && " + command;
}

}  // namespace core

#pragma once
// The program's own files beside its settings: what a run as root may have
// left root's, and the command that hands them back.

#include <filesystem>
#include <string>

namespace core {

// The administrator's command that hands the program's own files back to
// this user when a run as root left them root's: the settings file,
// Error.log (`errorLog`, in `folder`) and Reports with all it holds, and
// `folder`, the folder the program works in, when it holds one of them and
// this user cannot write to it (a report makes Reports there); "" when they
// are all his.
std::string programFilesHandBack(const std::filesystem::path& folder,
                                 const std::filesystem::path& settingsFile,
                                 const std::string& errorLog);

}  // namespace core

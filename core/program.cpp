#include "core/program.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/app_control.h"
#include "core/mv_about.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/embedded_engine.h"
#include "platform/ui/services.h"

namespace core {

std::filesystem::path settingsFileFor(const std::filesystem::path& programFile) {
    std::filesystem::path settings = programFile;
    settings.replace_extension(".ini");
    return settings;
}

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

Program::Program(ProgramOptions options) : m_options(std::move(options)) {}

Program::~Program() {
    m_mainWindow.reset();
    m_dataModule.reset();
}

bool Program::start() {
    resetTermination();
    // The about box stands as the splash while the program starts.
    std::unique_ptr<TfrmAboutBox> splash = showSplash();
    ui::setProgramTitle(kProgramTitle);
    setHelpFile(kHelpFileName);

    m_dataModule = std::make_unique<TdmMain>(
        TdmMain::Options{m_options.settingsFile, m_options.newDatabaseAdminPassword});
    // A failed start has been reported; the main window then ends the
    // program without asking for a login.
    m_dataModule->DataModuleCreate();
    if (m_options.connected) m_options.connected();

    m_mainWindow = std::make_unique<TfrmMain>(m_options.menuBindings);
    // Gone before the login dialog, which it must not cover.
    splash.reset();
    if (m_options.mainWindowBuilt) m_options.mainWindowBuilt(*m_mainWindow);
    // An error that escapes the creation handler has been shown: end there.
    if (!m_mainWindow->create()) requestTermination(1);
    return !terminationRequested();
}

}  // namespace core

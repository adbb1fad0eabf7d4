#include "core/program.h"

#include "core/app_control.h"
#include "core/mv_about.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/ui/services.h"

namespace core {
namespace {

// While the splash stands, the program's message line shows on it as well:
// the start's long work (the upgrade of an earlier version's database) says
// there what it is doing, as long work says it in the status bar elsewhere.
class SplashStatus : public ui::StatusService {
public:
    explicit SplashStatus(TfrmAboutBox& splash) : m_splash(splash), m_installed(ui::services()) {
        ui::Services withSplash = m_installed;
        withSplash.status = this;
        ui::installServices(withSplash);
    }
    ~SplashStatus() override { ui::installServices(m_installed); }
    SplashStatus(const SplashStatus&) = delete;
    SplashStatus& operator=(const SplashStatus&) = delete;

    void showStatus(const std::string& text) override {
        m_splash.showStartStatus(text);
        m_installed.status->showStatus(text);
    }

private:
    TfrmAboutBox& m_splash;
    ui::Services m_installed;
};

}  // namespace

std::filesystem::path settingsFileFor(const std::filesystem::path& programFile) {
    std::filesystem::path settings = programFile;
    settings.replace_extension(".ini");
    return settings;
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
    auto splashStatus = std::make_unique<SplashStatus>(*splash);
    ui::setProgramTitle(kProgramTitle);
    setHelpFile(kHelpFileName);

    m_dataModule = std::make_unique<TdmMain>(
        TdmMain::Options{m_options.settingsFile, m_options.newDatabaseAdminPassword,
                         m_options.upgradeAttempts});
    // A failed start has been reported; the main window then ends the
    // program without asking for a login.
    m_dataModule->DataModuleCreate();
    if (m_options.connected) m_options.connected();

    m_mainWindow = std::make_unique<TfrmMain>(m_options.menuBindings);
    // Gone before the login dialog, which it must not cover.
    splashStatus.reset();
    splash.reset();
    if (m_options.mainWindowBuilt) m_options.mainWindowBuilt(*m_mainWindow);
    // An error that escapes the creation handler has been shown: end there.
    if (!m_mainWindow->create()) requestTermination(1);
    return !terminationRequested();
}

}  // namespace core

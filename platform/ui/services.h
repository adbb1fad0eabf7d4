#pragma once
// The user-facing services that block or leave the process. Windows, reports
// and the data module reach them only through these interfaces, so tests can
// put a recorder in their place and never hang on a modal box.
//
// The Qt implementation is installed by the program's main(); tests install
// ui::RecordingServices (recording_services.h).

#include <string>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

// A message box: modal, returns the button the user pressed.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual Answer show(const std::string& text, const std::string& caption, Buttons buttons,
                        Icon icon) = 0;
};

// The mouse cursor of the whole application: the hourglass while busy.
class CursorService {
public:
    virtual ~CursorService() = default;
    virtual void setBusy(bool busy) = 0;
};

// Opens a file with the program the user's desktop associates with it
// (a finished report with the spreadsheet program, the help file).
class DesktopService {
public:
    virtual ~DesktopService() = default;
    // Throws std::runtime_error when the desktop cannot open the file.
    virtual void openFile(const std::string& path) = 0;
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual std::string text() = 0;
    virtual void setText(const std::string& text) = 0;
};

// The one message line of the program: the main window's status bar.
class StatusService {
public:
    virtual ~StatusService() = default;
    virtual void showStatus(const std::string& text) = 0;
};

// Everything above in one place. Members are never null once installed.
struct Services {
    MessageBoxService* messages = nullptr;
    CursorService* cursor = nullptr;
    DesktopService* desktop = nullptr;
    ClipboardService* clipboard = nullptr;
    StatusService* status = nullptr;
};

// The installed services. Throws std::logic_error when none are installed.
Services& services();
// Installs the services (the caller keeps ownership); pass {} to uninstall.
void installServices(const Services& s);

// Shorthands for the common calls.
Answer showMessage(const std::string& text, const std::string& caption,
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
void showStatus(const std::string& text);

// The hourglass for the lifetime of the guard; restored even when the work throws.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace ui

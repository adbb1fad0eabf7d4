#pragma once
// The user-facing services that block or leave the process. Windows, reports
// and the data module reach them only through these interfaces, so tests can
// put a recorder in their place and never hang on a modal box.
//
// The Qt implementation is installed by the program's main(); tests install
// ui::RecordingServices (recording_services.h).

#include <functional>
#include <stdexcept>
#include <string>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

// A message box: modal, returns the button the user pressed. An empty
// caption stands for the program's title (programTitle()).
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

// The desktop has no program to open a file with.
class NoOpenerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a file with the program the user's desktop associates with it
// (a finished report with the spreadsheet program, the help file), or a
// web address with the browser.
class DesktopService {
public:
    virtual ~DesktopService() = default;
    // Throws NoOpenerError when the desktop has no program for the file, and
    // std::runtime_error when the file is missing.
    virtual void openFile(const std::string& path) = 0;
    // Opens an address (a web page) with the desktop's browser. Throws
    // std::runtime_error when the desktop cannot open it.
    virtual void openUrl(const std::string& url) = 0;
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

// The answer to an HTTP request: the body when it arrived, else why not.
struct HttpReply {
    bool ok = false;
    int status = 0;     // the HTTP status code, 0 when no answer came
    std::string body;   // the body as received (UTF-8 for the program's pages)
    std::string error;  // what went wrong when !ok
};

// Fetches a page over HTTP without blocking the user (the update check).
class HttpService {
public:
    using Callback = std::function<void(const HttpReply&)>;
    virtual ~HttpService() = default;
    // Starts a GET of `url` and returns at once. `done` runs exactly once,
    // later, on the user-interface thread; a network failure or an HTTP error
    // status arrives there as a reply with ok == false. Throws
    // std::invalid_argument when `url` is not an http or https address.
    virtual void get(const std::string& url, Callback done) = 0;
};

// Everything above in one place. Members are never null once installed.
struct Services {
    MessageBoxService* messages = nullptr;
    CursorService* cursor = nullptr;
    DesktopService* desktop = nullptr;
    ClipboardService* clipboard = nullptr;
    StatusService* status = nullptr;
    HttpService* http = nullptr;
};

// The installed services. Throws std::logic_error when none are installed.
Services& services();
// Installs the services (the caller keeps ownership); pass {} to uninstall.
// Throws std::invalid_argument when some members are set and others not.
void installServices(const Services& s);

// The program's title: the caption of a message box that names none (an
// empty caption). Empty until the program sets it.
void setProgramTitle(const std::string& title);
const std::string& programTitle();

// A box that only tells (one OK button) and would repeat what the user is
// about to be told in full elsewhere (a lost database link, which the main
// window's question names once the action that met it is over) is not
// shown when `toldElsewhere` accepts its text; it is answered OK. Set by the
// program's main window; an empty function shows every box.
void setToldElsewhere(std::function<bool(const std::string& text)> toldElsewhere);

// Shorthands for the common calls.
Answer showMessage(const std::string& text, const std::string& caption,
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
void showStatus(const std::string& text);
// Hands a saved report to the desktop. When the desktop has no program for
// it, a box says where the report was saved ("Отчет сохранен: <path>"):
// the report itself is done. Throws what openFile throws otherwise.
void openReport(const std::string& path);
void httpGet(const std::string& url, HttpService::Callback done);

// The hourglass for the lifetime of the guard; restored even when the work throws.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace ui

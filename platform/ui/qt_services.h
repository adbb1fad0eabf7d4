#pragma once
// The user services on Qt: message boxes, the override cursor, the desktop's
// file opener, the clipboard, the main window's status bar and HTTP through
// Qt Network. The program's main() creates one after the QApplication; it
// installs itself and uninstalls when destroyed.

#include <QNetworkAccessManager>
#include <QPointer>
#include <QLabel>
#include <string>

#include "platform/ui/services.h"

namespace ui {

class QtServices final : public MessageBoxService,
                         public CursorService,
                         public DesktopService,
                         public ClipboardService,
                         public StatusService,
                         public HttpService {
public:
    // Requires a QApplication. Installs itself as the program's services.
    QtServices();
    ~QtServices() override;
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    // The label that shows the message line (MainWindowBase::statusLine());
    // a text shown before a label is set appears when it is.
    void setStatusLine(QLabel* line);
    // An HTTP request that gets no answer within this time fails.
    void setHttpTimeout(int milliseconds) { m_httpTimeoutMs = milliseconds; }

    // A modal box parented to the active window; an empty caption shows the
    // program's title. The buttons read "OK", "Отмена", "Да", "Нет".
    Answer show(const std::string& text, const std::string& caption, Buttons buttons,
                Icon icon) override;
    // Nested: the cursor stays busy until every busy call is undone.
    void setBusy(bool busy) override;
    // Throws std::runtime_error when the file does not exist or the desktop
    // has no program for it.
    void openFile(const std::string& path) override;
    void openUrl(const std::string& url) override;
    std::string text() override;
    void setText(const std::string& text) override;
    void showStatus(const std::string& text) override;
    void get(const std::string& url, Callback done) override;

private:
    QPointer<QLabel> m_statusLine;
    std::string m_statusText;
    QNetworkAccessManager m_network;
    int m_busyDepth = 0;
    int m_httpTimeoutMs = 30000;
};

}  // namespace ui

#pragma once
// A stand-in for the user services that records every call and answers
// message boxes and HTTP requests from a script. Used by the tests of every layer.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/services.h"

namespace ui {

class RecordingServices final : public MessageBoxService,
                                public CursorService,
                                public DesktopService,
                                public ClipboardService,
                                public StatusService,
                                public HttpService {
public:
    struct Message {
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
    };

    // Installs itself on construction and uninstalls on destruction.
    RecordingServices();
    ~RecordingServices() override;
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    // The next message boxes answer these, in order; with none left a box
    // answers its first button (Ok or Yes).
    void scriptAnswers(std::vector<Answer> answers);

    // Every later GET of `url` is answered with `reply` (see deliverHttp).
    void scriptHttp(const std::string& url, HttpReply reply);
    // Answers the requests made so far, in the order they were made: a
    // scripted URL gets its reply, any other a failure. As with the real
    // service, no answer ever arrives inside get(). Returns how many were answered.
    size_t deliverHttp();

    Answer show(const std::string& text, const std::string& caption, Buttons buttons,
                Icon icon) override;
    void setBusy(bool busy) override;
    void openFile(const std::string& path) override;
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    std::string text() override { return clipboardText; }
    void setText(const std::string& text) override { clipboardText = text; }
    void showStatus(const std::string& text) override { statusLines.push_back(text); }
    void get(const std::string& url, Callback done) override;

    std::vector<Message> messages;
    std::vector<std::string> openedFiles;
    bool noOpener = false;  // openFile records the file, then fails as a desktop without a program would
    std::vector<std::string> openedUrls;
    std::vector<std::string> statusLines;
    std::vector<std::string> httpRequests;  // every URL asked for, in order
    std::string clipboardText;
    int busyDepth = 0;  // how many busy guards are active now

private:
    struct PendingRequest {
        std::string url;
        Callback done;
    };
    std::deque<Answer> m_answers;
    std::map<std::string, HttpReply> m_httpScript;
    std::deque<PendingRequest> m_pendingHttp;
};

}  // namespace ui

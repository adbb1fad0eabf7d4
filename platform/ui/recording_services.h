#pragma once
// A stand-in for the user services that records every call and answers
// message boxes from a script. Used by the tests of every layer.

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/services.h"

namespace ui {

class RecordingServices final : public MessageBoxService,
                                public CursorService,
                                public DesktopService,
                                public ClipboardService,
                                public StatusService {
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

    Answer show(const std::string& text, const std::string& caption, Buttons buttons,
                Icon icon) override;
    void setBusy(bool busy) override;
    void openFile(const std::string& path) override;
    std::string text() override { return clipboardText; }
    void setText(const std::string& text) override { clipboardText = text; }
    void showStatus(const std::string& text) override { statusLines.push_back(text); }

    std::vector<Message> messages;
    std::vector<std::string> openedFiles;
    std::vector<std::string> statusLines;
    std::string clipboardText;
    int busyDepth = 0;  // how many busy guards are active now

private:
    std::deque<Answer> m_answers;
};

}  // namespace ui

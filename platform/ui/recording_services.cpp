#include "platform/ui/recording_services.h"

namespace ui {

RecordingServices::RecordingServices() {
    installServices(Services{this, this, this, this, this});
}

RecordingServices::~RecordingServices() { installServices({}); }

void RecordingServices::scriptAnswers(std::vector<Answer> answers) {
    m_answers.assign(answers.begin(), answers.end());
}

Answer RecordingServices::show(const std::string& text, const std::string& caption,
                               Buttons buttons, Icon icon) {
    messages.push_back({text, caption, buttons, icon});
    if (!m_answers.empty()) {
        Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes
                                                                          : Answer::Ok;
}

void RecordingServices::setBusy(bool busy) { busyDepth += busy ? 1 : -1; }

void RecordingServices::openFile(const std::string& path) { openedFiles.push_back(path); }

}  // namespace ui

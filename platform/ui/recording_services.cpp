/*
 * Plays the user services without a screen or a network, noting what was asked and answering from
 * scripts. Message boxes answer at once, while HTTP requests wait in a queue until deliverHttp()
 * is called, so the caller decides when callbacks run.
 */
#include "platform/ui/recording_services.h"

#include <stdexcept>
#include <utility>

namespace ui {

RecordingServices::RecordingServices() {
    installServices(Services{this, this, this, this, this, this});
}

RecordingServices::~RecordingServices() { installServices({}); }

void RecordingServices::scriptAnswers(std::vector<Answer> answers) {
    // Replaces what is left of an earlier script instead of adding to it.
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
    // With no scripted answer left the box agrees: Yes for the sets that have it, otherwise Ok.
    return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes
                                                                          : Answer::Ok;
}

void RecordingServices::setBusy(bool busy) { busyDepth += busy ? 1 : -1; }

void RecordingServices::openFile(const std::string& path) {
    // Noted before the throw, so a refused file is in the list too.
    openedFiles.push_back(path);
    if (noOpener) throw NoOpenerError("Не удалось открыть файл: " + path);
}

void RecordingServices::scriptHttp(const std::string& url, HttpReply reply) {
    m_httpScript[url] = std::move(reply);
}

void RecordingServices::get(const std::string& url, Callback done) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        throw std::invalid_argument("not an http address: " + url);
    httpRequests.push_back(url);
    m_pendingHttp.push_back({url, std::move(done)});
}

size_t RecordingServices::deliverHttp() {
    // Callbacks may start new requests; those wait for the next delivery.
    std::deque<PendingRequest> batch;
    batch.swap(m_pendingHttp);
    for (PendingRequest& request : batch) {
        // Looked up at delivery, so a reply may be scripted after its request was made; it stays
        // in the map and serves later requests for the same address.
        auto scripted = m_httpScript.find(request.url);
        HttpReply reply;
        if (scripted != m_httpScript.end()) {
            reply = scripted->second;
        } else {
            reply.error = "no reply scripted for " + request.url;
        }
        request.done(reply);
    }
    return batch.size();
}

}  // namespace ui

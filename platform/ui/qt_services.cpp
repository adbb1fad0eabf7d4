/*
 * Carries out the program's user services with Qt, with one object installed for all of them, so
 * it must live as long as they are used. Message boxes turn a button set into Qt buttons and the
 * clicked one back into an Answer. Busy calls are counted to stay paired with Qt's stack of
 * override cursors. HTTP is asynchronous: get() returns at once, and the callback runs later from
 * the event loop.
 */
#include "platform/ui/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QUrl>
#include <stdexcept>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/events.h"

namespace ui {
namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    Answer answer;
    const char* text;
    QMessageBox::ButtonRole role;
};

// The order matters: show() makes the first entry the default button, so Enter answers "OK" or
// "Да".
std::vector<ButtonSpec> buttonsOf(Buttons buttons) {
    const ButtonSpec ok{Answer::Ok, "OK", QMessageBox::AcceptRole};
    const ButtonSpec cancel{Answer::Cancel, "Отмена", QMessageBox::RejectRole};
    const ButtonSpec yes{Answer::Yes, "Да", QMessageBox::YesRole};
    const ButtonSpec no{Answer::No, "Нет", QMessageBox::NoRole};
    switch (buttons) {
        case Buttons::Ok: return {ok};
        case Buttons::OkCancel: return {ok, cancel};
        case Buttons::YesNo: return {yes, no};
        case Buttons::YesNoCancel: return {yes, no, cancel};
    }
    return {ok};
}

// What a box answers when the user closes it without a button: Cancel where
// there is one, else No, else OK (as the desktop's own boxes do).
Answer escapeAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Ok;
}

}  // namespace

QtServices::QtServices() {
    // Checked before the services are installed, because a constructor that throws gets no
    // destructor call to uninstall them.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error("QtServices needs a QApplication");
    installServices(Services{this, this, this, this, this, this});
}

// Undoes the busy calls still open, since the override cursor belongs to the whole application and
// would outlast this object.
QtServices::~QtServices() {
    while (m_busyDepth > 0) setBusy(false);
    installServices({});
}

void QtServices::setStatusLine(QLabel* line) {
    m_statusLine = line;
    if (m_statusLine) m_statusLine->setText(toQt(m_statusText));
}

Answer QtServices::show(const std::string& text, const std::string& caption, Buttons buttons,
                        Icon icon) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(toQtIcon(icon));
    box.setWindowTitle(toQt(caption.empty() ? programTitle() : caption));
    box.setText(toQt(text));
    // The buttons are custom ones, for which the result of exec() is no dependable key, so the
    // pointers are kept to compare with clickedButton().
    std::vector<std::pair<QPushButton*, Answer>> answers;
    for (const ButtonSpec& spec : buttonsOf(buttons))
        answers.emplace_back(box.addButton(QString::fromUtf8(spec.text), spec.role), spec.answer);
    box.setDefaultButton(answers.front().first);
    Application::reassertTerminationSignals();  // the database client may have taken them
    box.exec();
    for (const auto& [button, answer] : answers)
        if (box.clickedButton() == button) return answer;
    return escapeAnswer(buttons);
}

// Each true pushes one override cursor and each false pops one: true, true, false leaves depth 1
// and the wait cursor on. A false at depth 0 is ignored, as it could pop a cursor that other code
// pushed.
void QtServices::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busyDepth;
    } else if (m_busyDepth > 0) {
        QApplication::restoreOverrideCursor();
        --m_busyDepth;
    }
}

void QtServices::openFile(const std::string& path) {
    const QFileInfo file(toQt(path));
    // A missing file is kept apart from one the desktop cannot open: only the latter throws
    // NoOpenerError, which a caller can catch by itself.
    if (!file.exists()) throw std::runtime_error("Файл не найден: " + path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        throw NoOpenerError("Не удалось открыть файл: " + path);
}

void QtServices::openUrl(const std::string& url) {
    const QUrl address(toQt(url));
    if (!address.isValid() || !QDesktopServices::openUrl(address))
        throw std::runtime_error("Не удалось открыть адрес: " + url);
}

std::string QtServices::text() { return QApplication::clipboard()->text().toStdString(); }

void QtServices::setText(const std::string& text) {
    QApplication::clipboard()->setText(toQt(text));
}

void QtServices::showStatus(const std::string& text) {
    m_statusText = text;
    // m_statusLine is a QPointer and turns null when the label is destroyed, so this test also
    // covers a closed window.
    if (m_statusLine) m_statusLine->setText(toQt(text));
}

void QtServices::get(const std::string& url, Callback done) {
    // Strict parsing refuses a malformed address that Qt's default mode would try to mend. A bad
    // address or another scheme, such as file:, throws to the caller here and never reaches the
    // callback.
    const QUrl address(toQt(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https"))
        throw std::invalid_argument("not an http address: " + url);
    QNetworkRequest request(address);
    request.setTransferTimeout(m_httpTimeoutMs);
    QNetworkReply* reply = m_network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        HttpReply answer;
        // With no HTTP answer, as after a timeout, the attribute is empty and the status becomes
        // 0. A 404 has its status, but Qt reports it as an error, so ok is false.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll().toStdString();
        answer.ok = reply->error() == QNetworkReply::NoError;
        if (!answer.ok) answer.error = reply->errorString().toStdString();
        // Deferred because the reply is still emitting its signal, and scheduled before the
        // callback so that it is freed however that ends; answer holds its own copies.
        reply->deleteLater();
        runHandler([&] { done(answer); });
    });
}

}  // namespace ui

// The services: the recorder's HTTP script, and the Qt implementation
// (message box answers, status line, cursor, clipboard, HTTP over loopback).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/db/error.h"
#include "platform/ui/events.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/recording_services.h"
#include "platform/ui/version.h"

namespace {

// Constructing the recorder is enough for ui::httpGet to reach it; the requests are held until
// deliverHttp() runs their callbacks.
TEST(RecordingServicesTest, HttpAnswersComeFromTheScriptAndNeverInsideGet) {
    ui::RecordingServices services;
    services.scriptHttp("http://morvel.example/version.txt", {true, 200, "1.0.0\nnotes", ""});
    std::vector<ui::HttpReply> replies;
    ui::httpGet("http://morvel.example/version.txt", [&](const ui::HttpReply& r) { replies.push_back(r); });
    ui::httpGet("http://morvel.example/missing", [&](const ui::HttpReply& r) { replies.push_back(r); });
    EXPECT_TRUE(replies.empty());

    // Both requests count as delivered: an address without a script still gets its callback, with
    // ok false and an error text.
    EXPECT_EQ(services.deliverHttp(), 2u);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0].ok);
    EXPECT_EQ(replies[0].body, "1.0.0\nnotes");
    EXPECT_FALSE(replies[1].ok);
    EXPECT_FALSE(replies[1].error.empty());
    EXPECT_EQ(services.httpRequests.size(), 2u);
    // A file: address is refused by a throw at the call itself, not by a failed reply later.
    EXPECT_THROW(ui::httpGet("file:///etc/passwd", [](const ui::HttpReply&) {}),
                 std::invalid_argument);
}

// The error display tells a refusal from a fault: work refused, and a write
// the database refused for a reason the user can act on (in the rule's or
// the dataset's own words, else in words for its kind), show the refusal's
// box; any other failure shows the error box with its text. A window's own
// failure box begins with what did not happen.
TEST(RecordingServicesTest, ARefusedWriteIsShownAsARefusalAndAFaultAsAnError) {
    using C = db::Error::Category;
    const std::string lockWords =
        "На другом рабочем месте в это время изменяли эти же записи. Изменения не записаны; "
        "повторите, когда там закончат.";
    // Each row fills exactly one of words and errorText, and empty words mark a fault, which
    // decides the checks below. A row's fail is run twice, by runHandler() and then directly to
    // get hold of the exception, so it must throw anew on each call.
    const struct {
        const char* what;
        std::function<void()> fail;
        std::string words;  // "" for a fault
        std::string errorText;
    } cases[] = {
        {"work refused", [] { throw ui::Refusal("Строка набирается в другом окне."); },
         "Строка набирается в другом окне.", ""},
        {"a rule in its own words",
         [] { throw db::Error(C::Rule, "exception 2\n-E_PERIOD_CLOSED\n-Закрыто").withUserText("Закрыто"); },
         "Закрыто", ""},
        {"a dataset's own words",
         [] { throw db::Error(C::LockConflict, "Запись изменена.").withUserText("Запись изменена."); },
         "Запись изменена.", ""},
        {"another desk's work in the engine's words",
         [] { throw db::Error(C::LockConflict, "deadlock\n-update conflicts with concurrent update"); },
         lockWords, ""},
        {"a key", [] { throw db::Error(C::Constraint, "violation of PRIMARY or UNIQUE KEY"); },
         "Записанные в базе данные не допускают такой записи. Изменения не записаны; проверьте "
         "введенное и повторите.",
         ""},
        {"a rule without words", [] { throw db::Error(C::Rule, "exception 3"); }, "", "exception 3"},
        {"a conversion", [] { throw db::Error(C::Conversion, "\"x\" не является числом"); }, "",
         "\"x\" не является числом"},
        {"a lost link", [] { throw db::Error(C::Connection, "Связь потеряна"); }, "", "Связь потеряна"},
        {"any other", [] { throw std::runtime_error("сбой"); }, "", "сбой"},
    };
    ui::RecordingServices services;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        EXPECT_FALSE(ui::runHandler(c.fail));
        try {
            c.fail();
        } catch (const std::exception& e) {
            // For a refusal showAsRefusal() shows a box and returns true; for a fault it returns
            // false and shows nothing.
            EXPECT_EQ(ui::showAsRefusal("Не записано", e), !c.words.empty());
            // This opening already ends in a full stop and the one above does not; both must come
            // out with a single stop before the refusal's words.
            EXPECT_EQ(ui::showAsRefusal("Ничего не записано.", e), !c.words.empty());
        }
        // A fault leaves the one box from runHandler(); a refusal adds one from each
        // showAsRefusal() call, 1 + 2 = 3. The ASSERT ends the test before a short list could be
        // indexed past its end.
        ASSERT_EQ(services.messages.size(), c.words.empty() ? 1u : 3u);
        const auto& box = services.messages[0];
        if (c.words.empty()) {
            EXPECT_EQ(box.text, c.errorText);
            EXPECT_EQ(box.icon, ui::Icon::Error);
        } else {
            EXPECT_EQ(box.text, c.words);
            EXPECT_EQ(box.caption, "Внимание!");
            EXPECT_EQ(box.icon, ui::Icon::Warning);
            EXPECT_EQ(services.messages[1].text, "Не записано. " + c.words);
            EXPECT_EQ(services.messages[1].icon, ui::Icon::Warning);
            EXPECT_EQ(services.messages[2].text, "Ничего не записано. " + c.words);
        }
    }
}

TEST(RecordingServicesTest, PartialInstallationIsRefused) {
    ui::RecordingServices recorder;
    // Two of the six pointers are set and four are null. installServices() must throw before it
    // replaces anything, so that the recorder's own installation survives.
    ui::Services partial{&recorder, &recorder, nullptr, nullptr, nullptr, nullptr};
    EXPECT_THROW(ui::installServices(partial), std::invalid_argument);
    EXPECT_NO_THROW(ui::services());  // the recorder is still installed
}

TEST(VersionTest, TheBuildGivesTheVersion) {
    EXPECT_FALSE(ui::programVersion().empty());
    // npos means that the text holds nothing but digits and dots. An empty string would pass this
    // too, hence the check above.
    EXPECT_EQ(ui::programVersion().find_first_not_of("0123456789."), std::string::npos);
}

// Clicks the button with `text` of the message box that is about to open.
void answerNextBox(const QString& text, std::optional<QString>* seenTitle = nullptr) {
    // The box blocks its caller while running its own event loop, so the click is queued
    // beforehand and the zero timer fires inside that loop. By then this function has returned:
    // text is captured by value, and seenTitle must point to something still alive.
    QTimer::singleShot(0, [text, seenTitle] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenTitle) *seenTitle = box->windowTitle();
        // The label must match exactly; with no match nothing is clicked and the box stays open.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) b->click();
    });
}

TEST(QtServicesTest, MessageBoxAnswersTheButtonClicked) {
    ui::QtServices services;
    ui::setProgramTitle("Учет продаж Morvel");
    std::optional<QString> title;
    answerNextBox("Нет", &title);
    EXPECT_EQ(ui::showMessage("Удалить?", "Внимание!", ui::Buttons::YesNo, ui::Icon::Question),
              ui::Answer::No);
    EXPECT_EQ(title, "Внимание!");
    answerNextBox("OK", &title);
    EXPECT_EQ(ui::showMessage("Ошибка записи", ""), ui::Answer::Ok);
    EXPECT_EQ(title, "Учет продаж Morvel");  // an empty caption is the program's title
}

TEST(QtServicesTest, StatusCursorAndClipboard) {
    ui::QtServices services;
    // The text is kept until a status line exists, and setStatusLine() then writes it into the
    // label.
    ui::showStatus("Открывается форма");  // before the main window exists
    QLabel line;
    services.setStatusLine(&line);
    EXPECT_EQ(line.text(), "Открывается форма");
    ui::showStatus("Ввод проданного билета");
    EXPECT_EQ(line.text(), "Ввод проданного билета");

    {
        ui::BusyCursor outer;
        {
            ui::BusyCursor inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
        }
        // The end of the inner scope must take back just its own cursor; the wait cursor lasts
        // until outer ends too.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ui::services().clipboard->setText("ЭТК 555 1234567890");
    EXPECT_EQ(ui::services().clipboard->text(), "ЭТК 555 1234567890");
    EXPECT_THROW(ui::services().desktop->openFile("/no/such/file.xlsx"), std::runtime_error);
}

// A one-shot HTTP server on loopback that answers every request with `response`.
class TinyHttpServer {
public:
    // Server and client share one thread, so the handlers here do not run until the test processes
    // events, as fetch() does.
    explicit TinyHttpServer(QByteArray response) : m_response(std::move(response)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                // A request may arrive in pieces. The blank line closes the head of a GET, so
                // until it is seen the bytes are just collected and the next readyRead is awaited.
                if (!m_request.contains("\r\n\r\n")) return;
                socket->write(m_response);
                // Closes after the pending bytes are written, so the response is not cut off.
                socket->disconnectFromHost();
            });
        });
        // Without a port number the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
    }
    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path;
    }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_response;
    QByteArray m_request;
};

// Waits for the reply by running the event loop, for up to about 10 seconds, and returns an empty
// optional if none came; callers check has_value() before using it.
std::optional<ui::HttpReply> fetch(const std::string& url) {
    std::optional<ui::HttpReply> reply;
    ui::httpGet(url, [&](const ui::HttpReply& r) { reply = r; });
    EXPECT_FALSE(reply.has_value());  // never inside get()
    QElapsedTimer clock;
    clock.start();
    while (!reply && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return reply;
}

TEST(QtServicesTest, HttpGetDeliversTheBodyLater) {
    ui::QtServices services;
    // Content-Length is the body in bytes: 5 for the version, 2 for the line break and 4 for the
    // word after it make 11. The line break must reach the callback unchanged.
    TinyHttpServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n"
                          "Connection: close\r\n\r\n1.0.0\r\nnews");
    const auto reply = fetch(server.url("/version.txt"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->ok) << reply->error;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "1.0.0\r\nnews");
    EXPECT_TRUE(server.request().startsWith("GET /version.txt"));
}

TEST(QtServicesTest, HttpErrorsArriveAsFailedReplies) {
    ui::QtServices services;
    TinyHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto reply = fetch(server.url("/gone"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->status, 404);

    // Nothing listens on port 1: the connection is refused.
    reply = fetch("http://127.0.0.1:1/");
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(reply->error.empty());
    // An unusable address throws from the call itself, as with the recorder, rather than arriving
    // as a failed reply.
    EXPECT_THROW(ui::httpGet("not a url", [](const ui::HttpReply&) {}), std::invalid_argument);
}

}  // namespace

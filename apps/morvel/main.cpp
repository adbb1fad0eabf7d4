// Morvel: the books of an air-ticket sales office.
//
// For now the program connects to its database (the embedded one beside the
// program, made on first run) and says so; the main window comes with the
// application core.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <filesystem>
#include <memory>

#include "platform/db/database.h"

namespace {

std::unique_ptr<db::Connection> openEmbeddedDatabase(const std::filesystem::path& file) {
    db::ConnectionParams params{file.string()};
    if (!std::filesystem::exists(file)) return db::Connection::create(params);
    return std::make_unique<db::Connection>(params);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Morvel");
    const std::filesystem::path dir = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path file = dir / "Morvel.fdb";
    std::unique_ptr<db::Connection> connection;
    try {
        connection = openEmbeddedDatabase(file);
    } catch (const db::Error& e) {
        QMessageBox::critical(nullptr, "Ошибка",
                              QString::fromStdString("- сбой открытия базы данных " + e.message()));
        return 1;
    }
    QLabel window(QString::fromStdString("Соединение с базой данных установлено:\n" + file.string()));
    window.setWindowTitle("Программа расчетов по Morvel");
    window.setMargin(24);
    window.show();
    const int rc = app.exec();
    connection->close();
    return rc;
}

#pragma once
// TfrmAboutBox: the about box ("Помощь > О программе", shown modally) and
// the splash that stands while the program starts.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>

class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    // The box with the build's version; the web link shows [Update]
    // DownloadPage when dmMain exists and names one.
    explicit TfrmAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* Label1;      // "Автоматизация Morvel"
    QLabel* VersionTXT;  // "Version"
    QLabel* Version;     // the program's version (ui::programVersion())
    QLabel* Copyright;   // the maker
    QLabel* Comments;    // the contact
    QLabel* WebLink;     // the program's page ([Update] DownloadPage), hidden without one
    QLabel* StartStatus;  // on the splash: what the start is doing; hidden while empty
    QPushButton* OKButton;

    // Shows `text` as what the start is doing, drawn at once: the start keeps
    // the event loop waiting.
    void showStartStatus(const std::string& text);

protected:
    // Centres the box on its screen.
    void showEvent(QShowEvent* event) override;
};

namespace core {

// "О программе" (N23): the about box, modal (ui::showModal), over `parent`;
// destroyed when it closes. Throws what ui::showModal throws.
void showAboutBox(QWidget* parent);

// The about box shown as the start-up splash, without waiting: it stands
// until the returned box is destroyed. Never throws beyond Qt's own failures.
std::unique_ptr<TfrmAboutBox> showSplash();

}  // namespace core

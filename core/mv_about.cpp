/*
 * Builds one dialog that serves both as the about box and as the start-up splash. The constructor
 * fills in the texts, the link and the version and leaves the status line hidden. showAboutBox
 * runs the dialog modally from the stack, while showSplash changes its window flags, shows it and
 * hands it to the caller, who can then report progress through showStartStatus.
 */
#include "core/mv_about.h"

#include <QApplication>
#include <QGridLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

#include "core/mv_dm.h"
#include "platform/ui/modal.h"
#include "platform/ui/version.h"

TfrmAboutBox::TfrmAboutBox(QWidget* parent)
    : QDialog(parent),
      Panel1(new QFrame(this)),
      ProgramIcon(new QLabel(Panel1)),
      Label1(new QLabel("Автоматизация Morvel", Panel1)),
      VersionTXT(new QLabel("Version", Panel1)),
      Version(new QLabel(Panel1)),
      Copyright(new QLabel("Разработка: служба автоматизации Morvel", Panel1)),
      Comments(new QLabel("Вопросы и предложения: служба поддержки Morvel", Panel1)),
      WebLink(new QLabel(Panel1)),
      StartStatus(new QLabel(Panel1)),
      OKButton(new QPushButton("OK", this)) {
    setObjectName("AboutBox");
    setWindowTitle("О программе");
    // A dialog's border: no resizing, no minimising.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The first pair spells out its type, from which the compiler deduces the type of the bare
    // braces after it.
    for (auto [widget, name] : {std::pair<QWidget*, const char*>{Panel1, "Panel1"},
                                {ProgramIcon, "ProgramIcon"}, {Label1, "Label1"},
                                {VersionTXT, "VersionTXT"}, {Version, "Version"},
                                {Copyright, "Copyright"}, {Comments, "Comments"},
                                {WebLink, "WebLink"}, {StartStatus, "StartStatus"},
                                {OKButton, "OKButton"}})
        widget->setObjectName(name);

    Panel1->setFrameShape(QFrame::StyledPanel);
    ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    Label1->setFont(title);
    // Without dmMain the page is empty and the link stays hidden. The page is read once, so a box
    // built earlier does not pick up a later value.
    const std::string page = dmMain ? dmMain->UpdateDownloadPage : std::string();
    // The page goes into both the attribute and the visible text, so it is escaped: a plain "&" or
    // a quote would otherwise be read as markup.
    WebLink->setText(QString("<a href=\"%1\">%1</a>").arg(QString::fromStdString(page).toHtmlEscaped()));
    WebLink->setOpenExternalLinks(true);
    WebLink->setVisible(!page.empty());
    // The version of the build; it cannot change while the program runs.
    Version->setText(QString::fromStdString(ui::programVersion()));

    auto* panel = new QGridLayout(Panel1);
    panel->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    panel->addWidget(Label1, 0, 1, 1, 2);
    panel->addWidget(VersionTXT, 1, 1);
    panel->addWidget(Version, 1, 2);
    panel->addWidget(Copyright, 2, 1, 1, 2);
    panel->addWidget(Comments, 3, 1, 1, 2);
    panel->addWidget(WebLink, 4, 1, 1, 2);
    StartStatus->setWordWrap(true);
    StartStatus->setVisible(false);
    panel->addWidget(StartStatus, 5, 0, 1, 3);
    panel->setColumnStretch(2, 1);

    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The dialog keeps to the layout's size hint, so it grows by itself when the status line
    // appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmAboutBox::showStartStatus(const std::string& text) {
    StartStatus->setText(QString::fromStdString(text));
    StartStatus->setVisible(!text.empty());
    // Repaints the box but leaves clicks and keys queued, so the user cannot set off an action in
    // the middle of the start.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen, as the box always was.
    if (QScreen* screen = this->screen()) {
        // The size must be final before the centre is taken. On a 1920x1080 area at the origin, a
        // 400x300 box goes to 959-199, 539-149, that is 760, 390.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

namespace core {

void showAboutBox(QWidget* parent) {
    TfrmAboutBox box(parent);
    ui::showModal(box);
}

std::unique_ptr<TfrmAboutBox> showSplash() {
    auto splash = std::make_unique<TfrmAboutBox>();
    // Replaces the flags set by the constructor. This comes before show(), because Qt hides a
    // visible widget whose flags change.
    splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->show();
    // Drawn now: the start-up that follows keeps the event loop waiting.
    QApplication::processEvents();
    return splash;
}

}  // namespace core

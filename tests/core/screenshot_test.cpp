// A picture of the main window after a login, for a reviewer to look at:
// artifacts/main_window.png in the build tree. The window's caption belongs
// to the desktop's frame, which a grab does not hold: it is drawn above the
// grab as a title bar.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "core/mv_main.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

QImage withTitleBar(QWidget& window) {
    const QPixmap content = window.grab();
    const int barHeight = 28;
    QImage image(content.width(), content.height() + barHeight, QImage::Format_RGB32);
    image.fill(QColor(0x2b, 0x57, 0x9a));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(10, 0, content.width() - 20, barHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawPixmap(0, barHeight, content);
    return image;
}

class ScreenshotTest : public CoreTest {};

TEST_F(ScreenshotTest, MainWindowAfterLogin) {
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword));
    frmMain->resize(1100, 640);
    frmMain->show();
    const QString dir = QString::fromUtf8(MV_ARTIFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/main_window.png";
    ASSERT_TRUE(withTitleBar(*frmMain).save(file)) << file.toStdString();
    EXPECT_TRUE(QFile::exists(file));
}

}  // namespace
}  // namespace core_test

/*
 * Renders a widget through grab() and writes it as a PNG, replacing an earlier picture of the same
 * name.
 */
#include "tests/platform/ui/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <stdexcept>

namespace ui_test {

std::string saveScreenshot(QWidget& widget, const std::string& name) {
    const QString folder = QStringLiteral(MV_ARTIFACTS_DIR);
    // mkpath succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
    const QString path = folder + "/" + QString::fromStdString(name) + ".png";
    if (!widget.grab().save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
    return path.toStdString();
}

}  // namespace ui_test

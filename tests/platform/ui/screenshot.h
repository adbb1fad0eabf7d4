#pragma once
// Saves a picture of a widget into the build tree's artifacts folder, for a
// reviewer to look at. Returns the file's path; throws std::runtime_error
// when it cannot be written.

#include <QWidget>
#include <string>

namespace ui_test {

std::string saveScreenshot(QWidget& widget, const std::string& name);

}  // namespace ui_test

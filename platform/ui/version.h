#pragma once
// The program's version as the build sets it (the project's version in CMake).

#include <string>

namespace ui {

// The version text, for example "1.0.0"; never empty.
std::string programVersion();

}  // namespace ui

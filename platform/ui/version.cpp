/*
 * Returns the version text that the build configuration supplies as MV_PROGRAM_VERSION.
 */
#include "platform/ui/version.h"

#include "mv_version_config.h"

namespace ui {

std::string programVersion() { return MV_PROGRAM_VERSION; }

}  // namespace ui

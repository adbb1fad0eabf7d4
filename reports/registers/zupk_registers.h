#pragma once
// The register of one firm's travel documents for the ЗУПК: the first
// coupon of every ticket whose firm bears the run's FirmName, of every
// operation, blank type and carriage type, inserted at row 7.

#include "reports/common/register_engine.h"

namespace registers {

inline constexpr const char* kFirmName = "FirmName";

reports::RegisterLayout zupkRegister();

}  // namespace registers

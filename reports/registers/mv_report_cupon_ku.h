#pragma once
// The coupon registers of КатэкАвиа: the blank type of the setting
// [Report] MA; the carriage group is hidden, so domestic unless
// ReportCarryType is on.

#include "reports/registers/airline_register_window.h"

class TfrmReportCuponKU : public registers::AirlineRegisterWindow {
    Q_OBJECT
public:
    TfrmReportCuponKU();

protected:
    // Throws std::invalid_argument when the setting is not a whole number.
    void AddParams(reports::Params& params) const override;
};

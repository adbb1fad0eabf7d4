#pragma once
// The coupon registers of МАВИАЛ: the blank type of the setting
// [Report] KA; the carriage group is hidden, so domestic unless
// ReportCarryType is on.

#include "reports/registers/airline_register_window.h"

class TfrmReportCupon428 : public registers::AirlineRegisterWindow {
    Q_OBJECT
public:
    TfrmReportCupon428();

protected:
    // Throws std::invalid_argument when the setting is not a whole number.
    void AddParams(reports::Params& params) const override;
};

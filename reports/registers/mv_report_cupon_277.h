#pragma once
// The coupon registers of ВладивостокАвиа: the blank type of the setting
// [Database] VA; with [Report] Report277 = 1 the alternative layout.

#include "reports/registers/airline_register_window.h"

class TfrmReportCupon277 : public registers::AirlineRegisterWindow {
    Q_OBJECT
public:
    TfrmReportCupon277();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Adds the blank type (throws std::invalid_argument when the setting is
    // not a whole number) and the carriage item's title suffix.
    void AddParams(reports::Params& params) const override;
};

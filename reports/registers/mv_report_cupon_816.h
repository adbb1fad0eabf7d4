#pragma once
// The coupon registers of Энкор: blank type 13.

#include "reports/registers/airline_register_window.h"

class TfrmReportCupon816 : public registers::AirlineRegisterWindow {
    Q_OBJECT
public:
    TfrmReportCupon816();

protected:
    void AddParams(reports::Params& params) const override;
};

#pragma once
// TfrmChart ("Отчеты > Диаграмма"): the daily totals (dmMain->qryvSells) as
// a line of sale counts over the days, with the rows in a grid below.

#include <QChartView>
#include <QLineSeries>

#include "platform/ui/child_window.h"
#include "platform/ui/grid.h"

class TfrmChart : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the window (dmMain must exist); the chart stays empty until the
    // window is activated.
    TfrmChart();

    QChartView* DBChart1;
    QLineSeries* Series1;  // x: SELLDATE (time), y: COUNTS
    ui::DbGrid* DBGrid1;

protected:
    // Opens qryvSells when it is closed (otherwise it shows the rows it
    // holds, as the period dialog or the sale window last chose them) and
    // draws one point per row, in ascending date order. Throws db::Error
    // when opening fails.
    void FormActivate() override;

private:
    void drawPoints();
};

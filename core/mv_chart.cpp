/*
 * Draws the rows of qryvSells as a line over time, above a grid bound to dsvSells. The constructor
 * sets up the series, axes and grid without reading a row. Each activation makes sure the query is
 * open, then rebuilds the points from scratch and fits both axes to them.
 */
#include "core/mv_chart.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/mv_dm.h"

namespace {

// Taken as local time, which fromMSecsSinceEpoch also uses on the way back, so the axis ends fall
// on the same dates as the rows.
QDateTime toQt(const db::DateTime& d) {
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
}

}  // namespace

TfrmChart::TfrmChart()
    : ui::ChildWindow("frmChart"),
      DBChart1(new QChartView(this)),
      Series1(new QLineSeries()),
      DBGrid1(new ui::DbGrid("DBGrid1", this)) {
    setWindowTitle("Диаграмма ");
    DBChart1->setObjectName("DBChart1");
    Series1->setObjectName("Series1");
    Series1->setColor(Qt::red);
    Series1->setPen(QPen(Qt::green));
    Series1->setPointLabelsVisible(false);

    auto* chart = new QChart();
    chart->setTitle("TDBChart");
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(false);
    chart->addSeries(Series1);
    auto* days = new QDateTimeAxis();
    days->setFormat("dd.MM.yyyy");
    auto* counts = new QValueAxis();
    counts->setLabelFormat("%d");
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    // A series can be attached only to axes its chart already holds, so this follows addSeries and
    // addAxis.
    Series1->attachAxis(days);
    Series1->attachAxis(counts);
    // The view takes ownership of the chart, which already owns the series and both axes.
    DBChart1->setChart(chart);
    DBChart1->setRenderHint(QPainter::Antialiasing);

    for (const char* field : {"SELLDATE", "PERSONNAME", "COUNTS", "PRICE", "TAXRU", "ITOGO",
                              "PERSENT", "COMMISION", "TAXNDS", "VSEGOSPASS"})
        DBGrid1->addColumn(field);
    DBGrid1->setReadOnly(true);
    DBGrid1->bind(&dmMain->dsvSells);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBChart1, 3);
    layout->addWidget(DBGrid1, 2);
    resize(640, 480);
}

void TfrmChart::FormActivate() {
    db::Query& sells = dmMain->qryvSells;
    if (!sells.active()) sells.open();
    drawPoints();
}

// Read through the held rows, so the grid's current row does not move.
void TfrmChart::drawPoints() {
    db::Query& sells = dmMain->qryvSells;
    // Brings in the remaining rows first, since the loop below runs only to rowCount().
    sells.fetchAll();
    const db::Field& day = sells.fieldByName("SELLDATE");
    const db::Field& count = sells.fieldByName("COUNTS");
    std::vector<QPointF> points;
    for (size_t row = 0; row < sells.rowCount(); ++row) {
        const db::Value when = sells.valueAt(row, day);
        // A row without a date has no place on the time axis, so it gets no point.
        if (when.isNull()) continue;
        points.emplace_back(static_cast<qreal>(toQt(when.toDateTime()).toMSecsSinceEpoch()),
                            sells.valueAt(row, count).toDouble());
    }
    // Stable, so rows of the same moment, such as two cashiers' totals for one day, keep the order
    // of the query.
    std::stable_sort(points.begin(), points.end(),
                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    Series1->replace(QList<QPointF>(points.begin(), points.end()));

    // The casts rely on the constructor adding exactly one axis at the bottom and one at the left,
    // of these types.
    auto* days = static_cast<QDateTimeAxis*>(DBChart1->chart()->axes(Qt::Horizontal).front());
    auto* counts = static_cast<QValueAxis*>(DBChart1->chart()->axes(Qt::Vertical).front());
    // The old line is already cleared by now. The axes keep their ranges, as front() and back()
    // need at least one point.
    if (points.empty()) return;
    days->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points.front().x())),
                   QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points.back().x())));
    const auto highest = std::max_element(points.begin(), points.end(), [](const QPointF& a,
                                                                          const QPointF& b) {
        return a.y() < b.y();
    });
    // The scale starts at zero and reaches at least 1: a highest count of 7 gives 0 to 7, and
    // counts that are all zero give 0 to 1 instead of an empty range.
    counts->setRange(0, std::max<qreal>(1, highest->y()));
}

/*
 * Shows a period's sales per firm and pay kind in a grid and exports the same rows to a workbook.
 * The first button runs the selection into m_selection, which feeds the grid and stays open; the
 * second writes the rows of that open query without selecting again. m_selected keeps the period
 * those rows belong to, because the pickers may have been moved since.
 */
#include "reports/turnover/mv_sum_org.h"

#include <QHBoxLayout>
#include <map>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "platform/ui/services.h"
#include "reports/common/report_run.h"
#include "reports/turnover/firm_summary.h"

namespace {

// Throws std::invalid_argument when the text is no date. The time of day is kept here and cut off
// when the selection is made.
db::DateTime workingDate(const std::string& text) {
    std::optional<db::DateTime> date = db::DateTime::parse(text);
    if (!date) throw std::invalid_argument("\"" + text + "\" не является правильной датой и временем");
    return *date;
}

}  // namespace

TfrmSumOrg::TfrmSumOrg()
    : ui::ChildWindow("frmSumOrg"),
      dxDBGrid1(new ui::DbGrid("dxDBGrid1", this)),
      Panel1(new QWidget(this)),
      Label1(new ui::Label("Label1", "С", Panel1)),
      dteBegin(new ui::DatePicker("dteBegin", Panel1)),
      Label2(new ui::Label("Label2", "по", Panel1)),
      dteEnd(new ui::DatePicker("dteEnd", Panel1)),
      BitBtn1(new ui::Button("BitBtn1", "&Формировать", Panel1)),
      BitBtn2(new ui::Button("BitBtn2", "Отчет", Panel1)),
      m_selection(dmMain->IBTransactionSell.get()),
      m_dsSelection(&m_selection) {
    setWindowTitle("Сводный отчет по организациям");
    Panel1->setObjectName("Panel1");
    m_selection.setName("qrySumOrg");
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->setGroupPanelVisible(true);
    dxDBGrid1->bind(&m_dsSelection);

    auto* panel = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, dteBegin, Label2, dteEnd}) panel->addWidget(w);
    panel->addStretch();
    panel->addWidget(BitBtn1);
    panel->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dxDBGrid1, 1);
    layout->addWidget(Panel1);
    resize(900, 500);

    BitBtn1->onClick = [this] { BitBtn1Click(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
}

void TfrmSumOrg::FormCreate() {
    dteBegin->setValue(workingDate(dmMain->DateBegin));
    dteEnd->setValue(workingDate(dmMain->DateEnd));
}

void TfrmSumOrg::BitBtn1Click() {
    const reports::Period period{dteBegin->value().dateOnly(), dteEnd->value().dateOnly()};
    reports::Params params;
    params.set(reports::param::kPeriodBegin, period.begin);
    // The end is passed as the day after, matching the "<" in the query: pickers at 1 and 31 March
    // bind 1 March and 1 April.
    params.set(reports::param::kPeriodDayAfter, reports::nextDay(period.end));
    // The query is closed before its text is replaced, and the old text is cleared because
    // addLines is given the whole statement again at each click.
    m_selection.close();
    m_selection.sql().clear();
    reports::addLines(m_selection.sql(), turnover::firmSummaryLines(), params);
    m_selection.open();
    m_selection.fetchAll();
    // Recorded only once the rows are in, so an error while opening or fetching leaves the earlier
    // period as it was. The export's header takes its dates from here.
    m_selected = period;
    // The columns come from the first selection's fields; later ones keep them.
    if (dxDBGrid1->columnCount() == 0)
        for (size_t i = 0; i < m_selection.fieldCount(); ++i) addColumn(m_selection.field(i).name());
}

// A column captioned as the report's sheet heads it; a field it does not
// name keeps its own name.
void TfrmSumOrg::addColumn(const std::string& field) {
    // The keys must be in capitals, since the field's name is raised to capitals before the
    // lookup; a key in small letters would not be found. The grid column itself is still bound to
    // the name as the query gave it.
    static const std::map<std::string, const char*> captions = {
        {"FIRMNAME", "Организация"},      {"PAYTYPENAME", "Вид оплаты"},
        {"ITOGO", "Итого"},               {"COMMISION", "Комиссия"},
        {"COMMISIONP", "Комиссия по п/п"}, {"IVU", "ИВУ"},
        {"BRON", "Бронь"},                {"BACKPAY", "Сбор за возврат"},
        {"SBORVPD", "Сбор ВПД"},          {"ITOGP", "Итого по п/п"},
        {"FUEL", "Топливный сбор"},       {"FINE", "Штраф"}};
    const auto caption = captions.find(QString::fromStdString(field).toUpper().toStdString());
    dxDBGrid1->addColumn(field, caption == captions.end() ? QString::fromStdString(field) : caption->second);
}

void TfrmSumOrg::BitBtn2Click() {
    ui::BusyCursor busy;
    // Needed before the run is made: until a selection has been made m_selected holds no chosen
    // period and there are no rows to write.
    if (!m_selection.active()) BitBtn1Click();
    const reports::RegisterLayout layout = turnover::firmSummaryExport();
    // The run carries the period for the header and no parameters, as the rows come from
    // m_selection and not from a new query.
    reports::ReportRun run(dmMain->IBDatabase.connection(), m_selected, reports::Params());
    // The lambda holds `layout` by reference, so the job is valid only while this method runs and
    // must not be stored for later.
    reports::produce({layout.templateName, [&](reports::ReportRun& r, workbook::Workbook& book) {
                         reports::fillRegisterRows(layout, m_selection, r, book);
                     }},
                     run);
}

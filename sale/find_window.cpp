/*
 * Lists the tickets sold in the working period and opens a chosen one in the sale window.
 * FormActivate sees that the coupon query and the directories are open, then loadSales builds and
 * opens qrySell, which feeds the grid through dsSell. That query is the window's own but runs on
 * the data module's sale transaction, so dmMain must exist before the window is built. A double
 * click hands the row's cashier, day and key over to TfrmSell and the data module's lists, then
 * closes the finder.
 */
#include "sale/find_window.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <ctime>
#include <filesystem>
#include <utility>

#include "core/mv_date.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"
#include "sale/grid_search.h"
#include "sale/mv_sell.h"
#include "sale/working_period.h"

namespace {

const char* const kMoney = ",0.00;-,0.00";

// Draws a 16 by 16 badge with one white letter. The half-pixel inset keeps the one-pixel outline
// inside the pixmap: 0.5 + 15 + 0.5 is 16.
QIcon operationIcon(const QColor& colour, const QString& letter) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// The pictures of the operations: sale, void, refund, exchange, penalty.
QList<QIcon> operationIcons() {
    // The order matters: the constructor's setImageMap refers to these icons by index, so moving
    // one means changing the map too.
    return {operationIcon(QColor(0x2e, 0x7d, 0x32), "П"), operationIcon(QColor(0x61, 0x61, 0x61), "А"),
            operationIcon(QColor(0xc6, 0x28, 0x28), "В"), operationIcon(QColor(0x6a, 0x1b, 0x9a), "О"),
            operationIcon(QColor(0xef, 0x6c, 0x00), "Ш")};
}

}  // namespace

TfrmFind::TfrmFind()
    : ui::ChildWindow("frmFind"),
      qrySell(dmMain->IBTransactionSell.get()),
      dsSell(&qrySell),
      cbxFilter(new ui::CheckBox("cbxFilter", "Фильтр", this)),
      dxDBGrid(new ui::DbGrid("dxDBGrid", this)) {
    setWindowTitle("Поиск авиабилета");
    qrySell.setName("qrySell");
    cbxFilter->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    cbxFilter->onClick = [this] { cbxFilterClick(); };

    // Read-only: typing in the grid searches the clicked column instead of editing it.
    dxDBGrid->setReadOnly(true);
    new sale::GridSearch(*dxDBGrid);
    dxDBGrid->setImages(operationIcons());
    dxDBGrid->addColumn("SELLDATE", "Дата");
    // Each pair is an IDOPERATIONTYPE and an index into operationIcons: type 3 shows icon 1
    // (void), type 6 icon 3 (exchange). The two numberings do not run in step, so neither can
    // stand in for the other.
    dxDBGrid->addColumn("IDOPERATIONTYPE", "Операция")
        .setKind(ui::ColumnKind::Image)
        .setImageMap({{1, 0}, {3, 1}, {2, 2}, {6, 3}, {4, 4}});
    dxDBGrid->addColumn("PERSONNAME", "Касир");
    dxDBGrid->addColumn("BSONAME", "БСО");
    dxDBGrid->addColumn("BSONUMBER", "БСО №");
    dxDBGrid->addColumn("IDCARRYTYPE", "Код перевозки");
    dxDBGrid->addColumn("IDPAYTYPE", "Код оплаты");
    const std::pair<const char*, const char*> money[] = {
        {"PRICE", "Тариф"}, {"TAXRU", "Такса"}, {"CKS", "ЦКС"}, {"AGS", "АГС"},
        {"FUEL", "YR"},     {"ITOGO", "Итого"}, {"COMMISION", "%, руб"}};
    for (const auto& [field, caption] : money)
        dxDBGrid->addColumn(field, caption).setDisplayFormat(kMoney).setNullAsZero(true);
    dxDBGrid->addColumn("K95NUMBER", "K95");
    const std::pair<const char*, const char*> fees[] = {{"IVU", "ИВУ"}, {"BRON", "Бронь"},
                                                         {"FINE", "Штраф"}, {"TAXNDS", "НСП"},
                                                         {"VSEGOSPASS", "Всего"}};
    for (const auto& [field, caption] : fees)
        dxDBGrid->addColumn(field, caption).setDisplayFormat(kMoney).setNullAsZero(true);
    dxDBGrid->addColumn("IDBSOFINE", "БСО к штрафу(обмену)");
    dxDBGrid->setHeaderSorting(true);
    dxDBGrid->setFooterVisible(true);
    dxDBGrid->addSummary("BSONUMBER", ui::SummaryKind::Count, "IDBSO");
    dxDBGrid->addSummary("PRICE", ui::SummaryKind::Sum);
    dxDBGrid->addSummary("ITOGO", ui::SummaryKind::Sum);
    dxDBGrid->setGroupPanelVisible(true);
    dxDBGrid->addGroupSummary("BSONUMBER", ui::SummaryKind::Count, "IDBSO");
    dxDBGrid->addGroupSummary("PRICE", ui::SummaryKind::Sum);
    dxDBGrid->addGroupSummary("ITOGO", ui::SummaryKind::Sum);
    dxDBGrid->bind(&dsSell);
    dxDBGrid->onDblClick = [this] { dxDBGridDblClick(); };

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbxFilter);
    bottom->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dxDBGrid, 1);
    column->addLayout(bottom);
}

TfrmFind::~TfrmFind() = default;

void TfrmFind::FormCreate() {
    ui::showStatus("Открывается форма поиска билета");
    mvlog::ErrorLog& log = mvlog::errorLog();
    log.writeRaw(mvlog::ErrorLog::startStamp(std::time(nullptr)));
    log.writeRaw("-> Открылась форма Find \n");
}

// The directories are opened only if closed, but the sales are loaded at each activation, so the
// list follows a change of the working period. A throw at one step skips the steps after it and is
// logged and shown here instead of leaving the method.
void TfrmFind::FormActivate() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    try {
        if (!dm.qryCupon.active()) dm.qryCupon.open();
        const std::pair<const char*, db::Dataset*> directories[] = {
            {"Открывается справочник типов БСО", &dm.qryBSO},
            {"Открывается справочник вид перевозки", &dm.qryCarryType},
            {"Открывается справочник видов оплаты", &dm.qryPayType}};
        for (const auto& [text, dataset] : directories) {
            ui::showStatus(text);
            if (!dataset->active()) dataset->open();
        }
        ui::showStatus("Открывается список проданных билетов");
        loadSales();
        ui::showStatus("Поиcк проданного билета");
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой операции открытие справочников ", e.what());
        ui::showStatus("Ошибка открытия справочника");
        ui::showMessage(std::string("Список проданных билетов не открыт:\n") + e.what(), "",
                        ui::Buttons::Ok, ui::Icon::Error);
    }
}

// The sales of the working period, newest first; the period includes its
// whole last day and its dates are bound. A cashier gets only his own.
void TfrmFind::loadSales() {
    TdmMain& dm = *dmMain;
    const sale::WorkingPeriod period = sale::workingPeriod(dm.DateBegin, dm.DateEnd);
    db::SqlText& sql = qrySell.sql();
    // The clauses below are appended to the file's text, so the file must give SELL the alias s
    // and must not end in a Where or Order by of its own.
    core::loadQueryFile(sql, core::kSaleListQueryFile);
    // The upper bound is strict because SELLDATE can carry a time: for a period ending on 31 March
    // the bound is the start of 1 April, and a sale at 23:50 on the 31st is still listed.
    sql.add("Where s.SellDate >= ", period.begin, " and s.SellDate < ", period.endExclusive);
    if (dm.IsCashier) sql.add("and s.IDPERSON = ", core::cashierPerson(dm));
    sql.add("Order by s.SellDate desc");
    qrySell.open();
    dxDBGrid->sortBy("BSONAME");
}

void TfrmFind::cbxFilterClick() { dxDBGrid->setFilterActive(cbxFilter->isChecked()); }

// Returns the sale window, or nullptr when no row is current, the sale is another cashier's or no
// window could be had; in those cases the finder stays open.
TfrmSell* TfrmFind::dxDBGridDblClick() {
    TdmMain& dm = *dmMain;
    if (!qrySell.active() || qrySell.currentIndex() < 0) return nullptr;
    // These values are taken before any window or list changes, so the later steps do not depend
    // on the finder's current row.
    const db::Value saleId = qrySell.fieldByName("IDSELL").value();
    const db::Value person = qrySell.fieldByName("IDPERSON").value();
    const db::Value day = qrySell.fieldByName("SELLDATE").value();
    const db::Value own = core::cashierPerson(dm);
    // An unset person on either side is no match, so a cashier without a person of his own is
    // refused here even for a sale stored without one.
    const bool ownSale = !person.isNull() && !own.isNull() && person.toInt64() == own.toInt64();
    if (dm.IsCashier && !ownSale) {
        ui::showRefusal("Это продажа другого кассира.");
        return nullptr;
    }
    dm.chooseCashier(person, qrySell.fieldByName("PERSONNAME").asString());
    TfrmSell* window = frmMain->openChild<TfrmSell>();
    if (!window) return nullptr;
    // The sale's day in the new window's day list (its first day when the
    // list does not hold it), its sales, and the sale itself.
    if (dm.qryvSells.active()) dm.qryvSells.locate("SELLDATE", day);
    // This must come between the two locates: it acts on the day just found and brings that day's
    // sales into dm.qrySell, where the sale is then looked up by key. Locating the sale first
    // would search whatever list was there before.
    window->dxDBGrid1DblClick();
    if (dm.qrySell.active()) dm.qrySell.locate("IDSELL", saleId);
    closeWindow();
    return window;
}

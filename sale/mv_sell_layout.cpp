// The sale window's controls: the button panel at the bottom, the grid panel
// filling the window and the entry panel below it, with the two entry pages.
// Every control carries its component name; labels the program never
// changes are named after their control ("lbl" + its name).

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "core/mv_dm.h"
#include "sale/mv_sell.h"
#include "schema/blank_number.h"

namespace {

using Captions = std::initializer_list<std::pair<const char*, const char*>>;

// Two patterns split by a semicolon, the second with a minus sign in front. Both ask for two
// decimals, while kPercent asks for one.
const char* const kMoney = ",0.00;-,0.00";
const char* const kPercent = ",0.0;-,0.0";

// Used for labels kept in members of the form, so that code can reach them later to change, show
// or hide them. No buddy is set here; captionOf does that for the plain captions, and addRow on
// the payment page does it for the labels passed to it.
ui::Label* label(const QString& name, const QString& caption, QWidget* parent) {
    return new ui::Label(name, caption, parent);
}

// A caption for a control whose label the program never touches; a number
// edit names itself by it when it refuses what was typed.
ui::Label* captionOf(QWidget* control, const QString& caption, QWidget* parent) {
    // The name is built from the control's object name, so the control must be created and named
    // before its caption: dedPerson gives "lbldedPerson". The parent passed in should be the group
    // box that holds the control, since both go into that box's layout.
    auto* label = new ui::Label("lbl" + control->objectName(), caption, parent);
    label->setBuddy(control);
    return label;
}

// A picture for the grids: a coloured square with a letter.
QIcon letterIcon(const QColor& colour, const QString& letter) {
    // A QPixmap needs a running QGuiApplication, so these icons can't be built in a static
    // initializer; here they are made when the grid panel is built.
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined contents. Without this fill the corners outside the
    // rounded square would show garbage instead of the grid's background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    // A one-pixel pen is centred on the outline, so the rectangle is inset by half a pixel: it
    // runs from 0.5 to 15.5 and the stroke covers 0 to 16, the full pixmap with nothing cut off at
    // the edges.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Sized in pixels, not points, so the letter keeps its proportion to the 16-pixel square
    // whatever the screen's DPI is.
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// ImageList1: 0 an open period, 1 a closed one, 2..7 the operations 1..6.
QList<QIcon> imageList1() {
    // The position in this list is the image index that the setImageMap calls in buildGridPanel
    // refer to. Add new pictures at the end: inserting one in the middle would shift the later
    // ones and give the operations each other's letters.
    return {letterIcon(QColor(0x7f, 0xb0, 0x7f), ""),   letterIcon(QColor(0x9a, 0x3b, 0x3b), "З"),
            letterIcon(QColor(0x2e, 0x7d, 0x32), "П"),  letterIcon(QColor(0xc6, 0x28, 0x28), "В"),
            letterIcon(QColor(0x61, 0x61, 0x61), "А"),  letterIcon(QColor(0xef, 0x6c, 0x00), "Ш"),
            letterIcon(QColor(0x15, 0x65, 0xc0), "Б"),  letterIcon(QColor(0x6a, 0x1b, 0x9a), "О")};
}

// Takes the column by reference so that it can wrap an addColumn call directly; the format lands
// on the column that has just been added.
void money(ui::DbGridColumn& column) { column.setDisplayFormat(kMoney); }

// An amount edit: right-aligned, narrow.
template <class Edit>
Edit* amountEdit(const QString& name, QWidget* parent) {
    // Works for an edit class with a (name, parent) constructor and setMaximumWidth. The width is
    // a ceiling, not a fixed size: a layout may make the edit narrower than 120 but won't stretch
    // it across a wide column.
    auto* edit = new Edit(name, parent);
    edit->setMaximumWidth(120);
    return edit;
}

}  // namespace

// ---------------------------------------------------------------- panels

void TfrmSell::buildButtonPanel() {
    // Builds the panel as a child of the form but puts it in no window layout; the caller has to
    // place it. The same goes for pnlGrid and pnlMain.
    pnlButton = new QWidget(this);
    pnlButton->setObjectName("pnlButton");
    btnOK = new ui::Button("btnOK", "OK", pnlButton);
    btnOK->setDefault(true);
    // OK is the default button yet starts disabled, as does btnOstatki, so neither can be pressed
    // until other code enables it.
    btnOK->setEnabled(false);
    btnCancel = new ui::Button("btnCancel", "Отмена", pnlButton);
    btnOstatki = new ui::Button("btnOstatki", "Сверка", pnlButton);
    btnOstatki->setEnabled(false);
    sbtnCopy = new ui::Button("sbtnCopy", "Копировать", pnlButton);
    sbtnCopy->setFlat(true);
    auto* row = new QHBoxLayout(pnlButton);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(sbtnCopy);
    // The stretch takes the spare width, which leaves the copy button at the left edge and pushes
    // the other three to the right.
    row->addStretch();
    row->addWidget(btnOstatki);
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
}

// Builds both faces of the grid area. The day list dxDBGrid1 starts visible; the sale grid, its
// navigator and the coupon grid start hidden. They share one column layout, so switching between
// them is a matter of show and hide, with nothing to lay out again.
void TfrmSell::buildGridPanel() {
    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName("pnlGrid");

    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", pnlGrid);
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->addColumn("SELLDATE", "Дата");
    dxDBGrid1->addColumn("PERSONNAME", "Каcсир");
    dxDBGrid1->addColumn("COUNTS", "Кол-во");
    // Columns appear in the order they are added, so the order of these pairs is the order on
    // screen. Each pair is a field name and its heading, and every column in this loop gets the
    // money format.
    for (const auto& [field, caption] : Captions{{"PRICE", "Цена"}, {"TAXRU", "TахRU"},
                                         {"ITOGO", "Итог"}, {"COMMISION", "Коммисия"},
                                         {"TAXNDS", "НДС"}, {"VSEGOSPASS", "Всего"}})
        money(dxDBGrid1->addColumn(field, caption));
    // On the grid's own surface: it goes with the day list, and the double
    // click on it passes through to the grid.
    QWidget* dayArea = dxDBGrid1->view()->viewport();
    lblNoDays = label("lblNoDays",
                      "Продаж в рабочем периоде нет.\nДважды щелкните здесь, чтобы начать день.",
                      dayArea);
    lblNoDays->setAlignment(Qt::AlignCenter);
    lblNoDays->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden even though the day list is visible, so the text doesn't appear before it is
    // known whether there are any days to list.
    lblNoDays->hide();
    auto* hintLayout = new QVBoxLayout(dayArea);
    // The hint never holds the list open wider than the window leaves it.
    hintLayout->setSizeConstraint(QLayout::SetNoConstraint);
    hintLayout->addWidget(lblNoDays);

    dxDBGrid = new ui::DbGrid("dxDBGrid", pnlGrid);
    dxDBGrid->setReadOnly(true);
    dxDBGrid->setImages(imageList1());
    // The map pairs a field value with an index in imageList1: CLOSED = 1 draws image 1, the red
    // "З". The value 0 has no entry. The width of 24 leaves a small margin around the 16-pixel
    // picture.
    dxDBGrid->addColumn("CLOSED", " ").setKind(ui::ColumnKind::Image).setImageMap({{1, 1}}).setWidth(24);
    // The image index is the operation's number plus one, because images 0 and 1 belong to the
    // period: operation 3 takes image 4, the grey "А". A seventh operation would need both a
    // picture at index 8 and the pair {7, 8}.
    dxDBGrid->addColumn("IDOPERATIONTYPE", "Операция")
        .setKind(ui::ColumnKind::Image)
        .setImageMap({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
    // This column, PERSONNAME and IDSELL are part of the grid but start invisible, so later code
    // can show them without adding them, and they keep their place in the column order.
    dxDBGrid->addColumn("SELLDATE", "Дата").setVisible(false);
    dxDBGrid->addColumn("PERSONNAME", "Касир").setVisible(false);
    dxDBGrid->addColumn("IDSELL").setVisible(false);
    dxDBGrid->addColumn("BSOName", "БСО");
    dxDBGrid->addColumn("CPUI");
    dxDBGrid->addColumn("BSONUMBER", "БСО №");
    dxDBGrid->addColumn("IDBSOFINE", "БСО к билету");
    for (const auto& [field, caption] :
         Captions{{"PRICE", "Тариф"}, {"CURS", "Тариф, уе"}, {"TAXRU", "Такса"}, {"AGS", "АГС"},
          {"CKS", "Прочие"}, {"FUEL", "Топливо"}, {"ITOGO", "Итого"}})
        money(dxDBGrid->addColumn(field, caption));
    // Stands outside the loops because it takes the percent format with one decimal. The money
    // loop is split around it so that the column stays between the totals and the commission in
    // roubles.
    dxDBGrid->addColumn("PERSENT", "%").setDisplayFormat(kPercent);
    money(dxDBGrid->addColumn("COMMISION", "%, руб"));
    dxDBGrid->addColumn("K95NUMBER", "K95");
    for (const auto& [field, caption] : Captions{{"IVU", "ИВУ"}, {"BRON", "Бронь"}, {"FINE", "Штраф"},
                                         {"BACKPAY", "Возврат"}, {"VSEGOSPASS", "Всего"}})
        money(dxDBGrid->addColumn(field, caption));
    dxDBGrid->hide();

    DBNavigator = new ui::DbNavigator("DBNavigator", pnlGrid);
    // The ten texts carry no button names, so their order alone ties each one to its button. Keep
    // the order and the count when rewording them.
    DBNavigator->setHints({"В начало", "Предыдущая", "Следующая", "В конец", "Вставка", "Удаление",
                           "Редактирование", "Запись", "Отмена", "Обновить"});
    DBNavigator->hide();

    // Unlike in the two grids above, no display format and no read-only flag is set on these
    // columns here, which is why the loop below calls addColumn without money().
    grdCupon = new ui::DbGrid("grdCupon", pnlGrid);
    grdCupon->addColumn("CUPONNUMBER", "№");
    grdCupon->addColumn("AIRCOMPANYCODE", "АК");
    grdCupon->addColumn("DATEDEPART", "Вылет");
    grdCupon->addColumn("FLIGHT", "Рейс");
    grdCupon->addColumn("PRICE", "Тариф");
    grdCupon->addColumn("PERSENT", "%");
    for (const auto& [field, caption] :
         Captions{{"COMMISION", "Коммисия, руб"}, {"TAXRU", "TахRU"}, {"CKS", "Прочие"},
          {"AGS", "АГС"}, {"IVU", "Прочие"}, {"FUEL", "Топливо"}, {"ITOGO", "Итого"},
          {"BACKPAY", "Возврат"}, {"TAXNDS", "НДС"}, {"BRON", "Бронь"}, {"FINE", "Штраф"},
          {"SBORVPD", "СборВПД"}, {"VSEGO", "Итого к перечислению"}, {"TARIF_CODE", "КодТарифа"},
          {"PRICEP", "Тариф п/п"}, {"TAXRUP", "TахRU п/п"}, {"CKSP", "ЦКС п/п"},
          {"AGSP", "АГС п/п"}, {"ITOGP", "Итого п/п"}, {"VSEGOSPASS", "Всего с пассажира"},
          {"БСО к обмену", "БСО к обмену"}, {"AFES", "AFES"}})
        grdCupon->addColumn(field, caption);
    // The cap keeps the coupons a strip at the bottom of the panel, so that the extra height goes
    // to the sale grid above.
    grdCupon->setMaximumHeight(120);
    grdCupon->hide();

    auto* column = new QVBoxLayout(pnlGrid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Both large grids have stretch 1, and a box layout gives hidden widgets no room. Whichever of
    // the two is visible therefore fills the panel; if both were shown, they would share the
    // height.
    column->addWidget(dxDBGrid1, 1);
    column->addWidget(dxDBGrid, 1);
    column->addWidget(DBNavigator);
    column->addWidget(grdCupon);
}

// Builds the panel from the outside in: the page control and its pages first, then the contents of
// each page, then the layout that holds the status line and the pages.
void TfrmSell::buildEntryPanel() {
    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");
    lblReadOnly = label("lblReadOnly", "Режим просмотра", pnlMain);
    lblReadOnly->setFontColor(Qt::red);
    cbxFilter = new ui::CheckBox("cbxFilter", "Фильтр", pnlMain);
    cbxFilter->hide();
    PageControl = new ui::PageControl("PageControl", pnlMain);
    TabSheet1 = PageControl->addPage("TabSheet1", "Пассажир");
    TabSheet2 = PageControl->addPage("TabSheet2", "Оплата");
    TabSheet4 = PageControl->addPage("TabSheet4", "ClipBoard");
    // Starting state: the two entry pages are disabled and the whole page control is hidden, so
    // making the control visible isn't enough to allow entry. A page also has to be enabled
    // through setPageEnabled.
    PageControl->setPageEnabled(TabSheet1, false);
    PageControl->setPageEnabled(TabSheet2, false);
    PageControl->hide();
    // These calls must come after the addPage calls above: buildSalePage and buildPaymentPage use
    // TabSheet1 and TabSheet2 as the parents of what they create.
    buildSalePage();
    buildPaymentPage();
    buildClipboardPage();

    // Created without a parent and handed over by addLayout below, after which the outer layout
    // owns it. The widgets in it already belong to pnlMain.
    auto* top = new QHBoxLayout;
    top->addWidget(lblReadOnly);
    top->addStretch();
    top->addWidget(cbxFilter);
    auto* column = new QVBoxLayout(pnlMain);
    column->setContentsMargins(4, 2, 4, 2);
    column->addLayout(top);
    column->addWidget(PageControl);
}

// ---------------------------------------------------------------- page "Пассажир"

void TfrmSell::buildSalePage() {
    // The page is five group boxes side by side. Each is filled and laid out on its own, and the
    // boxes are put in one row at the end. The fields are connected to data later, in
    // bindControls, so nothing here may count on a value being present.
    QWidget* page = TabSheet1;

    // The sale: operation, pay kind, cashier, date, place.
    auto* sale = new ui::GroupBox("grpSale", "Продажа", page);
    dedOperType = new ui::DbLookupEdit("dedOperType", sale);
    dedPayType = new ui::DbLookupEdit("dedPayType", sale);
    dedPerson = new ui::DbLookupEdit("dedPerson", sale);
    dxDBDateEdit1 = new ui::DbDateEdit("dxDBDateEdit1", sale);
    Label21 = label("Label21", "Дата продажи", sale);
    dedFirstDate = new ui::DbDateEdit("dedFirstDate", sale);
    Label33 = label("Label33", "Дата первой продажи", sale);
    // The date of the first sale and its label are hidden as a pair. Label33 is a member for that
    // reason: other code must show or hide both together, or a caption is left without its field.
    // While they are hidden, row 4 of the grid takes no height.
    dedFirstDate->hide();
    Label33->hide();
    dxDBLookupEdit2 = new ui::DbLookupEdit("dxDBLookupEdit2", sale);
    edtValidator = new ui::DbEdit("edtValidator", sale);
    // For display alone: the number comes from dsValidator, a source of its own, and not from the
    // sale record that the other edits in this box write to.
    edtValidator->setReadOnly(true);
    SpeedButton1 = new ui::Button("SpeedButton1", "Копия", sale);
    SpeedButton1->setToolTip("Копирование данных");
    SpeedButton1->setFlat(true);
    auto* saleGrid = new QGridLayout(sale);
    saleGrid->addWidget(captionOf(dedOperType, "Операция", sale), 0, 0);
    saleGrid->addWidget(dedOperType, 0, 1);
    saleGrid->addWidget(captionOf(dedPayType, "Форма оплаты", sale), 1, 0);
    saleGrid->addWidget(dedPayType, 1, 1);
    saleGrid->addWidget(captionOf(dedPerson, "Кассир", sale), 2, 0);
    saleGrid->addWidget(dedPerson, 2, 1);
    saleGrid->addWidget(Label21, 3, 0);
    saleGrid->addWidget(dxDBDateEdit1, 3, 1);
    saleGrid->addWidget(Label33, 4, 0);
    saleGrid->addWidget(dedFirstDate, 4, 1);
    saleGrid->addWidget(captionOf(dxDBLookupEdit2, "Точка продажи", sale), 5, 0);
    saleGrid->addWidget(dxDBLookupEdit2, 5, 1);
    saleGrid->addWidget(captionOf(edtValidator, "Валидатор", sale), 6, 0);
    saleGrid->addWidget(edtValidator, 6, 1);
    saleGrid->addWidget(SpeedButton1, 7, 1, Qt::AlignRight);
    // Row 8 is empty and takes the spare height, which keeps rows 0 to 7 packed at the top. A
    // control added below the button must move this stretch row down. The other grids on this page
    // end the same way.
    saleGrid->setRowStretch(8, 1);
    for (QComboBox* list : {static_cast<QComboBox*>(dedOperType), static_cast<QComboBox*>(dedPayType),
                            static_cast<QComboBox*>(dedPerson), static_cast<QComboBox*>(dxDBLookupEdit2)}) {
        // By default a combo box sizes itself to its contents, and one long cashier or place name
        // would widen the whole column. With this policy the size hint comes from the minimum
        // length of 16 characters set next, whatever the list holds.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(16);
    }

    // The passenger, the document and the travel voucher.
    GroupBox1 = new ui::GroupBox("GroupBox1", "Пассажир", page);
    edtPasName = new ui::DbEdit("edtPasName", GroupBox1);
    ledFirm = new sale::ChoosingLookup("ledFirm", GroupBox1);
    // Shares firmRow with ledFirm. At the start ledFirm and sbnAdd are visible, edtFirm and
    // sbnSave hidden. Both edits have stretch 1, so exchanging one for the other leaves the row's
    // shape and the rest of the group as they were.
    edtFirm = new ui::DbEdit("edtFirm", GroupBox1);
    edtFirm->hide();
    sbnAdd = new ui::Button("sbnAdd", "+", GroupBox1);
    sbnAdd->setToolTip("Добавить фирму");
    sbnAdd->setFixedWidth(28);
    sbnSave = new ui::Button("sbnSave", "✓", GroupBox1);
    sbnSave->setToolTip("Добавить фирму");
    sbnSave->setFixedWidth(28);
    sbnSave->hide();
    edtDoverenost = new ui::CheckBox("edtDoverenost", "Доверенности нету", GroupBox1);
    edtDoverenost->hide();
    GroupBox2 = new ui::GroupBox("GroupBox2", "Удостоверяющий документ", GroupBox1);
    ledDocType = new sale::ChoosingLookup("ledDocType", GroupBox2);
    edtDocSeria = new ui::DbEdit("edtDocSeria", GroupBox2);
    edtDocNumber = new ui::DbEdit("edtDocNumber", GroupBox2);
    auto* documentGrid = new QGridLayout(GroupBox2);
    documentGrid->addWidget(captionOf(ledDocType, "Тип", GroupBox2), 0, 0);
    // Starts in column 1 and spans one row and three columns, so the document type lies over the
    // series and number pairs, which use columns 0 to 3 of the row below.
    documentGrid->addWidget(ledDocType, 0, 1, 1, 3);
    documentGrid->addWidget(captionOf(edtDocSeria, "Серия", GroupBox2), 1, 0);
    documentGrid->addWidget(edtDocSeria, 1, 1);
    documentGrid->addWidget(captionOf(edtDocNumber, "Номер", GroupBox2), 1, 2);
    documentGrid->addWidget(edtDocNumber, 1, 3);
    GroupBox8 = new ui::GroupBox("GroupBox8", "ВПД", GroupBox1);
    edtVpdSeria = new ui::DbEdit("edtVpdSeria", GroupBox8);
    edtVpdNumber = new ui::DbEdit("edtVpdNumber", GroupBox8);
    // This hint and Label80 are text alone; they check nothing. They stand in row 1 of the voucher
    // grid, in columns 1 and 3, each directly under the edit it describes.
    Label79 = label("Label79", "Серия ВПД  3-4 символа ", GroupBox8);
    Label80 = label("Label80", "№ ВПД  13 цифр", GroupBox8);
    for (ui::Label* hint : {Label79, Label80}) {
        hint->setFontColor(Qt::red);
        hint->hide();
    }
    auto* voucherGrid = new QGridLayout(GroupBox8);
    voucherGrid->addWidget(captionOf(edtVpdSeria, "Серия", GroupBox8), 0, 0);
    voucherGrid->addWidget(edtVpdSeria, 0, 1);
    voucherGrid->addWidget(captionOf(edtVpdNumber, "Номер", GroupBox8), 0, 2);
    voucherGrid->addWidget(edtVpdNumber, 0, 3);
    voucherGrid->addWidget(Label79, 1, 1);
    voucherGrid->addWidget(Label80, 1, 3);
    // Hiding the group hides the hints inside it too, but they were also hidden one by one above.
    // Showing the group therefore doesn't bring up the red texts; each has to be shown separately.
    GroupBox8->hide();
    dxDBLookupEdit5 = new ui::DbLookupEdit("dxDBLookupEdit5", GroupBox1);
    dxDBLookupEdit6 = new ui::DbLookupEdit("dxDBLookupEdit6", GroupBox1);
    auto* passengerGrid = new QGridLayout(GroupBox1);
    passengerGrid->addWidget(captionOf(edtPasName, "Фамилия, инициалы", GroupBox1), 0, 0);
    passengerGrid->addWidget(edtPasName, 0, 1, 1, 2);
    passengerGrid->addWidget(captionOf(ledFirm, "Организация", GroupBox1), 1, 0);
    auto* firmRow = new QHBoxLayout;
    firmRow->addWidget(ledFirm, 1);
    firmRow->addWidget(edtFirm, 1);
    firmRow->addWidget(sbnAdd);
    firmRow->addWidget(sbnSave);
    // The firm's controls sit in one nested row over columns 1 and 2, so the buttons appearing or
    // disappearing can't change the widths of the other rows' columns on their own account.
    passengerGrid->addLayout(firmRow, 1, 1, 1, 2);
    passengerGrid->addWidget(edtDoverenost, 2, 1, 1, 2);
    passengerGrid->addWidget(GroupBox2, 3, 0, 1, 3);
    passengerGrid->addWidget(GroupBox8, 4, 0, 1, 3);
    passengerGrid->addWidget(captionOf(dxDBLookupEdit5, "Код перевозки ВПД", GroupBox1), 5, 0);
    passengerGrid->addWidget(dxDBLookupEdit5, 5, 1, 1, 2);
    passengerGrid->addWidget(captionOf(dxDBLookupEdit6, "Страна", GroupBox1), 6, 0);
    passengerGrid->addWidget(dxDBLookupEdit6, 6, 1, 1, 2);
    passengerGrid->setRowStretch(7, 1);

    // The blank and the ticket's numbers.
    auto* blank = new ui::GroupBox("grpBlank", "Бланк", page);
    ledBSO = new ui::DbLookupEdit("ledBSO", blank);
    edtSeria = new ui::DbEdit("edtSeria", blank);
    edtSeria->hide();
    // Made by captionOf like a plain caption, but kept in a member, because it has to be hidden
    // and shown together with edtSeria.
    lblSeria = captionOf(edtSeria, "Серия", blank);
    lblSeria->hide();
    edtNumber = new ui::DbEdit("edtNumber", blank);
    edtNumber->setMinimumWidth(140);  // sixteen digits
    Label24 = label("Label24", "Номер", blank);
    Label34 = label("Label34", "В номере меньше 10 знаков!", blank);
    Label34->setFontColor(Qt::red);
    // The warning has a row of its own below the number. Hidden, it takes no height, and showing
    // it moves the rows beneath it down.
    Label34->hide();
    ledBSOFine = new ui::DbEdit("ledBSOFine", blank);
    Label25 = label("Label25", "№ к обмену", blank);
    dedIDCupon = new ui::DbEdit("dedIDCupon", blank);
    edBronNumber = new ui::DbEdit("edBronNumber", blank);
    Label65 = label("Label65", "Номер брони", blank);
    ledCarryType = new ui::DbLookupEdit("ledCarryType", blank);
    // Qt's default Tab order is the order of creation, not the place in the layout. With no
    // explicit order set, Tab reaches ledCarryType before this edit, although the grid puts
    // dedCPUI in row 7 and ledCarryType in row 8. Keep this in mind when moving constructor calls.
    dedCPUI = new ui::DbEdit("dedCPUI", blank);
    dbeRZD_Trace = new ui::DbEdit("dbeRZD_Trace", blank);
    Label28 = label("Label28", "Ж/д", blank);
    dbeRZD_Trace->hide();
    Label28->hide();
    auto* blankGrid = new QGridLayout(blank);
    blankGrid->addWidget(captionOf(ledBSO, "БСО", blank), 0, 0);
    blankGrid->addWidget(ledBSO, 0, 1);
    blankGrid->addWidget(lblSeria, 1, 0);
    blankGrid->addWidget(edtSeria, 1, 1);
    blankGrid->addWidget(Label24, 2, 0);
    blankGrid->addWidget(edtNumber, 2, 1);
    blankGrid->addWidget(Label34, 3, 1);
    blankGrid->addWidget(Label25, 4, 0);
    blankGrid->addWidget(ledBSOFine, 4, 1);
    blankGrid->addWidget(captionOf(dedIDCupon, "Серийный номер", blank), 5, 0);
    blankGrid->addWidget(dedIDCupon, 5, 1);
    blankGrid->addWidget(Label65, 6, 0);
    blankGrid->addWidget(edBronNumber, 6, 1);
    blankGrid->addWidget(captionOf(dedCPUI, "CPUI", blank), 7, 0);
    blankGrid->addWidget(dedCPUI, 7, 1);
    blankGrid->addWidget(captionOf(ledCarryType, "Вид перевозки", blank), 8, 0);
    blankGrid->addWidget(ledCarryType, 8, 1);
    blankGrid->addWidget(Label28, 9, 0);
    blankGrid->addWidget(dbeRZD_Trace, 9, 1);
    blankGrid->setRowStretch(10, 1);

    // The coupon being entered and its flight.
    GroupBox7 = new ui::GroupBox("GroupBox7", "Авиа", page);
    DBEdit1 = new ui::DbEdit("DBEdit1", GroupBox7);
    // The coupon's number can't be typed over; it is shown next to the navigator, which moves
    // through the same records, so the two read as one control.
    DBEdit1->setReadOnly(true);
    DBEdit1->setMaximumWidth(50);
    DBNavigator1 = new ui::DbNavigator("DBNavigator1", GroupBox7);
    // A new coupon takes the next number, so it stands after the last one:
    // "◀" from it goes back to the coupon before.
    DBNavigator1->setInsertAppends(true);
    // Seven of the navigator's buttons: those for the first and last record and for refresh are
    // left out, so one moves through the coupons a step at a time.
    DBNavigator1->setVisibleButtons({ui::DbNavigator::Button::Prior, ui::DbNavigator::Button::Next,
                                     ui::DbNavigator::Button::Insert, ui::DbNavigator::Button::Delete,
                                     ui::DbNavigator::Button::Edit, ui::DbNavigator::Button::Post,
                                     ui::DbNavigator::Button::Cancel});
    cheSTRO = new ui::DbCheckEdit("cheSTRO", "Стоповер", GroupBox7);
    ledAir = new ui::DbLookupEdit("ledAir", GroupBox7);
    dbeCode = new ui::DbEdit("dbeCode", GroupBox7);
    // Read-only because it is bound to the airline list and not to the coupon: typing here would
    // change the airline's own record.
    dbeCode->setReadOnly(true);
    dbeCode->setMaximumWidth(60);
    dxDBDateEdit2 = new ui::DbDateEdit("dxDBDateEdit2", GroupBox7);
    Label29 = label("Label29", "Дата вылета", GroupBox7);
    edFlight = new ui::DbEdit("edFlight", GroupBox7);
    Label41 = label("Label41", "Рейс №", GroupBox7);
    edTarif_Code = new ui::DbEdit("edTarif_Code", GroupBox7);
    auto* couponGrid = new QGridLayout(GroupBox7);
    couponGrid->addWidget(captionOf(DBEdit1, "Купон", GroupBox7), 0, 0);
    auto* couponRow = new QHBoxLayout;
    couponRow->addWidget(DBEdit1);
    couponRow->addWidget(DBNavigator1);
    couponRow->addStretch();
    couponGrid->addLayout(couponRow, 0, 1);
    // The check box carries its own caption, so column 0 of this row stays empty.
    couponGrid->addWidget(cheSTRO, 1, 1);
    couponGrid->addWidget(captionOf(ledAir, "А/К", GroupBox7), 2, 0);
    auto* airRow = new QHBoxLayout;
    airRow->addWidget(ledAir, 1);
    airRow->addWidget(dbeCode);
    couponGrid->addLayout(airRow, 2, 1);
    couponGrid->addWidget(Label29, 3, 0);
    couponGrid->addWidget(dxDBDateEdit2, 3, 1);
    couponGrid->addWidget(Label41, 4, 0);
    couponGrid->addWidget(edFlight, 4, 1);
    couponGrid->addWidget(captionOf(edTarif_Code, "Код тарифа", GroupBox7), 5, 0);
    couponGrid->addWidget(edTarif_Code, 5, 1);
    couponGrid->setRowStretch(6, 1);

    // The route: its points, and the city of the next one.
    auto* route = new ui::GroupBox("grpRoute", "Маршрут", page);
    DBGridTrace = new ui::DbGrid("DBGridTrace", route);
    DBGridTrace->setReadOnly(true);
    DBGridTrace->addColumn("lkpCity", "Город");
    DBGridTrace->setToolTip("Дважды кликните мышкой\r\nдля вызова ввода маршрута");
    dxDBLookupEdit1 = new sale::ChoosingLookup("dxDBLookupEdit1", route);
    auto* routeColumn = new QVBoxLayout(route);
    // The grid takes the spare height, and the city lookup keeps its natural height below it. Both
    // are bound to dsTrace, so the lookup edits the route point that is current in the grid.
    routeColumn->addWidget(DBGridTrace, 1);
    routeColumn->addWidget(dxDBLookupEdit1);

    // The stretch factors add up to 15, so spare width is shared as 3, 4, 3, 3 and 2 parts; the
    // passenger group gets the most and the route the least, within the limits the controls set.
    auto* columns = new QHBoxLayout(page);
    columns->addWidget(sale, 3);
    columns->addWidget(GroupBox1, 4);
    columns->addWidget(blank, 3);
    columns->addWidget(GroupBox7, 3);
    columns->addWidget(route, 2);
}

// ---------------------------------------------------------------- page "Оплата"

void TfrmSell::buildPaymentPage() {
    // Built in three columns with the notes line below. Controls that may be hidden or relabelled
    // are members; boxes that stay as they are, such as grpAmounts, are local and live on as
    // children of the page.
    QWidget* page = TabSheet2;

    // The amounts: cash column, and the payment-order column ("п/п") beside it.
    auto* amounts = new ui::GroupBox("grpAmounts", "Суммы", page);
    dedPrice = amountEdit<ui::DbCurrencyEdit>("dedPrice", amounts);
    dedPriceP = amountEdit<ui::DbCurrencyEdit>("dedPriceP", amounts);
    cedTakcaRU = amountEdit<ui::DbCurrencyEdit>("cedTakcaRU", amounts);
    cedTakcaRUPP = amountEdit<ui::DbCurrencyEdit>("cedTakcaRUPP", amounts);
    dedCKS = amountEdit<ui::DbNumberEdit>("dedCKS", amounts);
    dedCKSPP = amountEdit<ui::DbNumberEdit>("dedCKSPP", amounts);
    dedAGS = amountEdit<ui::DbNumberEdit>("dedAGS", amounts);
    dedAGSPP = amountEdit<ui::DbNumberEdit>("dedAGSPP", amounts);
    dedFuel = amountEdit<ui::DbNumberEdit>("dedFuel", amounts);
    dedFuelP = amountEdit<ui::DbNumberEdit>("dedFuelP", amounts);
    edtItog = amountEdit<ui::DbNumberEdit>("edtItog", amounts);
    edtItogPP = amountEdit<ui::DbNumberEdit>("edtItogPP", amounts);
    dedIVU = amountEdit<ui::DbNumberEdit>("dedIVU", amounts);
    dedIVUP = amountEdit<ui::DbNumberEdit>("dedIVUP", amounts);
    dedBron = amountEdit<ui::DbNumberEdit>("dedBron", amounts);
    dedBronP = amountEdit<ui::DbNumberEdit>("dedBronP", amounts);
    dedBackPay = amountEdit<ui::DbNumberEdit>("dedBackPay", amounts);
    dedBackPayP = amountEdit<ui::DbNumberEdit>("dedBackPayP", amounts);
    edtSborVPD = amountEdit<ui::DbNumberEdit>("edtSborVPD", amounts);
    edtSborVPDP = amountEdit<ui::DbNumberEdit>("edtSborVPDP", amounts);
    edtFine = amountEdit<ui::DbNumberEdit>("edtFine", amounts);
    dxDBCurrencyEdit1 = amountEdit<ui::DbCurrencyEdit>("dxDBCurrencyEdit1", amounts);
    edtAfes = amountEdit<ui::DbNumberEdit>("edtAfes", amounts);
    Label8 = label("Label8", "Тариф", amounts);
    Label9 = label("Label9", "ТаксаRU", amounts);
    Label11 = label("Label11", "АГС", amounts);
    Label49 = label("Label49", "Топливный", amounts);
    Label39 = label("Label39", "Штраф", amounts);
    Label55 = label("Label55", "Сбор за МСО", amounts);
    Label48 = label("Label48", "Афес", amounts);
    Label44 = label("Label44", "п/п", amounts);
    for (ui::DbNumberEdit* total : {edtItog, edtItogPP}) {
        // The totals show computed fields and aren't for typing. Being disabled as well as
        // read-only takes them out of the Tab chain, so the user goes straight from one entry
        // field to the next.
        total->setReadOnly(true);
        total->setEnabled(false);
    }
    auto* grid = new QGridLayout(amounts);
    // The heading of the payment-order column fills row 0, which is why the counter below starts
    // at 1.
    grid->addWidget(Label44, 0, 2, Qt::AlignHCenter);
    int row = 1;
    // Adds one line to the grid and moves the counter on, so the order of the calls is the order
    // on screen. The caption and the cash edit must not be null; the payment-order edit may be.
    // The buddy is set here because labels made by label() have none; for those from captionOf it
    // just sets the same buddy again.
    auto addRow = [&](QWidget* caption, QWidget* cash, QWidget* order) {
        if (auto* label = qobject_cast<QLabel*>(caption)) label->setBuddy(cash);
        grid->addWidget(caption, row, 0);
        grid->addWidget(cash, row, 1);
        if (order) grid->addWidget(order, row, 2);
        ++row;
    };
    addRow(Label8, dedPrice, dedPriceP);
    addRow(Label9, cedTakcaRU, cedTakcaRUPP);
    addRow(captionOf(dedCKS, "Прочие", amounts), dedCKS, dedCKSPP);
    addRow(Label11, dedAGS, dedAGSPP);
    addRow(Label49, dedFuel, dedFuelP);
    addRow(captionOf(edtItog, "Итого", amounts), edtItog, edtItogPP);
    addRow(captionOf(dedIVU, "ИВУ", amounts), dedIVU, dedIVUP);
    addRow(captionOf(dedBron, "Бронь", amounts), dedBron, dedBronP);
    addRow(captionOf(dedBackPay, "За возврат", amounts), dedBackPay, dedBackPayP);
    // A caption of two lines made of two labels in a plain container. The container isn't a
    // QLabel, so the cast in addRow gives null and no buddy is set for this row.
    auto* baggage = new QWidget(amounts);
    auto* baggageLines = new QVBoxLayout(baggage);
    baggageLines->setContentsMargins(0, 0, 0, 0);
    baggageLines->setSpacing(0);
    baggageLines->addWidget(new ui::Label("lbledtSborVPD", "Сверхнорм.", baggage));
    baggageLines->addWidget(new ui::Label("lbledtSborVPD2", "багаж", baggage));
    addRow(baggage, edtSborVPD, edtSborVPDP);
    // The last three rows have no payment-order edit, hence the null pointer; column 2 stays empty
    // there.
    addRow(Label39, edtFine, nullptr);
    addRow(Label55, dxDBCurrencyEdit1, nullptr);
    addRow(Label48, edtAfes, nullptr);
    // After thirteen rows the counter stands at 14, the first free row, which takes the spare
    // height. Because it uses the counter, this line stays right when a row is added above it.
    grid->setRowStretch(row, 1);
    // The payment-order column shows only for the combined pay kind.
    for (QWidget* w : std::initializer_list<QWidget*>{dedPriceP, cedTakcaRUPP, dedCKSPP, dedAGSPP,
                                                      edtItogPP, dedFuelP, dedIVUP, dedBronP,
                                                      dedBackPayP, edtSborVPDP, Label44})
        w->hide();
    // These three rows start hidden, each edit together with its label, and so take no height
    // until they are shown. The list type is spelled out because edits and labels are different
    // classes and the compiler couldn't deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{edtFine, Label39, dxDBCurrencyEdit1, Label55,
                                                      edtAfes, Label48})
        w->hide();

    // The commission, the fare class and the sale's other amounts.
    GroupBox4 = new ui::GroupBox("GroupBox4", "Комиссия", page);
    edPersent = amountEdit<ui::DbNumberEdit>("edPersent", GroupBox4);
    dedCommission = amountEdit<ui::DbNumberEdit>("dedCommission", GroupBox4);
    auto* commissionGrid = new QGridLayout(GroupBox4);
    commissionGrid->addWidget(captionOf(edPersent, "% комиссии", GroupBox4), 0, 0);
    commissionGrid->addWidget(edPersent, 0, 1);
    commissionGrid->addWidget(captionOf(dedCommission, "Сумма комисии", GroupBox4), 1, 0);
    commissionGrid->addWidget(dedCommission, 1, 1);

    auto* fare = new ui::GroupBox("grpFare", "Тариф", page);
    ledTARIFFTYPE = new ui::DbLookupEdit("ledTARIFFTYPE", fare);
    Label30 = label("Label30", "Класс тарифа", fare);
    ledCurrency = new ui::DbLookupEdit("ledCurrency", fare);
    cedPriceUE = amountEdit<ui::DbCurrencyEdit>("cedPriceUE", fare);
    edK95 = new ui::DbEdit("edK95", fare);
    auto* fareGrid = new QGridLayout(fare);
    fareGrid->addWidget(Label30, 0, 0);
    fareGrid->addWidget(ledTARIFFTYPE, 0, 1);
    fareGrid->addWidget(captionOf(ledCurrency, "Валюта", fare), 1, 0);
    fareGrid->addWidget(ledCurrency, 1, 1);
    fareGrid->addWidget(captionOf(cedPriceUE, "Тариф, уе", fare), 2, 0);
    fareGrid->addWidget(cedPriceUE, 2, 1);
    fareGrid->addWidget(captionOf(edK95, "№ К95", fare), 3, 0);
    fareGrid->addWidget(edK95, 3, 1);

    auto* totals = new ui::GroupBox("grpTotals", "Итоги", page);
    dedTaxNDS = amountEdit<ui::DbNumberEdit>("dedTaxNDS", totals);
    // A format without decimals, unlike the money format used in the grids.
    dedTaxNDS->setDisplayFormat("0");
    // Stands beside the VAT amount but belongs to another record: this mark is bound to the sale's
    // NDS field, while the amount goes to TAXNDS of the coupon.
    dxDBCheckEdit1 = new ui::DbCheckEdit("dxDBCheckEdit1", "НДС", totals);
    edtCountAll = amountEdit<ui::DbNumberEdit>("edtCountAll", totals);
    edtCountPass = amountEdit<ui::DbNumberEdit>("edtCountPass", totals);
    for (ui::DbNumberEdit* total : {edtCountAll, edtCountPass}) {
        total->setReadOnly(true);
        total->setEnabled(false);
    }
    CheckBox1 = new ui::CheckBox("CheckBox1", "Расчет", totals);
    // A plain check box that bindControls leaves unbound, so its state lives in the control alone
    // and starts as checked each time the page is built.
    CheckBox1->setChecked(true);
    Label40 = label("Label40", "ОШИБКА", totals);
    Label40->setFontColor(Qt::red);
    Label40->hide();
    auto* totalsGrid = new QGridLayout(totals);
    totalsGrid->addWidget(captionOf(dedTaxNDS, "НДС", totals), 0, 0);
    totalsGrid->addWidget(dedTaxNDS, 0, 1);
    totalsGrid->addWidget(dxDBCheckEdit1, 0, 2);
    // The line break keeps this long caption from widening the caption column of the whole box.
    totalsGrid->addWidget(captionOf(edtCountAll, "Итого к \r\nперечислению", totals), 1, 0);
    totalsGrid->addWidget(edtCountAll, 1, 1);
    totalsGrid->addWidget(captionOf(edtCountPass, "Всего с пассажира", totals), 2, 0);
    totalsGrid->addWidget(edtCountPass, 2, 1);
    totalsGrid->addWidget(CheckBox1, 3, 1);
    totalsGrid->addWidget(Label40, 3, 2);

    // The tax lines of the sale.
    GroupBox3 = new ui::GroupBox("GroupBox3", "Tax", page);
    auto* interline = label("lblInterline", "Таксы по интейлайну", GroupBox3);
    dxDBGrid2 = new ui::DbGrid("dxDBGrid2", GroupBox3);
    // The grid as a whole stays editable, with read-only set per column: the key is visible but
    // locked, IDSELL is hidden and locked, and the code and the amount can be typed.
    dxDBGrid2->addColumn("IDTAXES").setReadOnly(true);
    dxDBGrid2->addColumn("TAXCODE", "Код");
    dxDBGrid2->addColumn("TAXSUMMA", "Сумма").setDisplayFormat(kMoney);
    dxDBGrid2->addColumn("IDSELL").setVisible(false).setReadOnly(true);
    DBNavigator2 = new ui::DbNavigator("DBNavigator2", GroupBox3);
    auto* taxColumn = new QVBoxLayout(GroupBox3);
    taxColumn->addWidget(interline);
    taxColumn->addWidget(dxDBGrid2, 1);
    taxColumn->addWidget(DBNavigator2);

    edtNotes = new ui::DbEdit("edtNotes", page);

    // The three boxes in the middle keep their natural height at the top, and the stretch after
    // them takes the rest. The layout has no parent until columns adopts it.
    auto* middle = new QVBoxLayout;
    middle->addWidget(GroupBox4);
    middle->addWidget(fare);
    middle->addWidget(totals);
    middle->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(amounts, 3);
    columns->addLayout(middle, 3);
    columns->addWidget(GroupBox3, 3);
    auto* notes = new QHBoxLayout;
    notes->addWidget(captionOf(edtNotes, "Примечание", page));
    notes->addWidget(edtNotes, 1);
    auto* pageColumn = new QVBoxLayout(page);
    // The stretch of 1 gives the spare height to the three columns, so the notes line stays one
    // edit high at the bottom.
    pageColumn->addLayout(columns, 1);
    pageColumn->addLayout(notes);
}

// ---------------------------------------------------------------- bindings

void TfrmSell::bindControls() {
    // Needs dmMain to be set and every control used below to be created, since neither is tested
    // for null. Call it after the build methods. The controls receive addresses of sources that
    // live inside the data module.
    TdmMain& dm = *dmMain;
    dxDBGrid1->bind(&dm.dsvSells);
    // The grid, its navigator and the sale edits below share dsSell, so they work on the same
    // current record. The coupon controls are tied together through dsCupon in the same way.
    dxDBGrid->bind(&dm.dsSell);
    DBNavigator->bind(&dm.dsSell);
    grdCupon->bind(&dm.dsCupon);

    // Two links in one call: the field of the edited record that stores the choice, and the list
    // it is chosen from, with its key and the column to show. The stored field and the list's key
    // needn't share a name: for the place, IDPLACE of the sale holds a PLACE_ID from dsPlace.
    auto lookup = [](ui::DbLookupEdit* edit, db::DataSource* source, const char* field,
                     db::DataSource* list, const char* key, const char* shown) {
        edit->bind(source, field);
        edit->setList(list, key, shown);
    };
    lookup(dedPayType, &dm.dsSell, "PAYCODE", &dm.dsPayType, "IDPAYTYPE", "PAYTYPENAME");
    lookup(dedOperType, &dm.dsSell, "IDOPERATIONTYPE", &dm.dsOperationType, "IDOPERATIONTYPE",
           "OPERATIONNAME");
    lookup(dedPerson, &dm.dsSell, "IDPERSON", &dm.dsPerson, "IDPERSON", "PERSONNAME");
    dxDBDateEdit1->bind(&dm.dsSell, "SELLDATE");
    lookup(dxDBLookupEdit2, &dm.dsSell, "IDPLACE", &dm.dsPlace, "PLACE_ID", "PLACE_NAME");
    edtValidator->bind(&dm.dsValidator, "VALIDATORNUMBER");
    dedFirstDate->bind(&dm.dsSell, "FIRSTDATE");

    edtPasName->bind(&dm.dsPassenger, "PASSENGERNAME");
    ledFirm->bind(&dm.dsPassenger, "IDFIRM");
    ledFirm->setList(&dm.dsFirm, "IDFIRM", "FIRMNAME");
    // Bound to the name in the firm list, whereas ledFirm stores the firm's key in the passenger
    // record. Typing here changes the firm itself, not the passenger's choice of firm.
    edtFirm->bind(&dm.dsFirm, "FIRMNAME");
    edtDocSeria->bind(&dm.dsPassenger, "DOCUMENTSERIA");
    edtDocNumber->bind(&dm.dsPassenger, "DOCUMENTNUMBER");
    // The one lookup here that gets no setList call; it is bound by its field alone.
    ledDocType->bind(&dm.dsPassenger, "lkpDocType");
    edtVpdSeria->bind(&dm.dsPassenger, "VPDSERIA");
    edtVpdNumber->bind(&dm.dsPassenger, "VPDNUMBER");
    lookup(dxDBLookupEdit5, &dm.dsSell, "IDPKP", &dm.dsPKP, "PKPID", "PKP");
    lookup(dxDBLookupEdit6, &dm.dsSell, "IDCOUNTRY", &dm.dsCountry, "ID_AURA", "LNAME_RUS");

    lookup(ledBSO, &dm.dsSell, "IDBSO", &dm.dsBSO, "IDBSO", "BSONAME");
    edtNumber->bind(&dm.dsSell, "BSONUMBER");
    // Numbers looked up as a blank's are never cut to another blank's.
    edtNumber->refuseLongText(mvschema::blankNumberTooLong);
    edtSeria->bind(&dm.dsSell, "BSOSERIA");
    ledBSOFine->bind(&dm.dsSell, "IDBSOFINE");
    // The same refusal applies to four edits: edtNumber, this one, dedIDCupon and edK95. Another
    // edit that takes a blank's number should be given it too.
    ledBSOFine->refuseLongText(mvschema::blankNumberTooLong);
    dedIDCupon->bind(&dm.dsSell, "IDNUMBER");
    dedIDCupon->refuseLongText(mvschema::blankNumberTooLong);
    edBronNumber->bind(&dm.dsSell, "BRONNUMBER");
    // Shows the prefix from the current row of dsAirCompany, the same source that ledAir uses as
    // its list.
    dbeCode->bind(&dm.dsAirCompany, "AIRCOMPANY_PREFICS");
    lookup(ledCarryType, &dm.dsSell, "IDCARRYTYPE", &dm.dsCarryType, "IDCARRYTYPE",
           "CARRYTYPENAME");
    dedCPUI->bind(&dm.dsSell, "CPUI");
    dbeRZD_Trace->bind(&dm.dsSell, "TRACE_RZD");

    DBEdit1->bind(&dm.dsCupon, "CUPONNUMBER");
    DBNavigator1->bind(&dm.dsCupon);
    cheSTRO->bind(&dm.dsCupon, "STO");
    lookup(ledAir, &dm.dsCupon, "AIRID", &dm.dsAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE");
    dxDBDateEdit2->bind(&dm.dsCupon, "DATEDEPART");
    edTarif_Code->bind(&dm.dsCupon, "TARIF_CODE");
    edFlight->bind(&dm.dsCupon, "FLIGHT");

    DBGridTrace->bind(&dm.dsTrace);
    dxDBLookupEdit1->bind(&dm.dsTrace, "CITYFROM");
    dxDBLookupEdit1->setList(&dm.dsCity, "IDCITY", "CITYCODE");

    // Pairs each amount edit with its coupon field; the loop after the table binds them all to
    // dsCupon. An amount edit added to the page stays unconnected until it is listed here.
    // DbCurrencyEdit objects fit because they convert to DbNumberEdit pointers. TAXRU appears
    // twice on purpose of the layout: cedTakcaRU and dxDBCurrencyEdit1 are two edits on one field.
    const std::pair<ui::DbNumberEdit*, const char*> amounts[] = {
        {dedPrice, "PRICE"},         {dedPriceP, "PRICEP"},      {cedTakcaRU, "TAXRU"},
        {cedTakcaRUPP, "TAXRUP"},    {dedCKS, "CKS"},            {dedCKSPP, "CKSP"},
        {dedAGS, "AGS"},             {dedAGSPP, "AGSP"},         {dedFuel, "FUEL"},
        {dedFuelP, "FUELP"},         {edtItog, "ITOGO"},         {edtItogPP, "ITOGP"},
        {edPersent, "PERSENT"},      {dedCommission, "COMMISION"}, {edtCountAll, "VSEGO"},
        {dedIVU, "IVU"},             {dedIVUP, "IVUP"},          {dedBron, "BRON"},
        {dedBronP, "BRONP"},         {dedBackPay, "BACKPAY"},    {dedBackPayP, "BACKPAYP"},
        {edtSborVPD, "SBORVPD"},     {edtSborVPDP, "SBORVPDP"},  {edtAfes, "AFES"},
        {dedTaxNDS, "TAXNDS"},       {edtFine, "FINE"},          {edtCountPass, "VSEGOSPASS"},
        {dxDBCurrencyEdit1, "TAXRU"}};
    for (const auto& [edit, field] : amounts) edit->bind(&dm.dsCupon, field);
    // Kept out of the table above because CURS belongs to the sale record and not to the coupon.
    cedPriceUE->bind(&dm.dsSell, "CURS");
    dxDBCheckEdit1->bind(&dm.dsSell, "NDS");
    lookup(ledTARIFFTYPE, &dm.dsSell, "IDTARIFF", &dm.dsTariffType, "IDTARIFFTYPE", "TARIFFNAME");
    lookup(ledCurrency, &dm.dsSell, "IDCURRENCY", &dm.dsCurrency, "IDCURRENCY", "CODECURRENCY");
    edK95->bind(&dm.dsSell, "K95NUMBER");
    edK95->refuseLongText(mvschema::blankNumberTooLong);
    edtNotes->bind(&dm.dsSell, "NOTES");
    // The tax grid and its navigator share dsTaxes, so the navigator's buttons act on the line
    // that is current in the grid.
    dxDBGrid2->bind(&dm.dsTaxes);
    DBNavigator2->bind(&dm.dsTaxes);
}

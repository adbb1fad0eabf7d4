/*
 * Defines the windows from which partner letters, cash reports and coupon registers are started.
 * Each constructor hands a filled Form to the TfrmReportWindow base and then fetches by name the
 * lookup boxes it keeps pointers to. ChooseReport turns the selectors into a letter, day-rows or
 * register job, or returns nullopt when the selected index has no report. Where a register needs
 * more than the common parameters, AddParams calls the base and then adds its own. Several forms
 * take addresses of queries inside dmMain, so dmMain must exist before those windows are
 * constructed.
 */
#include "reports/partners/partner_windows.h"

#include "core/mv_dm.h"
#include "reports/letters/letter_window.h"
#include "reports/partners/partner_letters.h"
#include "reports/partners/rovend_registers.h"
#include "reports/registers/named_registers.h"
#include "reports/partners/tzl_reports.h"

TfrmReportRovendRP::TfrmReportRovendRP()
    : TfrmReportWindow(letters::letterForm("frmReportRovendRP", "Расчетное письмо")) {}

// No selector is consulted here: the window has one letter, so a job is returned on each call.
std::optional<reports::ReportJob> TfrmReportRovendRP::ChooseReport() {
    return reports::letterJob(partners::rovendLetter());
}

TfrmReportRovendVVL::TfrmReportRovendVVL()
    : TfrmReportWindow(letters::letterForm("frmReportRovendVVL", "Местные авиалинии")) {}

std::optional<reports::ReportJob> TfrmReportRovendVVL::ChooseReport() {
    return reports::letterJob(partners::rovendLocalLetter());
}

TfrmReportTZL_sub::TfrmReportTZL_sub()
    : TfrmReportWindow(letters::letterForm("frmReportTZL_sub", "Отчет субагента")) {}

std::optional<reports::ReportJob> TfrmReportTZL_sub::ChooseReport() {
    return reports::letterJob(partners::tzlSubagentReport());
}

namespace {

TfrmReportWindow::Form cashForm() {
    using Box = TfrmReportWindow::LookupBox;
    TfrmReportWindow::Form form;
    form.name = "frmReportKassaTZL";
    form.caption = "Кассовый отчет";
    form.monthPeriod = true;
    // The first string of an entry is the name the constructor passes to lookupBoxNamed, so the
    // two spellings must change together.
    form.lookupBoxes = {{"cmbKassa", "Label3", "Касса", Box::List::Place, partners::kPlace},
                        {"cmbKassir", "Label4", "Кассир", Box::List::Person, partners::kPerson}};
    return form;
}

}  // namespace

// The base is initialised before the members, which is why lookupBoxNamed can already find the
// boxes that cashForm described.
TfrmReportKassaTZL::TfrmReportKassaTZL()
    : TfrmReportWindow(cashForm()), cmbKassa(lookupBoxNamed("cmbKassa")), cmbKassir(lookupBoxNamed("cmbKassir")) {}

std::optional<reports::ReportJob> TfrmReportKassaTZL::ChooseReport() {
    return reports::dayRowsJob(partners::tzlCashReport());
}

namespace {

// Same shape as cashForm without the cashier box; the place box keeps the name cmbKassa and the
// key kPlace.
TfrmReportWindow::Form takingsForm() {
    TfrmReportWindow::Form form;
    form.name = "frmReportSpravkaTZL";
    form.caption = "Справка о распределении выручки в кассе";
    form.monthPeriod = true;
    form.lookupBoxes = {{"cmbKassa", "Label3", "Касса", TfrmReportWindow::LookupBox::List::Place, partners::kPlace}};
    return form;
}

}  // namespace

TfrmReportSpravkaTZL::TfrmReportSpravkaTZL() : TfrmReportWindow(takingsForm()), cmbKassa(lookupBoxNamed("cmbKassa")) {}

std::optional<reports::ReportJob> TfrmReportSpravkaTZL::ChooseReport() {
    return reports::dayRowsJob(partners::tzlTakingsStatement());
}

namespace {

// The position in this list is the item number that addCarriageName receives, so reordering the
// items changes which text goes into a title.
const QStringList kCarriages{"ВВЛ", "МВЛ", "ИНТ"};

// A register window of the Ровенд pack: the operation list, the carriage
// group disabled in the form and enabled unless ReportCarryType is set.
TfrmReportWindow::Form rovendForm(const char* name, const char* caption) {
    TfrmReportWindow::Form form;
    form.name = name;
    form.caption = caption;
    // The order matters: the 7J and clearing-house windows switch on this index, with 0 for sales,
    // 1 for refunds and 2 for exchanges.
    form.variants = {"Продажа", "Возврат", "Обмен"};
    form.carriageItems = kCarriages;
    form.carriageEnabled = false;
    form.carriagePolicy = TfrmReportWindow::CarriagePolicy::EnableUnlessCarryTypeSet;
    form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
    return form;
}

// Item 1 gives "МВЛ". An index outside the list, such as -1 or 3, still sets the parameter, to an
// empty text, so a title bound to it ends after its fixed words.
void addCarriageName(reports::Params& params, int item) {
    params.set(partners::kCarriageName, item >= 0 && item < kCarriages.size() ? kCarriages[item].toStdString() : "");
}

}  // namespace

TfrmReportCupon7J::TfrmReportCupon7J()
    : TfrmReportWindow(rovendForm("frmReportCupon7J", "Реестр купонов АК Tajikistan Airlines")) {}

std::optional<reports::ReportJob> TfrmReportCupon7J::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(partners::rovend7JSaleRegister());
    case 1: return reports::registerJob(partners::rovend7JRefundRegister());
    case 2: return reports::registerJob(partners::rovend7JExchangeRegister());
    default: return std::nullopt;
    }
}

void TfrmReportCupon7J::AddParams(reports::Params& params) const {
    // The base call supplies the parameters common to the windows; without it the register would
    // get the carriage name alone.
    TfrmReportWindow::AddParams(params);
    addCarriageName(params, carriage());
}

TfrmReportReestrRovend::TfrmReportReestrRovend()
    : TfrmReportWindow(rovendForm("frmReportReestrRovend", "Реестр пачки")) {
    // This window reuses the Ровенд form but has one register, so the operation list is switched
    // off once the base has created it. AddParams is not overridden, because the pack register's
    // header binds no carriage name.
    cmbCuponType->setEnabled(false);
}

std::optional<reports::ReportJob> TfrmReportReestrRovend::ChooseReport() {
    return reports::registerJob(partners::rovendPackRegister());
}

// The lambda builds the form before the base exists, so it captures nothing and must not touch the
// window.
TfrmReportRovendTKP::TfrmReportRovendTKP()
    : TfrmReportWindow([] {
          using Box = TfrmReportWindow::LookupBox;
          TfrmReportWindow::Form form = rovendForm("frmReportRovendTKP", "Реестр купонов ТКП");
          // The key is a stem: airlineLine in the registers reads "AirlineName" and
          // "AirlineChosen", both built from it.
          form.lookupBoxes = {{"DBLookupComboBox2", "Label4", "АК", Box::List::AirCompany, partners::kAirline}};
          return form;
      }()),
      DBLookupComboBox2(lookupBoxNamed("DBLookupComboBox2")) {}

std::optional<reports::ReportJob> TfrmReportRovendTKP::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(partners::rovendClearingSaleRegister());
    case 1: return reports::registerJob(partners::rovendClearingRefundRegister());
    case 2: return reports::registerJob(partners::rovendClearingExchangeRegister());
    default: return std::nullopt;
    }
}

void TfrmReportRovendTKP::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    addCarriageName(params, carriage());
}

TfrmReportCupon423::TfrmReportCupon423()
    : TfrmReportWindow([] {
          TfrmReportWindow::Form form;
          form.name = "frmReportCupon423";
          form.caption = "Реестр купонов АК КМВ";
          form.variants = {"Продажа и Аннулирование", "Возврат", "Обмен", ""};
          form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
          return form;
      }()) {}

std::optional<reports::ReportJob> TfrmReportCupon423::ChooseReport() {
    switch (variant()) {
    case 0: return reports::registerJob(partners::kmvSaleRegister());
    case 1: return reports::registerJob(registers::vimaviaReturnRegister());
    case 2: return reports::registerJob(registers::vimaviaExchangeRegister());
    // Index 3, the empty item, ends here, so choosing it starts no report.
    default: return std::nullopt;
    }
}

void TfrmReportCupon423::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // The blank type comes from a setting, not from a control, and is converted each time the
    // parameters are gathered. The sale register compares IDBSO with it.
    params.set(reports::param::kBlank, reports::blankTypeSetting("KMV", dmMain->ReportKMV));
}

TfrmReportCuponTZL_PP::TfrmReportCuponTZL_PP()
    : TfrmReportWindow([] {
          using Box = TfrmReportWindow::LookupBox;
          TfrmReportWindow::Form form;
          form.name = "frmReportCuponTZL_PP";
          form.caption = "Реестр купонов";
          form.lookups = {&dmMain->qryPayType, &dmMain->qryBSO};
          form.lookupBoxes = {{"cmbBSO", "Label3", "БСО", Box::List::BSO, reports::param::kBlank}};
          return form;
      }()),
      rgReestr(new reports::RadioGroup("rgReestr", "Реестр",
                                       {"Тариф по п/п", "Продаж S7", "Возврат S7", "Использования К-95", "МСО S7",
                                        "Аннулированных"},
                                       this)),
      cmbBSO(lookupBoxNamed("cmbBSO")) {
    // The radio group is not described in the Form, so it is handed to the base separately, after
    // the base has been built.
    addControl(rgReestr);
}

std::optional<reports::ReportJob> TfrmReportCuponTZL_PP::ChooseReport() {
    // The item number goes to tzlRegister unchanged, so the order of the radio captions must match
    // its numbering, from 0 for "Тариф по п/п" to 5 for "Аннулированных". A negative index means
    // no job.
    int item = rgReestr->itemIndex();
    if (item < 0) return std::nullopt;
    return reports::registerJob(partners::tzlRegister(item));
}

TfrmReportTKPRovend::TfrmReportTKPRovend()
    : TfrmReportWindow([] {
          // Starts from the common letter form and then changes the name of the OK button and the
          // list of queries.
          TfrmReportWindow::Form form =
              letters::letterForm("frmReportTKPRovend", "Отчет о взаиморасчетах по проданным перевозкам");
          form.okName = "btnOK";
          form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
          return form;
      }()) {}

std::optional<reports::ReportJob> TfrmReportTKPRovend::ChooseReport() {
    return reports::letterJob(partners::rovendClearingReport());
}

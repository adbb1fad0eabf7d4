/*
 * Builds the settlement letter windows on top of TfrmReportWindow. Each constructor only describes
 * its window as a Form (name, caption, selectors) and hands it to the base. ChooseReport then
 * wraps a letter layout into a job, some windows choosing between layouts by a dmMain setting, and
 * AddParams supplies what the layout reads beyond the base params. The settings are read when
 * these methods run, not at construction, so dmMain must be alive by then. Some settings are
 * shared: Report277 and ReportAP each steer two windows.
 */
#include "reports/letters/settlement_windows.h"

#include "core/mv_dm.h"
#include "reports/letters/letter_window.h"
#include "reports/letters/multi_section_letters.h"
#include "reports/letters/settlement_letters.h"
#include "schema/fixed_ids.h"

namespace {

// The order is part of the contract with the layouts, which read the carriage item as 0 all, 1
// ВВЛ, 2 МВЛ. Being a namespace-scope object built at start-up, the list may still be empty for a
// window constructed during another unit's static initialisation.
const QStringList kAllDomesticInternational{"Общий", "ВВЛ", "МВЛ"};

// Takes the form by value and returns it changed, so calls can be nested inside a constructor's
// initialiser list, before the base exists.
TfrmReportWindow::Form withCarriage(TfrmReportWindow::Form form, QStringList items, QString caption) {
    form.carriageItems = std::move(items);
    form.carriageCaption = std::move(caption);
    return form;
}

// Always turns the ИНТ selector on; blankList separately decides whether the blank-type list is
// offered too.
TfrmReportWindow::Form withIntApart(TfrmReportWindow::Form form, bool blankList) {
    form.intApart = true;
    form.blankList = blankList;
    return form;
}

}  // namespace

TfrmReport816::TfrmReport816() : TfrmReportWindow(letters::letterForm("frmReport816", "Расчетное письмо АК Энкор")) {}

std::optional<reports::ReportJob> TfrmReport816::ChooseReport() {
    return reports::letterJob(letters::twoColumnLetter(letters::kEnkorTemplate));
}

// The base runs first, so nothing it sets can replace the blank type written after it. The other
// overrides keep the same order.
void TfrmReport816::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, static_cast<int>(mvschema::bt816));
}

TfrmReport277::TfrmReport277()
    : TfrmReportWindow(withCarriage(letters::letterForm("frmReport277", "Расчетное письмо АК ВладивостокАвиа"),
                                    kAllDomesticInternational, "Тип перевозки")) {}

// Only the value 1 selects the second layout; any other value falls through to the two-column
// letter. The carriage selector is built in both cases, because the constructor does not look at
// this setting.
std::optional<reports::ReportJob> TfrmReport277::ChooseReport() {
    if (dmMain->Report277 == 1) return reports::letterJob(letters::vladivostokVariant2Letter());
    return reports::letterJob(letters::twoColumnLetter(letters::kVladivostokTemplate));
}

// The setting is converted here, so a bad VA stops the run while params are gathered, not when the
// window is built.
void TfrmReport277::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("VA", dmMain->ReportVA));
}

TfrmReportAll::TfrmReportAll()
    : TfrmReportWindow(withIntApart(letters::letterForm("frmReportAll", "Расчетное письмо "), true)) {}

std::optional<reports::ReportJob> TfrmReportAll::ChooseReport() { return reports::letterJob(letters::generalLetter()); }

// No blank-type list is offered, since this letter is tied to one blank type.
TfrmReportS7::TfrmReportS7()
    : TfrmReportWindow(withIntApart(letters::letterForm("frmReportS7", "Расчетное письмо АК Сибирь"), false)) {}

std::optional<reports::ReportJob> TfrmReportS7::ChooseReport() { return reports::letterJob(letters::siberiaLetter()); }

TfrmReportPL::TfrmReportPL() : TfrmReportWindow(letters::letterForm("frmReportPL", "Расчетное письмо АК Пулково")) {}

std::optional<reports::ReportJob> TfrmReportPL::ChooseReport() { return reports::letterJob(letters::pulkovoLetter()); }

TfrmReport823::TfrmReport823()
    : TfrmReportWindow(letters::letterForm("frmReport823", "Расчетное письмо АК ВимАвиа")) {}

std::optional<reports::ReportJob> TfrmReport823::ChooseReport() {
    return reports::letterJob(letters::vimAviaLetter());
}

void TfrmReport823::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("NN", dmMain->ReportNN));
}

// The lambda is called on the spot so that the finished form exists before the base constructor
// needs it.
TfrmReportTKPcupon::TfrmReportTKPcupon()
    : TfrmReportWindow([] {
          TfrmReportWindow::Form form =
              letters::letterForm("frmReportTKPcupon", "Отчет о взаиморасчетах по проданным перевозкам");
          form.okName = "btnOK";
          // These are addresses of dmMain's own queries, not copies, so dmMain must exist before
          // this window is constructed.
          form.lookups = {&dmMain->qryAirCompany, &dmMain->qryBSO};
          return form;
      }()) {}

std::optional<reports::ReportJob> TfrmReportTKPcupon::ChooseReport() {
    return reports::letterJob(letters::clearingReport());
}

// The items run in this letter's own order: "МВЛ" is 0 here, while in kAllDomesticInternational it
// is 2. Swapping in the shared list would make the layout pick the wrong carriage type.
TfrmReportSU::TfrmReportSU()
    : TfrmReportWindow(withCarriage(letters::letterForm("frmReportSU", "Расчетное письмо АК Аэрофлот"),
                                    {"МВЛ", "ВВЛ", "ИНТ"}, "Вид перевозки")) {}

std::optional<reports::ReportJob> TfrmReportSU::ChooseReport() {
    return reports::letterJob(letters::aeroflotLetter(dmMain->ReportRSU == 1));
}

TfrmReportUN::TfrmReportUN()
    : TfrmReportWindow(withCarriage(letters::letterForm("frmReportUN", "Расчетное письмо АК ТрансАэро"),
                                    kAllDomesticInternational, "Тип перевозки")) {}

// This is the same Report277 that TfrmReport277 reads, so changing it switches the layout of both
// windows.
std::optional<reports::ReportJob> TfrmReportUN::ChooseReport() {
    if (dmMain->Report277 == 1) return reports::letterJob(letters::transaeroOneColumnLetter());
    return reports::letterJob(letters::transaeroTwoColumnLetter());
}

void TfrmReportUN::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, reports::blankTypeSetting("UN", dmMain->ReportUN));
}

TfrmReportRZD::TfrmReportRZD()
    : TfrmReportWindow(withIntApart(letters::letterForm("frmReportRZD", "Расчетное письмо "), true)) {}

std::optional<reports::ReportJob> TfrmReportRZD::ChooseReport() { return reports::letterJob(letters::railwayLetter()); }

TfrmReportAero::TfrmReportAero()
    : TfrmReportWindow(letters::letterForm("frmReportAero", "Расчетное письмо для аэропорта")) {}

std::optional<reports::ReportJob> TfrmReportAero::ChooseReport() { return reports::letterJob(letters::airportLetter()); }

TfrmReport42::TfrmReport42() : TfrmReportWindow(letters::letterForm("frmReport42", "Расчетное письмо АК ДАЛ")) {}

std::optional<reports::ReportJob> TfrmReport42::ChooseReport() { return reports::letterJob(letters::dalLetter()); }

TfrmReportl499::TfrmReportl499()
    : TfrmReportWindow([] {
          TfrmReportWindow::Form form = letters::letterForm("frmReportl499", "Расчетное письмо КрасЭйр");
          form.okName = "btnOK";
          return form;
      }()) {}

std::optional<reports::ReportJob> TfrmReportl499::ChooseReport() {
    return reports::letterJob(letters::krasairLetter());
}

// "ВВЛ" comes first here, giving it item 0, unlike the Аэрофлот window, where it is 1.
TfrmReportU6::TfrmReportU6()
    : TfrmReportWindow(withCarriage(letters::letterForm("frmReportU6", "Расчетное письмо АК УралАвиа"),
                                    {"ВВЛ", "МВЛ", "ИНТ"}, "Вид перевозки")) {}

std::optional<reports::ReportJob> TfrmReportU6::ChooseReport() {
    // The flag is inverted: with Afes on, uralLetter gets false and leaves out the rows of fees
    // and fuel.
    return reports::letterJob(letters::uralLetter(!dmMain->Afes));
}

void TfrmReportU6::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    // ReportU6 affects only the blank type, and Afes only the layout, so the two settings combine
    // freely.
    params.set(reports::param::kBlank, static_cast<int>(dmMain->ReportU6 ? mvschema::btU6Alt : mvschema::btU6));
}

TfrmReport43::TfrmReport43() : TfrmReportWindow(letters::letterForm("frmReport43", "Расчетное письмо АК Самара")) {}

std::optional<reports::ReportJob> TfrmReport43::ChooseReport() { return reports::letterJob(letters::samaraLetter()); }

TfrmReport4::TfrmReport4() : TfrmReportWindow(letters::letterForm("frmReport4", "Расчетное письмо")) {}

std::optional<reports::ReportJob> TfrmReport4::ChooseReport() {
    return reports::letterJob(letters::orisantLetter(dmMain->Report4));
}

// This letter gets a cut-off param in place of a blank type; its value is asked for anew each time
// params are gathered.
void TfrmReport4::AddParams(reports::Params& params) const {
    TfrmReportWindow::AddParams(params);
    params.set(letters::kCutOffDayAfter, letters::orisantCutOffDayAfter());
}

TfrmReportX8::TfrmReportX8()
    : TfrmReportWindow(letters::letterForm("frmReportX8", "Расчетное письмо АК Дальавиа")) {}

std::optional<reports::ReportJob> TfrmReportX8::ChooseReport() {
    // ReportAP is passed on as it is, and the Ангара window passes the same setting to its own
    // layout, so a new value must suit both letters.
    return reports::letterJob(letters::dalaviaLetter(dmMain->ReportAP));
}

TfrmReport41::TfrmReport41() : TfrmReportWindow(letters::letterForm("frmReport41", "Расчетное письмо АК Ангара")) {}

std::optional<reports::ReportJob> TfrmReport41::ChooseReport() {
    return reports::letterJob(letters::angaraLetter(dmMain->ReportAP));
}

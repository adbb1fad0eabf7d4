#pragma once
// The sale window TfrmSell ("Продажа авиабилета"): the cashier's workplace.
// The sales, refunds, voids, penalties, free tickets and exchanges of one
// cashier are listed by day, entered and saved here with their coupons,
// route, taxes and passenger. Any number of sale windows may be open; they
// all work on the data module's shared datasets in its one transaction, and
// closing any of them commits the work of all.
//
// Its life: FormCreate records the main menu and writes the opening line;
// every activation rebuilds the cashier's day list, hides the main menu but
// "Помощь" and "Выход", and opens the blank stock; closing commits and gives
// the menu back once the last sale window is gone. "OK" (btnOKClick) checks
// and saves the sale being entered as one step: all of it or nothing.

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset_place.h"
#include "platform/db/value.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"
#include "sale/choosing_lookup.h"
#include "sale/sale_judgement.h"
#include "sale/sale_layouts.h"
#include "sale/save_in_doubt.h"
#include "sale/ticket_text/ticket_text.h"

namespace db {
class Dataset;
class Field;
class SqlText;
}  // namespace db

namespace mvschema {
struct SalePayKind;
}

namespace sale {
struct CouponMoney;
class PendingRow;
struct SaleRef;
class StatementCache;
struct StockBlank;
struct NamedBlank;
struct TicketSale;
enum class BlankVerdict;
enum class WarehouseRule;
}  // namespace sale

class TfrmSell : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds every control and binds it to the data module's data sources.
    // dmMain must exist. Throws what the bindings throw.
    TfrmSell();
    ~TfrmSell() override;

    // Recomputes ITOGO, ITOGP, VSEGO, VSEGOSPASS and COMMISION of the current
    // coupon when "Расчет" is ticked and the coupon is being edited or
    // inserted; otherwise only the status line is cleared. Amounts in double,
    // rounded to kopecks. Throws std::invalid_argument when the commission
    // edit holds text that is not a number, db::Error when a field cannot be
    // written.
    void ReCount();
    // Recomputes TAXNDS of the current coupon from the pay kind shown, when
    // the VAT box is ticked and the coupon is being edited or inserted. Throws
    // db::Error when the field cannot be written.
    void ReCountNDS();
    // Opens the day chosen in the day list: its sales, the directories the
    // entry pages need, and the sale grid, navigator and pages in place of
    // the day list. A failure is logged; the grids are swapped all the same.
    // Never throws.
    void dxDBGrid1DblClick();

    // A test's hand in the save, where it cuts the link: just before the
    // save's commit, and right after it, before anything else of the save
    // runs (a loss met there is a commit whose answer the loss took).
    enum class SaveMoment { BeforeCommit, AfterCommit };
    static inline std::function<void(SaveMoment)> onSaveMoment;

    // ---- components, named as the program's windows know them ------------
    QWidget* pnlButton;
    ui::Button* btnOK;
    ui::Button* btnCancel;
    ui::Button* btnOstatki;
    ui::Button* sbtnCopy;

    QWidget* pnlGrid;
    ui::DbGrid* dxDBGrid1;  // the cashier's days
    // Over an empty day list: the double click that starts the day is the
    // only way on, and nothing else on the window says so.
    ui::Label* lblNoDays;
    ui::DbGrid* dxDBGrid;   // the sales of the chosen day
    ui::DbNavigator* DBNavigator;
    ui::DbGrid* grdCupon;

    QWidget* pnlMain;
    ui::Label* lblReadOnly;
    ui::CheckBox* cbxFilter;
    ui::PageControl* PageControl;
    QWidget* TabSheet1;  // "Пассажир"
    QWidget* TabSheet2;  // "Оплата"
    QWidget* TabSheet4;  // "ClipBoard"

    // Page "Пассажир": the sale.
    ui::DbLookupEdit* dedPayType;
    ui::DbLookupEdit* dedOperType;
    ui::DbLookupEdit* dedPerson;
    ui::DbDateEdit* dxDBDateEdit1;
    ui::DbLookupEdit* dxDBLookupEdit2;
    ui::DbEdit* edtValidator;
    ui::DbDateEdit* dedFirstDate;
    ui::Button* SpeedButton1;
    // The passenger.
    ui::GroupBox* GroupBox1;
    ui::DbEdit* edtPasName;
    sale::ChoosingLookup* ledFirm;
    ui::DbEdit* edtFirm;
    ui::Button* sbnAdd;
    ui::Button* sbnSave;
    ui::CheckBox* edtDoverenost;
    ui::GroupBox* GroupBox2;
    ui::DbEdit* edtDocSeria;
    ui::DbEdit* edtDocNumber;
    sale::ChoosingLookup* ledDocType;
    ui::GroupBox* GroupBox8;
    ui::DbEdit* edtVpdSeria;
    ui::DbEdit* edtVpdNumber;
    ui::DbLookupEdit* dxDBLookupEdit5;
    ui::DbLookupEdit* dxDBLookupEdit6;
    // The blank.
    ui::DbLookupEdit* ledBSO;
    ui::DbEdit* edtNumber;
    ui::DbEdit* edtSeria;
    ui::Label* lblSeria;
    ui::DbEdit* ledBSOFine;
    ui::DbEdit* dedIDCupon;
    ui::DbEdit* edBronNumber;
    ui::DbLookupEdit* ledCarryType;
    ui::DbEdit* dedCPUI;
    ui::DbEdit* dbeRZD_Trace;
    // The coupon.
    ui::GroupBox* GroupBox7;
    ui::DbEdit* DBEdit1;
    ui::DbNavigator* DBNavigator1;
    ui::DbCheckEdit* cheSTRO;
    ui::DbLookupEdit* ledAir;
    ui::DbEdit* dbeCode;
    ui::DbDateEdit* dxDBDateEdit2;
    ui::DbEdit* edTarif_Code;
    ui::DbEdit* edFlight;
    // The route.
    ui::DbGrid* DBGridTrace;
    sale::ChoosingLookup* dxDBLookupEdit1;

    // Page "Оплата": the coupon's amounts, cash and payment-order columns.
    ui::DbCurrencyEdit* dedPrice;
    ui::DbCurrencyEdit* dedPriceP;
    ui::DbCurrencyEdit* cedTakcaRU;
    ui::DbCurrencyEdit* cedTakcaRUPP;
    ui::DbNumberEdit* dedCKS;
    ui::DbNumberEdit* dedCKSPP;
    ui::DbNumberEdit* dedAGS;
    ui::DbNumberEdit* dedAGSPP;
    ui::DbNumberEdit* dedFuel;
    ui::DbNumberEdit* dedFuelP;
    ui::DbNumberEdit* edtItog;
    ui::DbNumberEdit* edtItogPP;
    ui::DbNumberEdit* dedIVU;
    ui::DbNumberEdit* dedIVUP;
    ui::DbNumberEdit* dedBron;
    ui::DbNumberEdit* dedBronP;
    ui::DbNumberEdit* dedBackPay;
    ui::DbNumberEdit* dedBackPayP;
    ui::DbNumberEdit* edtSborVPD;
    ui::DbNumberEdit* edtSborVPDP;
    ui::DbNumberEdit* edtFine;
    ui::DbNumberEdit* edtAfes;
    ui::DbCurrencyEdit* dxDBCurrencyEdit1;
    ui::DbNumberEdit* dedTaxNDS;
    ui::DbNumberEdit* edtCountAll;
    ui::DbNumberEdit* edtCountPass;
    ui::GroupBox* GroupBox4;  // the commission
    ui::DbNumberEdit* edPersent;
    ui::DbNumberEdit* dedCommission;
    // The sale's fare class, currency and the rest.
    ui::DbLookupEdit* ledTARIFFTYPE;
    ui::DbLookupEdit* ledCurrency;
    ui::DbCurrencyEdit* cedPriceUE;
    ui::DbEdit* edK95;
    ui::DbEdit* edtNotes;
    ui::CheckBox* CheckBox1;         // "Расчет"
    ui::DbCheckEdit* dxDBCheckEdit1;  // VAT
    ui::Label* Label40;              // "ОШИБКА": a К-95 number too short
    ui::GroupBox* GroupBox3;         // the tax lines
    ui::DbGrid* dxDBGrid2;
    ui::DbNavigator* DBNavigator2;

    // Labels whose captions, colours or visibility the window changes.
    ui::Label* Label8;   // fare
    ui::Label* Label9;   // "ТаксаRU"
    ui::Label* Label11;  // "АГС"
    ui::Label* Label21;  // the sale date
    ui::Label* Label24;  // the blank number
    ui::Label* Label25;  // the related blank
    ui::Label* Label28;  // "Ж/д"
    ui::Label* Label29;  // the departure date
    ui::Label* Label30;  // "Класс тарифа"
    ui::Label* Label33;  // "Дата первой продажи"
    ui::Label* Label34;  // "В номере меньше 10 знаков!"
    ui::Label* Label39;  // "Штраф"
    ui::Label* Label41;  // the flight
    ui::Label* Label44;  // "п/п"
    ui::Label* Label48;  // "Афес"
    ui::Label* Label49;  // "Топливный"
    ui::Label* Label55;  // "Сбор за МСО"
    ui::Label* Label65;  // "Номер брони"
    ui::Label* Label79;  // "Серия ВПД  3-4 символа "
    ui::Label* Label80;  // "№ ВПД  13 цифр"

    // Page "ClipBoard": the copied ticket text, what the reader read from it
    // (one edit per field, named as the field and showing its own name while
    // unread), the dates and stopover marks, "Считать " and "Ввести".
    ui::Memo* RichEdit1;
    ui::Button* btnReadClick;
    ui::Button* BitBtn1;
    ui::DatePicker* DateTimePicker;  // the issue (sale) date
    ui::DatePicker* DateTimePicker1;
    ui::DatePicker* DateTimePicker2;
    ui::DatePicker* DateTimePicker3;
    ui::DatePicker* DateTimePicker4;
    ui::CheckBox* cbSto1;
    ui::CheckBox* cbSto2;
    ui::CheckBox* cbSto3;
    // The edit of a ticket field.
    ui::Edit* ticketEdit(sale::TicketField field) const;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    // Asks before a sale being entered is dropped by closing.
    void closeEvent(QCloseEvent* event) override;
    // A new connection: the window comes back on the cashier's day and sale
    // it stood on, where they still exist; the sale being entered is gone
    // (the server undid it), so the window browses.
    void keepPlace() override;
    // The sale's parts are opened whatever the loss left of them, and a save
    // it met at its commit or after is found in the database and told.
    void returnToPlace() override;
    // Enter presses "OK", the window's default button.
    void keyPressEvent(QKeyEvent* event) override;
    // A double click anywhere in the day list opens a day, also in an
    // empty list (a cashier's first sale of the period).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- building (mv_sell_layout.cpp) -------------------------------------
    void buildButtonPanel();
    void buildGridPanel();
    void buildEntryPanel();
    void buildSalePage();
    void buildPaymentPage();
    void buildClipboardPage();
    void bindControls();
    void bindHandlers();
    void bindEntryHandlers();

    // ---- opening and closing (mv_sell.cpp) ---------------------------------
    void hideMainMenu();
    void restoreMainMenu();
    void openDayTotals();
    void forgetWindow();
    void returnToDayAndSale();
    bool entryPending() const;
    // The rows of other tables written for the sale being entered, which
    // dropping it undoes too, as a line for the box that drops it; empty
    // when there are none.
    static std::string droppedWithSale();
    // What drops the sale being entered.
    enum class EntryDrop {
        Cancel,  // "Отмена", the navigator's cancel
        Leave,   // "+", another sale, the navigator's moves and refresh
        Close,   // the window's close
    };
    // The one question before the sale being entered is dropped, whatever
    // written for it (a firm added meanwhile) named: "Отмена" asks only when
    // it takes such rows with it, leaving and closing whenever a sale is
    // being entered. True when the cashier agrees, or nothing was asked.
    bool entryMayBeDropped(EntryDrop by);

    // ---- amounts (mv_sell_amounts.cpp) -------------------------------------
    sale::CouponMoney couponMoney() const;
    void recountAndVat();
    void cedTakcaRUExit();
    void dedCKSExit();
    void dedAGSExit();
    void dedIVUExit();
    void dedBronExit();
    void dedBackPayExit();
    void edtSborVPDExit();
    void dedTaxNDSExit();
    void edtFineExit();
    void dedPriceExit();
    void dxDBCurrencyEdit1Exit();
    void dedPrice1Exit();
    void dedPrice1Change();
    void dedCommissionChange();
    void CheckBox1Click();
    void dxDBCheckEdit1Click();
    void DBGridTraceDblClick();
    void edtNumber1Change();
    void dxDBLookupEdit1Change();
    void dedCPUIKeyPress(QChar& key);
    void edBronNumberChange();
    void edBronNumberExit();

    // ---- saving (mv_sell_save.cpp) -----------------------------------------
    // What the reload after a save looks for.
    struct SavedKeys {
        db::Value saleId;
        db::Value person;
        db::Value sellDate;
        db::Value couponId;
    };
    struct EntrySnapshot;
    // What a save leaves for after its commit: the reload's keys, the journal
    // line, and, should the lost link meet that commit, what shows the sale
    // and tells whether the database holds the save.
    struct SaveRecord {
        SavedKeys keys;
        std::string journal;  // "" on the route branch, or once written
        std::string sellDateText;
        std::string blank;  // SELL.BSONUMBER: the sale as the cashier knows it
        bool edit = false;  // a stored sale edited, not a new one
        // What tells whether the save is stored should the loss meet its commit.
        sale::SaveMark mark;
    };
    void btnOKClick();
    bool readyToSave();
    bool ownBlankAccepted();
    bool refundSignsAccepted();
    enum class SaveOutcome { Stored, Undone, InDoubt };
    SaveOutcome saveAsOneStep(bool routeBranch, SaveRecord& save);
    void settleUntypedCoupon();
    void commitTypedText();
    void reportMissingEntry();
    bool entryComplete() const;
    bool payKindWithoutCode() const;
    bool saleLocked();
    std::string saveSaleBranch();
    void saveRouteBranch();
    void savePassenger();
    void postRoutePoint(const char* progressLine);
    SavedKeys saveCouponAndTotals(bool routeBranch);
    void settleStoredSale();
    void postSale();
    EntrySnapshot captureEntry() const;
    void undoSave(const EntrySnapshot& before);
    void writeJournal(const std::string& line, const std::string& sellDateText);
    void reloadSales(const SavedKeys& keys);
    static void daySalesStatement(db::SqlText& sql, const SavedKeys& keys);
    // A save the lost link met: at its commit or after it, in doubt; after
    // its commit held, when the list read again met it, stored. The
    // reconnection question names the sale, and the window, connected again,
    // shows it stored or tells that it was not.
    void noteSaveAtLoss(SaveRecord save, bool stored);
    void tellSaveAtLoss();
    bool settleDoubt();
    void forgetSaveAtLoss();
    // The save as the cashier knows it: "Продажа по БСО N", "Изменения продажи по БСО N".
    static std::string saleOf(const SaveRecord& save);
    static std::string changesOf(const SaveRecord& save);

    // ---- the entry road, layouts and navigation (mv_sell_entry.cpp) ------
    void openEntryDirectories();
    void loadDaySales();
    void startNewSale();
    void applyLayout(const sale::Layout& layout);
    void keepFirstDateCaption();
    void applyOperationLayout(int operation, sale::LayoutMoment moment);
    void applyPayKindLayout(int payKind, sale::LayoutMoment moment);
    void startEmptyPassenger();
    void railwayLayout(bool railway);
    void noteLastCouponNumber();
    void dropUnsavedSale();
    static void dropPendingEntry();
    static void newCouponDefaults(db::Dataset& coupon);
    static void newTaxLineDefaults(db::Dataset& taxes);
    void DBNavigatorClick(ui::DbNavigator::Button button);
    void openFirmList(bool forEntry);
    void setEntryOpen(bool open);
    bool saleOpenForEdit();
    void judgeStoredSale(const db::Value& saleId);
    void judgeSaleAsEditBegins();
    bool partMayChange(db::Dataset& part);
    void DBNavigator1Click(ui::DbNavigator::Button button);
    void dedPayTypeChange();
    void dedOperTypeChange();
    void beginPassengerIfNone();
    void edtNumber1Exit();
    void ledTARIFFTYPEChange();
    void edPersentExit();
    void dedCommissionExit();
    void PageControlChange();
    void ledBSOChange();
    void btnCancelClick();
    void sbnAddClick();
    void sbnSaveClick();
    void SpeedButton1Click();
    void edtDoverenostClick();
    void cbxFilterClick();
    void dxDBGridDblClick();
    void dxDBGridClick();
    void edK95Exit();
    void ledBSOFineExit();
    void dedCPUIExit();
    void dedCPUIEnter();
    void dedIDCuponExit();
    void dxDBDateEdit2Exit();
    void edtVpdSeriaExit();
    void edtVpdNumberExit();
    void ledFirmExit();
    void edtPasNameExit();
    void ledAirExit();
    void edTarif_CodeExit();
    void sbtnCopyClick();

    // ---- the rules of the numbers and keys entered (mv_sell_rules.cpp) ------
    // How a check uses a blank it found: who may hold it, the caption that
    // turns red on a refusal and black on a mark (none for К-95), whether a
    // blank used by another sale is refused (else left to that sale), and
    // the text shown when another cashier holds it.
    struct BlankUse {
        sale::WarehouseRule warehouse;
        ui::Label* caption;
        bool refuseUsed;
        const char* heldText;
    };
    BlankUse ownBlankUse() const;
    sale::SaleRef currentSaleRef() const;
    bool checkSaleBlank(bool askToAdd);
    bool checkK95Blank(bool tellMissing);
    bool formerBlankKeptByAnother();
    std::vector<sale::NamedBlank> formerBlanks();
    bool blankNamingChanged(std::initializer_list<const char*> columns) const;
    // `number` names the blank in the log line of a blank already sold.
    // `readAgain`: a mark refused because another desk committed a change of
    // the blank meanwhile reads the row again and runs the check on it once more.
    bool useBlank(const sale::StockBlank& blank, const std::string& number, const BlankUse& use,
                  bool readAgain = true);
    void reportSoldBlank(const std::string& number);
    void forgetMarkedBlankIfOther(const db::Value& stockId);
    void copySoldTicketIntoRefund();
    void reportRuleFailure(const char* logPrefix, const std::exception& e);
    void lookUpCommission();
    void commissionFromPercent();
    db::Value carryTypeForAirline() const;

    // ---- the clipboard ticket (mv_sell_clipboard.cpp) --------------------
    void btnReadClickClick();
    void BitBtn1Click();
    void showTicketText(const sale::TicketText& text);
    sale::TicketText ticketPage() const;
    void resetTicketFields();
    bool makeSaleFromTicket(const sale::TicketSale& plan, std::vector<std::string>& warnings);
    void writeTicketSale(const sale::TicketSale& plan, const mvschema::SalePayKind& pay,
                         std::vector<std::string>& warnings);
    void writeTicketPassenger(const sale::TicketSale& plan, std::vector<std::string>& warnings);
    void writeTicketCoupons(const sale::TicketSale& plan, std::vector<std::string>& warnings);
    void writeTicketRoute(const sale::TicketSale& plan, std::vector<std::string>& warnings);

    bool m_registered = false;     // counted among the open sale windows
    bool m_salePostFailed = false;  // the sale's own post failed in this save
    // The stock row this window marked as the blank of the sale being
    // entered: freed when the sale takes another number.
    struct MarkedBlank {
        db::Value saleId;
        db::Value stockId;
    };
    std::optional<MarkedBlank> m_markedBlank;
    // The unknown blank the cashier chose not to add: not asked again for
    // the same sale.
    struct DeclinedBlank {
        db::Value saleId;
        db::Value blankType;
        std::string number;
        bool operator==(const DeclinedBlank&) const = default;
    };
    std::optional<DeclinedBlank> m_declinedBlank;
    std::array<ui::Edit*, sale::kTicketFieldCount> m_ticketEdits{};
    // The stored sale being changed (its sums and where its own fee
    // stands), judged as the change began; forgotten once the change is
    // saved or dropped.
    sale::SaleJudgement m_saleJudgement;
    // The blank checks' and the save's statements, in the shared transaction.
    sale::StatementCache& statements();
    std::unique_ptr<sale::StatementCache> m_statements;
    // Where the window stood when the connection was lost.
    struct Place {
        bool dayOpen = false;  // a day's sales shown, not the day list
        db::DatasetPlace day;
        db::DatasetPlace sale;
        db::DatasetPlace coupon;
    };
    std::optional<Place> m_place;
    struct SaveAtLoss {
        SaveRecord save;
        bool stored = false;  // known stored: only the list read after the commit met the loss
    };
    std::optional<SaveAtLoss> m_saveAtLoss;
    // Whether the database keeps the saves' marks: read at the first save.
    std::optional<bool> m_keepsSaveMarks;
};

#pragma once
// The twenty reference-directory windows. Each is the directory window with
// its own configuration (directoryConfig); passengers, firms, contracts,
// contract types, blank types and the kinds of ВПД carriage add behaviour of
// their own.

#include <memory>
#include <vector>

#include "directories/directory_window.h"
#include "platform/db/query.h"
#include "platform/ui/bound_controls.h"

namespace directories {

enum class Directory {
    TravelType,
    AirCompany,
    TariffType,
    PayType,
    Personal,
    OperType,
    Report,
    Place,
    Passenger,
    BSO,
    Persent,
    DogType,
    InkassaCode,
    Currency,
    Firm,
    Dogovor,
    VPD,
    DocType,
    Validator,
    City,
};

// The configuration of one directory window.
const DirectoryConfig& directoryConfig(Directory directory);
// Every directory, in the order of the table above.
const std::vector<Directory>& allDirectories();

}  // namespace directories

class TfrmSpravochnikTravelType : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikTravelType();
};

class TfrmSpravochnikAirCompany : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikAirCompany();
};

class TfrmSpravochnikTariffType : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikTariffType();
};

class TfrmSpravochnikPayType : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikPayType();
};

class TfrmSpravochnikPersonal : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikPersonal();
};

class TfrmSpravochnikOperType : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikOperType();
};

class TfrmSpravochnikReport : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikReport();
};

class TfrmSpravochnikPlace : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikPlace();
};

// Passengers: every activation reloads the passengers in key order and
// stands on the last one; OK after an insert stands on the new passenger.
class TfrmSpravochnikPassenger : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikPassenger();
    void btnOKClick() override;

protected:
    void FormActivate() override;
};

// Blank types: the grid only chooses a row; a type is entered in the edit
// panel below it.
class TfrmSpravochnikBSO : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikBSO();

    QWidget* pnlMain;
    ui::DbLookupEdit* ledAirCompany;   // "Авиакомпания": IDAIR
    ui::DbEdit* edtAirCompanyName;     // the chosen airline's name
    ui::DbEdit* edtBSOName;            // "БСО": BSONAME
    ui::DbEdit* edtPersent;            // "Коммисионный %": hidden, read-only
};

class TfrmSpravochnikPersent : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikPersent();
};

// Contract types, with the commission rules of the chosen type below them.
class TfrmSpravochnikDogType : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikDogType();
    ui::DbGrid* dxDBGrid2;

protected:
    void FormActivate() override;
};

class TfrmSpravochnikInkassaCode : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikInkassaCode();
};

class TfrmSpravochnikCurrency : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikCurrency();
};

// Firms: every activation reloads every firm, retired ones included; a firm
// is retired by its check box, never deleted here.
class TfrmSpravochnikFirm : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikFirm();

protected:
    void FormActivate() override;
};

// Contracts. A contract's firm is chosen among the firms not retired; that
// list is the window's own, so the shared firm list of the data module (and
// every other window that offers firms) keeps every firm.
class TfrmSpravochnikDogovor : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikDogovor();

    // The firms offered for a contract: those whose DELETED is empty.
    db::Query& activeFirms() { return m_activeFirms; }

protected:
    void FormActivate() override;

private:
    db::Query m_activeFirms;
    db::DataSource m_dsActiveFirms;
};

// Kinds of ВПД carriage. The table has no generator: a new row takes the
// next key after the highest one.
class TfrmSpravochnikVPD : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikVPD();

private:
    void DBNavigatorClick(ui::DbNavigator::Button button);
};

class TfrmSpravochnikDocType : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikDocType();
};

class TfrmSpravochnikValidator : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikValidator();
};

class TfrmSpravochnikCity : public directories::TfrmDirectory {
    Q_OBJECT
public:
    TfrmSpravochnikCity();
};

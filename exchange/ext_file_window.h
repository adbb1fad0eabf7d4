#pragma once
// The window TfrmExtFile "Выгрузка в файл": the tickets sold in a period,
// written to Export/tickets.txt for the 1C accounting system
// (ticket_export_db.h). Every activation sets the period to the working
// period of the settings; OK writes the file.

#include "exchange/ticket_export_db.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

class TfrmExtFile : public ui::ChildWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Выгрузка в файл";
    static constexpr const char* kRunningStatus = "Формирование файла для бухгалтерии";

    TfrmExtFile();

    // OK: under the hourglass, with kRunningStatus on the status line (emptied
    // afterwards), runs savefiles(). Then each pay kind the file could not
    // name (a sale's kind the directory lacks) is told in one warning box,
    // a sentence each (exchange::unnamedPayKindText), and written to the
    // log. Throws what savefiles() throws.
    void BitBtn1Click();
    // Writes Export/tickets.txt for the days of dteBegin to dteEnd, both
    // whole, and returns what it wrote. The file is replaced only when
    // complete. Throws db::Error, exchange::UnwritableValueError or a file
    // system error; the earlier file then stays.
    exchange::TicketFileResult savefiles();

    ui::Label* Label1;
    ui::DatePicker* dteBegin;
    ui::Label* Label2;
    ui::DatePicker* dteEnd;
    ui::Button* BitBtn1;

protected:
    // The pickers take TdmMain.DateBegin and DateEnd. Throws
    // std::invalid_argument when one of them is no date ("*Null*").
    void FormActivate() override;
};

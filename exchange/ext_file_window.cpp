/*
 * Lets the user pick a period and writes the sold tickets of that period to a file for the
 * accountant. Activation fills both pickers from the working period held by dmMain, and the OK
 * button runs savefiles() with whatever the pickers then hold. The export's result comes back to
 * the click handler, which logs and shows the pay kinds that could not be named. Busy cursor and
 * status text are scope guards, so they are undone on success and on an exception alike.
 */
#include "exchange/ext_file_window.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/mv_dm.h"
#include "exchange/file_names.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"

namespace {

db::DateTime workingDate(const std::string& text) {
    const std::optional<db::DateTime> date = db::DateTime::parse(text);
    if (!date) throw std::invalid_argument("\"" + text + "\" не является правильной датой и временем");
    return *date;
}

// The status line is emptied however the export ends.
class RunningStatus {
public:
    RunningStatus() { ui::showStatus(TfrmExtFile::kRunningStatus); }
    ~RunningStatus() { ui::showStatus(""); }
    RunningStatus(const RunningStatus&) = delete;
    RunningStatus& operator=(const RunningStatus&) = delete;
};

}  // namespace

TfrmExtFile::TfrmExtFile()
    : ui::ChildWindow("frmExtFile"),
      Label1(new ui::Label("Label1", "С", this)),
      dteBegin(new ui::DatePicker("dteBegin", this)),
      Label2(new ui::Label("Label2", "по", this)),
      dteEnd(new ui::DatePicker("dteEnd", this)),
      BitBtn1(new ui::Button("BitBtn1", "OK", this)) {
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* period = new QGridLayout;
    period->addWidget(Label1, 0, 0);
    period->addWidget(dteBegin, 0, 1);
    period->addWidget(Label2, 0, 2);
    period->addWidget(dteEnd, 0, 3);
    layout->addLayout(period);
    // Makes Enter in the window act as a click on OK.
    BitBtn1->setDefault(true);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
}

void TfrmExtFile::FormActivate() {
    dteBegin->setValue(workingDate(dmMain->DateBegin));
    dteEnd->setValue(workingDate(dmMain->DateEnd));
}

void TfrmExtFile::BitBtn1Click() {
    // Declared outside the block so that the result outlives the two guards. They end in reverse
    // order: the status line is emptied first, then the cursor is restored. If savefiles() throws,
    // nothing below the block runs.
    exchange::TicketFileResult written;
    {
        ui::BusyCursor busy;
        RunningStatus status;
        written = savefiles();
    }
    // Told once the hourglass is gone: the file is written, and the
    // accountant needs to know which coupons reach him without a pay type.
    std::string told;
    for (const exchange::UnnamedPayKind& kind : written.unnamedPayKinds) {
        const std::string sentence = exchange::unnamedPayKindText(kind);
        mvlog::errorLog().writeLine(std::string("+ ") + kCaption + ": " + sentence);
        // The line break goes before each sentence but the first, so two kinds give "A\nB" with no
        // blank line at either end. An empty text afterwards means there was nothing to warn
        // about, and no box appears.
        told += (told.empty() ? "" : "\n") + sentence;
    }
    if (!told.empty()) ui::showMessage(told, kCaption, ui::Buttons::Ok, ui::Icon::Warning);
}

exchange::TicketFileResult TfrmExtFile::savefiles() {
    // Reads through the main data module's sales transaction and opens none of its own.
    return exchange::writeTicketFile(*dmMain->IBTransactionSell, exchange::kExportFolder,
                                     dteBegin->value(), dteEnd->value());
}

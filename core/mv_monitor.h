#pragma once
// TfrmMonitor ("System > Мониторинг"): the login records still open, as the
// data module's qryLog holds them.

#include "platform/ui/child_window.h"
#include "platform/ui/grid.h"

class TfrmMonitor : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the window; its grid shows dmMain->dsLog (dmMain must exist):
    // IDUSERLOG, "Кассир" (the person of the login), "Дата входа", "Дата
    // выхода".
    TfrmMonitor();

    ui::DbGrid* DBGrid1;

protected:
    // Under the hourglass: opens qryLog when it is closed (it is not read
    // again when open, so a later login elsewhere shows only after it is
    // reopened) and stands on its last row. Throws db::Error when opening fails.
    void FormCreate() override;
};

/*
 * Remembers whether the row being typed in a shared dataset was begun in one window, and asks the
 * user before closing loses typed work. Both questions return true when the window may close;
 * settlePendingRow() also saves or cancels the row.
 */
#include "platform/ui/pending_row.h"

#include <utility>

#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace ui {

RowBegunHere::RowBegunHere(db::DataSource& source, std::function<bool()> workedIn)
    : m_source(&source), m_workedIn(std::move(workedIn)) {
    m_source->addObserver(this);
}

RowBegunHere::~RowBegunHere() {
    if (m_source) m_source->removeObserver(this);
}

void RowBegunHere::stateChanged(db::Dataset& dataset) {
    if (!dataset.editing()) {
        // Both flags fall when editing ends, so the next row is judged afresh. Within one row
        // m_workedIn is asked once, and moving to another window later does not change the answer.
        m_begun = m_here = false;
    } else if (!m_begun) {
        m_begun = true;
        m_here = m_workedIn();
    }
}

bool mayCloseUnsaved(std::string what) {
    // A name ending in its initials ("Иванов И.И.") ends the sentence too.
    if (what.empty() || what.back() != '.') what += '.';
    return showMessage("Не сохранено: " + what + " Закрыть окно без сохранения?", "Внимание!",
                       Buttons::YesNo, Icon::Question) == Answer::Yes;
}

bool settlePendingRow(db::Dataset& rows, const std::function<void()>& save) {
    if (!rows.active() || !rows.editing()) return true;
    const Answer answer = showMessage(
        "Запись не сохранена. Сохранить изменения перед закрытием окна?", "Внимание!",
        Buttons::YesNoCancel, Icon::Question);
    if (answer == Answer::Yes) return runHandler(save);
    if (answer == Answer::No) {
        rows.cancel();
        return true;
    }
    return false;
}

}  // namespace ui

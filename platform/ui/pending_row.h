#pragma once
// A row a window types into a dataset that other windows share, and the
// question the window asks about it when it closes.

#include <functional>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"

namespace ui {

// Notes whether the row being typed in a data source's dataset was begun in
// one window: the dataset left browse mode while `workedIn()` said that the
// user works in that window. Other windows type rows of the same dataset
// (a firm added in the sale window, a route city chosen there).
class RowBegunHere final : private db::DatasetObserver {
public:
    RowBegunHere(db::DataSource& source, std::function<bool()> workedIn);
    ~RowBegunHere() override;
    RowBegunHere(const RowBegunHere&) = delete;
    RowBegunHere& operator=(const RowBegunHere&) = delete;

    // A row is being typed and it was begun in the window.
    bool here() const { return m_here; }

private:
    void stateChanged(db::Dataset& dataset) override;
    void dataSourceDestroyed(db::DataSource&) override { m_source = nullptr; }

    db::DataSource* m_source;
    std::function<bool()> m_workedIn;
    bool m_begun = false;
    bool m_here = false;
};

// Whether a window holding typed work that no button of it has stored yet
// may close without it: the user is asked "Не сохранено: <what> Закрыть окно
// без сохранения?" and "Да" lets it close, "Нет" keeps it open. `what` names
// the work as the user knows it ("передача БСО …"); a full stop ends it.
bool mayCloseUnsaved(std::string what);

// Whether a window typing a row of `rows` may close: a row still typed is
// not lost silently. The user is asked ("Запись не сохранена. …") and saves
// it (`save`; a refused save is shown and keeps the window open), drops it,
// or keeps the window open. True at once when no row is being typed.
bool settlePendingRow(db::Dataset& rows, const std::function<void()>& save);

}  // namespace ui

#pragma once
// Rows typed in windows over a dataset the data module shares. The blank
// receipt and the issue of blanks both show the stock (qryBSOOrder); the
// period dialog, the blank-link repair, the copier and the transfer read it
// again. A row begun in one window (a receipt's run, the cashier and date of
// an issue) is that window's until its own buttons store or drop it: no other
// window's opening, move, re-read or close may post, drop or replace it. Such
// an action leaves the dataset alone, or is refused with a box naming the
// window and the row, as work is refused while a sale is being entered.
//
// A row is the window's from the moment it begins: the dataset leaves browse
// mode ("+", the navigator's edit, the first key in a field) while that
// window is the one the user works in. Nothing need be typed in it yet.
//
// While a typing window is open over a dataset, leaving a begun row by a
// move, a new row, a locate or a refresh is refused (RowBeingTyped) whichever
// window moves: a row so left would be posted, stored without its window's
// own button. The bound controls of a typing window refuse so too what the
// user types or chooses over a row begun in another window: it would be
// written into that row.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/field_link.h"

class QWidget;

namespace db {
class Dataset;
}

namespace core {

// An action refused because a row is typed in a window; the message names
// the window and the row, and says how to end it.
class RowBeingTyped : public ui::Refusal {
public:
    using ui::Refusal::Refusal;
};

class TypedRows;

// A window that types rows into a shared dataset, for as long as it lives.
class TypingWindow {
public:
    struct Texts {
        std::string caption;                  // the window's title
        std::function<std::string()> row;     // the row being typed, as the user knows it
        std::function<std::string()> finish;  // how that window stores or drops the row
    };
    // `window` is the window itself: its bound controls are guarded.
    TypingWindow(TypedRows& rows, db::Dataset& dataset, const QWidget& window, Texts texts);
    ~TypingWindow();
    TypingWindow(const TypingWindow&) = delete;
    TypingWindow& operator=(const TypingWindow&) = delete;

    // The user works in this window now (its activation, its own controls
    // and navigator): a row begun in the dataset from now on is this window's.
    void activate();
    // A row of the dataset is begun in another window.
    bool anotherTypes() const;
    // When a row is begun in another window, shows the box naming it and
    // returns true: this window leaves the dataset alone.
    bool anotherStops() const;
    // The window's own action (a navigator button): refused, with the box,
    // while a row is begun in another window; otherwise the user works here.
    bool mayAct();
    // Whether the window may close: when a row is begun here, the user is
    // asked as the sale window asks ("Не сохранено: приход БСО … Закрыть окно
    // без сохранения?"); true when none is, or the user answers "Да".
    bool mayClose() const;
    // The window closes: a row it began is dropped; the dataset is closed
    // unless another typing window over it stays open. The window types
    // nothing more. Throws what closing the dataset throws.
    void close();

private:
    friend class TypedRows;
    // The row as the user knows it, ending its sentence.
    std::string rowSentence() const;
    TypedRows& m_rows;
    db::Dataset& m_dataset;
    Texts m_texts;
    ui::WriteGuard m_controls;  // refuses the window's controls over another's row
    bool m_closed = false;
};

class TypedRows {
public:
    TypedRows();
    ~TypedRows();
    TypedRows(const TypedRows&) = delete;
    TypedRows& operator=(const TypedRows&) = delete;

    // A row of `dataset` is begun (in insert or edit, not stored or dropped
    // yet) in one of the windows typing into it.
    bool typed(const db::Dataset& dataset) const;
    // When one is, shows the box naming the window and the row and returns
    // true: the caller leaves the dataset alone.
    bool stops(const db::Dataset& dataset) const;
    // The text of that box; "" when no row is begun.
    std::string message(const db::Dataset& dataset) const;
    // The caption of the window whose row is begun in `dataset`; "" when none is.
    std::string window(const db::Dataset& dataset) const;

private:
    friend class TypingWindow;
    class BeginWatch;
    struct Shared {
        db::Dataset* dataset;
        std::vector<TypingWindow*> windows;  // the one the user worked in last at the back
        const TypingWindow* owner = nullptr;  // the window that began the row being typed
        std::unique_ptr<BeginWatch> watch;    // notes the owner as the dataset leaves browse mode
    };
    Shared* find(const db::Dataset& dataset);
    const Shared* find(const db::Dataset& dataset) const;
    Shared& shared(const db::Dataset& dataset);
    // The window the row being typed in the dataset belongs to; null when none.
    const TypingWindow* holder(const db::Dataset& dataset) const;
    void stateChanged(const db::Dataset& dataset);
    void enter(TypingWindow& window);
    void leave(TypingWindow& window);

    std::vector<Shared> m_shared;
};

}  // namespace core

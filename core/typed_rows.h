#pragma once
// Rows typed in windows over a dataset the data module shares. The blank
// receipt and the issue of blanks both show the stock (qryBSOOrder); the
// period dialog, the blank-link repair, the copier and the transfer read it
// again. A row typed in one window (a receipt's run, the cashier and date of
// an issue) is that window's until its own buttons store or drop it: no other
// window's opening, move, re-read or close may post, drop or replace it. Such
// an action leaves the dataset alone, or is refused with a box naming the
// window and the row, as work is refused while a sale is being entered.
//
// While a typing window is open over a dataset, leaving a typed row by a move,
// a new row, a locate or a refresh is refused (RowBeingTyped) whichever
// window moves: a row so left would be posted, stored without its window's
// own button. The bound controls of a typing window refuse so too what the
// user types or chooses over a row typed in another window: it would be
// written into that row.
//
// A row is typed once a field of it is written: an edit begun and left
// unchanged holds nothing, and refuses nobody.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/field_link.h"

class QWidget;

namespace db {
class Dataset;
}

namespace core {

// An action refused because a row is typed in a window; the message names
// the window and the row, and says how to end it.
class RowBeingTyped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TypedRows;

// A window that types rows into a shared dataset, for as long as it lives.
class TypingWindow {
public:
    struct Texts {
        std::string caption;               // the window's title
        std::function<std::string()> row;  // the row being typed, as the user knows it
        std::string finish;                // how that window stores or drops it
    };
    // `window` is the window itself: its bound controls are guarded.
    TypingWindow(TypedRows& rows, db::Dataset& dataset, const QWidget& window, Texts texts);
    ~TypingWindow();
    TypingWindow(const TypingWindow&) = delete;
    TypingWindow& operator=(const TypingWindow&) = delete;

    // The user works in this window now (its activation): a row typed in the
    // dataset from now on is this window's. Nothing while a row typed in
    // another window is there.
    void activate();
    // A row of the dataset is typed in another window.
    bool anotherTypes() const;
    // When a row is typed in another window, shows the box naming it and
    // returns true: this window leaves the dataset alone.
    bool anotherStops() const;
    // The window closes: a row it holds being typed is dropped; the dataset
    // is closed unless another typing window over it stays open, and the
    // window the user worked in before takes the rows typed from now on.
    // The window types nothing more. Throws what closing the dataset throws.
    void close();

private:
    friend class TypedRows;
    TypedRows& m_rows;
    db::Dataset& m_dataset;
    Texts m_texts;
    ui::WriteGuard m_controls;  // refuses the window's controls over another's row
    bool m_closed = false;
};

class TypedRows {
public:
    TypedRows() = default;
    ~TypedRows();
    TypedRows(const TypedRows&) = delete;
    TypedRows& operator=(const TypedRows&) = delete;

    // A row of `dataset` is typed (changed, not stored or dropped yet) in one
    // of the windows typing into it.
    bool typed(const db::Dataset& dataset) const;
    // When one is, shows the box naming the window and the row and returns
    // true: the caller leaves the dataset alone.
    bool stops(const db::Dataset& dataset) const;
    // The text of that box; "" when no row is typed.
    std::string message(const db::Dataset& dataset) const;

private:
    friend class TypingWindow;
    struct Shared {
        db::Dataset* dataset;
        std::vector<TypingWindow*> windows;  // the one the user worked in last at the back
        TypingWindow* active = nullptr;  // where the user last worked, not while a row was typed
    };
    const Shared* find(const db::Dataset& dataset) const;
    Shared& shared(const db::Dataset& dataset);
    // The window a pending row of the dataset belongs to; null when none is pending.
    const TypingWindow* holder(const db::Dataset& dataset) const;
    void enter(TypingWindow& window);
    void leave(TypingWindow& window);

    std::vector<Shared> m_shared;
};

}  // namespace core

#pragma once
// Event handlers of windows and controls, and the program's default error
// display. A window attaches its handlers to a control's events
// (`edtNumber->onExit = [this] { edtNumber1Exit(); };`); when the control
// fires one, an exception escaping the handler is shown in a message box and
// the program goes on, as the office expects of every user action.

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace ui {

// Work the program refuses the user (another window holds the row, a sale
// is being entered); the text says why and what to do first.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The box of a refusal, the same whether a button or a field met it:
// "Внимание!" as caption, the warning icon and an OK button.
void showRefusal(const std::string& text);

// The words of a failure the user can act on, "" for any other: a
// Refusal's text, or why the database refused a write (db::Error::refusal):
// the rule's or the dataset's own words, else plain words for another
// desk's work on the same rows or for a key or check of the stored rows.
std::string refusalWords(const std::exception& failure);

// When `failure` is one the user can act on (refusalWords), shows it in the
// refusal's box, "<told>. <its words>", and returns true; false, showing
// nothing, for any other fault. `told` says what did not happen ("Билет не
// пересчитан"); a sentence of its own keeps its full stop.
bool showAsRefusal(const std::string& told, const std::exception& failure);

// Shows `error` in the default error box: its text, the program's title as
// caption, the stop icon and an OK button; a failure the user can act on
// (refusalWords) in the refusal's box, in its words.
// Throws std::logic_error when no services are installed.
void showDefaultError(const std::exception& error);
// The same for an exception of unknown type.
void showUnknownError();

// Runs `action`; an exception escaping it goes to the default error display
// and is not rethrown. Returns false when `action` threw.
template <class Action>
bool runHandler(Action&& action) {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::exception& e) {
        showDefaultError(e);
    } catch (...) {
        showUnknownError();
    }
    return false;
}

// One event of a control: holds at most one handler.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event& operator=(Handler handler) {
        m_handler = std::move(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(m_handler); }

    // Runs the handler, when one is attached, under the default error display.
    // Returns false when the handler threw.
    bool operator()(Args... args) const {
        if (!m_handler) return true;
        return runHandler([&] { m_handler(args...); });
    }

private:
    Handler m_handler;
};

}  // namespace ui

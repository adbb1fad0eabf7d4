#pragma once
// Modal dialogs (the login, the about box). Windows show them only through
// showModal, so a test can drive the dialog instead of waiting on it.

#include <QDialog>
#include <functional>

namespace ui {

// Shows `dialog` modally and returns its result (QDialog::Accepted or
// Rejected). While a ModalDriver is installed the driver gets the dialog
// instead. Throws std::logic_error on the headless test platform
// ("offscreen") when no driver is installed, rather than wait forever.
int showModal(QDialog& dialog);

// For tests: while it lives, showModal hands every dialog to `drive`, which
// plays the user (fills fields, clicks a button) and returns the result.
class ModalDriver {
public:
    using Drive = std::function<int(QDialog&)>;
    explicit ModalDriver(Drive drive);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    int dialogsShown() const { return m_shown; }

private:
    friend int showModal(QDialog& dialog);
    Drive m_drive;
    ModalDriver* m_previous;
    int m_shown = 0;
};

}  // namespace ui

#include "core/typed_rows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/db/dataset.h"
#include "platform/ui/services.h"

namespace core {

// ---------------------------------------------------------------- a typing window

TypingWindow::TypingWindow(TypedRows& rows, db::Dataset& dataset, const QWidget& window,
                           Texts texts)
    : m_rows(rows),
      m_dataset(dataset),
      m_texts(std::move(texts)),
      m_controls(window, [this](const db::Dataset& written) {
          if (&written == &m_dataset && anotherTypes())
              throw RowBeingTyped(m_rows.message(written));
      }) {
    m_rows.enter(*this);
}

TypingWindow::~TypingWindow() {
    if (!m_closed) m_rows.leave(*this);
}

void TypingWindow::activate() {
    if (m_closed) return;
    TypedRows::Shared& s = m_rows.shared(m_dataset);
    std::erase(s.windows, this);
    s.windows.push_back(this);
    if (!m_rows.typed(m_dataset)) s.active = this;
}

bool TypingWindow::anotherTypes() const {
    return m_rows.typed(m_dataset) && m_rows.holder(m_dataset) != this;
}

bool TypingWindow::anotherStops() const {
    if (!anotherTypes()) return false;
    return m_rows.stops(m_dataset);
}

void TypingWindow::close() {
    if (m_closed) return;
    if (m_rows.shared(m_dataset).windows.size() <= 1) {
        m_dataset.close();
    } else if (m_rows.holder(m_dataset) == this) {
        m_dataset.cancel();  // the others still show the dataset: only what was typed here goes
    }
    // A closed window types nothing more, whenever it is destroyed.
    m_closed = true;
    m_rows.leave(*this);
}

// ---------------------------------------------------------------- the rows typed

TypedRows::~TypedRows() {
    for (Shared& s : m_shared) s.dataset->setOnLeavePending(nullptr);
}

bool TypedRows::typed(const db::Dataset& dataset) const {
    return holder(dataset) && dataset.modified();
}

bool TypedRows::stops(const db::Dataset& dataset) const {
    if (!typed(dataset)) return false;
    ui::showMessage(message(dataset), "Внимание!", ui::Buttons::Ok, ui::Icon::Warning);
    return true;
}

std::string TypedRows::message(const db::Dataset& dataset) const {
    if (!typed(dataset)) return "";
    const TypingWindow::Texts& texts = holder(dataset)->m_texts;
    std::string row = texts.row();
    // A name ending in its initials ("Иванов И.И.") ends the sentence too.
    if (row.empty() || row.back() != '.') row += '.';
    return "В окне «" + texts.caption + "» вводится " + row + "\n" + texts.finish +
           ", затем повторите.";
}

const TypedRows::Shared* TypedRows::find(const db::Dataset& dataset) const {
    const auto at = std::find_if(m_shared.begin(), m_shared.end(),
                                 [&](const Shared& s) { return s.dataset == &dataset; });
    return at == m_shared.end() ? nullptr : &*at;
}

TypedRows::Shared& TypedRows::shared(const db::Dataset& dataset) {
    for (Shared& s : m_shared)
        if (s.dataset == &dataset) return s;
    throw std::logic_error("no typing window over " + dataset.name());
}

const TypingWindow* TypedRows::holder(const db::Dataset& dataset) const {
    const Shared* s = find(dataset);
    return s && dataset.editing() ? s->active : nullptr;
}

void TypedRows::enter(TypingWindow& window) {
    db::Dataset& dataset = window.m_dataset;
    if (!find(dataset)) {
        m_shared.push_back({&dataset, {}, nullptr});
        // A move away from a typed row would post it: refused, the row kept.
        dataset.setOnLeavePending([this](db::Dataset& d) {
            if (typed(d)) throw RowBeingTyped(message(d));
            d.checkBrowseMode();
        });
    }
    Shared& s = shared(dataset);
    s.windows.push_back(&window);
    if (!typed(dataset)) s.active = &window;
}

void TypedRows::leave(TypingWindow& window) {
    const auto at = std::find_if(m_shared.begin(), m_shared.end(),
                                 [&](const Shared& s) { return s.dataset == &window.m_dataset; });
    if (at == m_shared.end()) return;
    std::erase(at->windows, &window);
    // The user goes on in the window he worked in before; a row the leaving
    // window left typed is nobody's, never another window's to store.
    if (at->active == &window)
        at->active = at->windows.empty() || typed(*at->dataset) ? nullptr : at->windows.back();
    if (!at->windows.empty()) return;
    at->dataset->setOnLeavePending(nullptr);
    m_shared.erase(at);
}

}  // namespace core

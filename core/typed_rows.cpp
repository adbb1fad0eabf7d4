#include "core/typed_rows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/db/dataset.h"
#include "platform/ui/services.h"

namespace core {

// ---------------------------------------------------------------- a typing window

TypingWindow::TypingWindow(TypedRows& rows, db::Dataset& dataset, Texts texts)
    : m_rows(rows), m_dataset(dataset), m_texts(std::move(texts)) {
    m_rows.enter(*this);
}

TypingWindow::~TypingWindow() { m_rows.leave(*this); }

void TypingWindow::activate() {
    if (!m_rows.typed(m_dataset)) m_rows.shared(m_dataset).active = this;
}

bool TypingWindow::anotherTypes() const {
    return m_rows.typed(m_dataset) && m_rows.holder(m_dataset) != this;
}

bool TypingWindow::anotherStops() const {
    if (!anotherTypes()) return false;
    return m_rows.stops(m_dataset);
}

void TypingWindow::close() {
    if (m_rows.shared(m_dataset).windows.size() <= 1) {
        m_dataset.close();
        return;
    }
    // The others still show the dataset: only what was typed here goes.
    if (m_rows.holder(m_dataset) == this) m_dataset.cancel();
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
    std::erase(at->windows, &window);
    if (at->active == &window) at->active = nullptr;
    if (!at->windows.empty()) return;
    at->dataset->setOnLeavePending(nullptr);
    m_shared.erase(at);
}

}  // namespace core

#include "core/typed_rows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/db/dataset.h"
#include "platform/ui/pending_row.h"
#include "platform/ui/services.h"

namespace core {

// The dataset leaving browse mode: its row is begun, in the window the user
// works in; back in browse mode (stored, dropped, closed) it is nobody's.
class TypedRows::BeginWatch final : public db::DatasetObserver {
public:
    BeginWatch(TypedRows& rows, db::Dataset& dataset) : m_rows(rows), m_dataset(&dataset) {
        dataset.addObserver(this);
    }
    ~BeginWatch() override {
        if (m_dataset) m_dataset->removeObserver(this);
    }
    BeginWatch(const BeginWatch&) = delete;
    BeginWatch& operator=(const BeginWatch&) = delete;

private:
    void stateChanged(db::Dataset& dataset) override { m_rows.stateChanged(dataset); }
    void datasetDestroyed(db::Dataset&) override { m_dataset = nullptr; }

    TypedRows& m_rows;
    db::Dataset* m_dataset;
};

// ---------------------------------------------------------------- a typing window

TypingWindow::TypingWindow(TypedRows& rows, db::Dataset& dataset, const QWidget& window,
                           Texts texts)
    : m_rows(rows),
      m_dataset(dataset),
      m_texts(std::move(texts)),
      m_controls(window, [this](const db::Dataset& written) {
          if (&written != &m_dataset) return;
          if (anotherTypes()) throw RowBeingTyped(m_rows.message(written));
          activate();  // the first key begins the row here
      }) {
    m_rows.enter(*this);
}

TypingWindow::~TypingWindow() {
    if (!m_closed) m_rows.leave(*this);
}

void TypingWindow::activate() {
    if (m_closed) return;
    std::vector<TypingWindow*>& windows = m_rows.shared(m_dataset).windows;
    std::erase(windows, this);
    windows.push_back(this);
}

bool TypingWindow::anotherTypes() const {
    const TypingWindow* holder = m_rows.holder(m_dataset);
    return holder && holder != this;
}

bool TypingWindow::anotherStops() const {
    if (!anotherTypes()) return false;
    return m_rows.stops(m_dataset);
}

bool TypingWindow::mayAct() {
    if (anotherStops()) return false;
    activate();
    return true;
}

bool TypingWindow::mayClose() const {
    if (m_closed || m_rows.holder(m_dataset) != this) return true;
    return ui::mayCloseUnsaved(m_texts.row());
}

std::string TypingWindow::rowSentence() const {
    std::string row = m_texts.row();
    // A name ending in its initials ("Иванов И.И.") ends the sentence too.
    if (row.empty() || row.back() != '.') row += '.';
    return row;
}

void TypingWindow::close() {
    if (m_closed) return;
    if (m_rows.shared(m_dataset).windows.size() <= 1) {
        m_dataset.close();
    } else if (m_rows.holder(m_dataset) == this) {
        m_dataset.cancel();  // the others still show the dataset: only what was begun here goes
    }
    // A closed window types nothing more, whenever it is destroyed.
    m_closed = true;
    m_rows.leave(*this);
}

// ---------------------------------------------------------------- the rows typed

TypedRows::TypedRows() = default;

TypedRows::~TypedRows() {
    for (Shared& s : m_shared) s.dataset->setOnLeavePending(nullptr);
}

bool TypedRows::typed(const db::Dataset& dataset) const { return holder(dataset) != nullptr; }

bool TypedRows::stops(const db::Dataset& dataset) const {
    if (!typed(dataset)) return false;
    ui::showRefusal(message(dataset));
    return true;
}

std::string TypedRows::message(const db::Dataset& dataset) const {
    const TypingWindow* window = holder(dataset);
    if (!window) return "";
    return "В окне «" + window->m_texts.caption + "» вводится " + window->rowSentence() + "\n" +
           window->m_texts.finish() + ", затем повторите.";
}

std::string TypedRows::window(const db::Dataset& dataset) const {
    const TypingWindow* window = holder(dataset);
    return window ? window->m_texts.caption : "";
}

const TypedRows::Shared* TypedRows::find(const db::Dataset& dataset) const {
    const auto at = std::find_if(m_shared.begin(), m_shared.end(),
                                 [&](const Shared& s) { return s.dataset == &dataset; });
    return at == m_shared.end() ? nullptr : &*at;
}

TypedRows::Shared* TypedRows::find(const db::Dataset& dataset) {
    return const_cast<Shared*>(std::as_const(*this).find(dataset));
}

TypedRows::Shared& TypedRows::shared(const db::Dataset& dataset) {
    if (Shared* s = find(dataset)) return *s;
    throw std::logic_error("no typing window over " + dataset.name());
}

const TypingWindow* TypedRows::holder(const db::Dataset& dataset) const {
    const Shared* s = find(dataset);
    return s && dataset.editing() ? s->owner : nullptr;
}

void TypedRows::stateChanged(const db::Dataset& dataset) {
    Shared* s = find(dataset);
    if (!s) return;
    if (!dataset.editing()) {
        s->owner = nullptr;
    } else if (!s->owner && !s->windows.empty()) {
        s->owner = s->windows.back();
    }
}

void TypedRows::enter(TypingWindow& window) {
    db::Dataset& dataset = window.m_dataset;
    if (!find(dataset)) {
        m_shared.push_back({&dataset, {}, nullptr, std::make_unique<BeginWatch>(*this, dataset)});
        // A move away from a begun row would post or drop it: refused, the row kept.
        dataset.setOnLeavePending([this](db::Dataset& d) {
            if (typed(d)) throw RowBeingTyped(message(d));
            d.checkBrowseMode();
        });
    }
    shared(dataset).windows.push_back(&window);
}

void TypedRows::leave(TypingWindow& window) {
    Shared* s = find(window.m_dataset);
    if (!s) return;
    std::erase(s->windows, &window);
    // A row the leaving window left begun is nobody's, never another window's to store.
    if (s->owner == &window) s->owner = nullptr;
    if (!s->windows.empty()) return;
    s->dataset->setOnLeavePending(nullptr);
    std::erase_if(m_shared, [&](const Shared& shared) { return &shared == s; });
}

}  // namespace core

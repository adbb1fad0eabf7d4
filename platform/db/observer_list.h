#pragma once
// The observers of a dataset or data source. An observer may remove itself
// (or another) while it is being told something: its slot is emptied during
// the walk and the list compacted afterwards.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace db {

template <typename Observer>
class ObserverList {
public:
    void add(Observer* observer) {
        if (observer && std::find(m_items.begin(), m_items.end(), observer) == m_items.end())
            m_items.push_back(observer);
    }

    void remove(Observer* observer) {
        auto it = std::find(m_items.begin(), m_items.end(), observer);
        if (it == m_items.end()) return;
        if (m_walking) *it = nullptr;
        else m_items.erase(it);
    }

    // Calls f(observer) for each; an exception from f goes on to the caller.
    template <typename F>
    void forEach(F&& f) {
        ++m_walking;
        try {
            for (std::size_t i = 0; i < m_items.size(); ++i)
                if (m_items[i]) f(*m_items[i]);
        } catch (...) {
            finishWalk();
            throw;
        }
        finishWalk();
    }

    // A copy for a final notice from a destructor, where nothing may throw.
    std::vector<Observer*> snapshot() const { return m_items; }

private:
    void finishWalk() {
        if (--m_walking == 0) std::erase(m_items, nullptr);
    }

    std::vector<Observer*> m_items;
    int m_walking = 0;
};

}  // namespace db

#pragma once
// SQL text as a list of lines, with values bound beside it.
//
// The program writes its statements line by line, as they read:
//
//     q.sql().clear();
//     q.sql().add("select count(*), sum(PRICE) from SELL");
//     q.sql().add("where SellDate >= ", dateBegin, " and SellDate <= ", dateEnd);
//     q.sql().add("and IDPERSON = ", idPerson);
//
// add() takes text and values in turn: text, value, text, value, ... Each
// value becomes a parameter place (":_1", ":_2", ...) in the line and is
// bound to it, so a value from a user, a file or another row never becomes
// part of the SQL text. Parameter names starting with "_" belong to this
// builder. Fixed parameters written into the text (":IDSELL") are set on the
// query instead.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"

namespace db {

class SqlText {
public:
    SqlText() = default;
    SqlText(const SqlText&) = delete;
    SqlText& operator=(const SqlText&) = delete;

    // Removes every line and bound value.
    void clear();
    // Appends one line of SQL text as written (no values in it).
    SqlText& add(std::string_view line);
    // Appends one line made of text and values in turn; each value is bound
    // to a new parameter place. A text position must be a string.
    template <typename V, typename... Rest>
    SqlText& add(std::string_view text, const V& value, const Rest&... rest) {
        std::string line;
        build(line, text, value, rest...);
        return addBuilt(std::move(line));
    }
    // Replaces the whole text (split into lines at line ends); no bound values.
    void setText(std::string_view text);
    // Replaces the text with the content of a file (the program's .qry files).
    // Throws Error (Other) naming the file when it cannot be read.
    void loadFromFile(const std::string& path);

    // The lines joined with "\n".
    std::string text() const;
    size_t count() const { return m_lines.size(); }
    const std::string& line(size_t index) const { return m_lines.at(index); }
    bool empty() const { return m_lines.empty(); }

    // The values of the builder's places, by parameter name ("_1" ...).
    const std::vector<std::pair<std::string, Value>>& boundValues() const { return m_bound; }

    // The owner's hook: called after every change of the text.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void build(std::string& line, std::string_view text) { line += text; }
    template <typename V, typename... Rest>
    void build(std::string& line, std::string_view text, const V& value, const Rest&... rest) {
        line += text;
        line += bind(Value(value));
        if constexpr (sizeof...(Rest) > 0) build(line, rest...);
    }
    std::string bind(Value value);
    SqlText& addBuilt(std::string line);
    void changed();

    std::vector<std::string> m_lines;
    std::vector<std::pair<std::string, Value>> m_bound;
    std::function<void()> m_onChange;
};

}  // namespace db

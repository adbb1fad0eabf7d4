/*
 * Keeps a statement as a list of lines with its bound values in a second list, and joins the lines
 * when the text is asked for. Clearing, adding and replacing text all end in changed(), which lets
 * an owner drop whatever it derived from the old text. Place names are numbered by the size of the
 * value list, so lines and values are emptied together.
 */
#include "platform/db/sql_builder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/db/error.h"

namespace db {

void SqlText::clear() {
    m_lines.clear();
    m_bound.clear();
    changed();
}

SqlText& SqlText::add(std::string_view line) { return addBuilt(std::string(line)); }

SqlText& SqlText::addBuilt(std::string line) {
    m_lines.push_back(std::move(line));
    changed();
    return *this;
}

std::string SqlText::bind(Value value) {
    // With two values already bound the next one is named "_3", and the line receives ":_3".
    std::string name = "_" + std::to_string(m_bound.size() + 1);
    m_bound.emplace_back(name, std::move(value));
    return ":" + name;
}

void SqlText::setText(std::string_view text) {
    m_lines.clear();
    m_bound.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_lines.emplace_back(line);
        // Steps over the line end, so "a\r\nb\n" gives the two lines "a" and "b", with no empty
        // line after the last "\n".
        start = end + 1;
    }
    changed();
}

void SqlText::loadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(Error::Category::Other,
                    "Не удается открыть файл \"" + path + "\": " + std::strerror(errno));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw Error(Error::Category::Other, "Не удается прочитать файл \"" + path + "\"");
    setText(content.str());
}

std::string SqlText::text() const {
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i) out.push_back('\n');
        out += m_lines[i];
    }
    return out;
}

void SqlText::changed() {
    if (m_onChange) m_onChange();
}

}  // namespace db

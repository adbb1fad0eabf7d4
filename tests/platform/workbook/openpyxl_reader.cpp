#include "tests/platform/workbook/openpyxl_reader.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace workbook_test {
namespace {
// A quote inside the text closes the quoting, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

std::string OpenpyxlView::operator[](const std::string& key) const {
    auto it = facts.find(key);
    return it == facts.end() ? "<none>" : it->second;
}

std::set<std::string> OpenpyxlView::merges(const std::string& sheet) const {
    std::set<std::string> out;
    std::istringstream in((*this)["merges " + sheet]);
    std::string range;
    while (in >> range) out.insert(range);
    return out;
}

std::optional<double> OpenpyxlView::number(const std::string& cell) const {
    std::istringstream in((*this)["cell " + cell]);
    std::string type;
    double value = 0.0;
    if (!(in >> type) || (type != "int" && type != "float") || !(in >> value)) return std::nullopt;
    return value;
}

namespace {

// Runs the dump script with `options` before the file; nullopt when it
// exits with 77 (a program it needs is not installed).
std::optional<OpenpyxlView> dump(const std::string& options, const std::filesystem::path& file) {
    std::string python = MV_OPENPYXL_PYTHON;
    if (python.empty())
        throw std::runtime_error("python3 with openpyxl was not found when the build was configured "
                                 "(scripts/setup.sh installs python3-openpyxl)");
    // Error output joins the normal output, so the exception below can carry the script's own
    // message.
    std::string command = shellQuoted(python) + " " + shellQuoted(MV_OPENPYXL_SCRIPT) + " " + options +
                          shellQuoted(file.string()) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = ::pclose(pipe);
    // Tested before the general check, which would turn 77 into an exception.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    if (status != 0) throw std::runtime_error("openpyxl cannot read " + file.string() + ":\n" + output);
    OpenpyxlView view;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first tab splits, so a value may hold more of them; lines without one are
        // skipped.
        std::size_t tab = line.find('\t');
        if (tab != std::string::npos) view.facts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return view;
}

}  // namespace

OpenpyxlView readWithOpenpyxl(const std::filesystem::path& file) {
    std::optional<OpenpyxlView> view = dump("", file);
    if (!view) throw std::runtime_error("openpyxl cannot read " + file.string());
    return *view;
}

std::optional<OpenpyxlView> computedWithLibreOffice(const std::filesystem::path& file) {
    return dump("--computed ", file);
}

}  // namespace workbook_test

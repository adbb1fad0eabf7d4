#pragma once
// Builds a workbook template from its text source (format: ../README.md).

#include <stdexcept>
#include <string>

namespace templates {

// An error in a source, with the file and line it was found on.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the source and writes the workbook to `output`: an .xltx gets the
// template content type, anything else (.xlsx) the workbook one.
// Throws SourceError for a faulty source, std::runtime_error when the file
// cannot be written.
void buildTemplate(const std::string& source, const std::string& output);

}  // namespace templates

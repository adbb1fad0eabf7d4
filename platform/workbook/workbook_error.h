#pragma once

#include <stdexcept>

namespace workbook {

// The error of the workbook layer: a file that cannot be opened or saved, a
// part that is not well-formed, an address or value the sheet refuses.
// The message is written for the user (it ends up in the report's error box).
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A save that was to make a new file found one under its name.
class FileExistsError : public WorkbookError {
public:
    using WorkbookError::WorkbookError;
};

}  // namespace workbook

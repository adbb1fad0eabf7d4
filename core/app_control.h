#pragma once
// Ending the program from anywhere, as the office's programs always could
// (the exit routine, a failed connection, a cancelled login). The request
// stops the event loop with its code; before the loop runs, main() asks
// terminationRequested() and does not start it.

#include <string>

namespace core {

// Asks the program to end with `code` (0: normal end). The first request's
// code is kept. Never throws.
void requestTermination(int code = 0);
bool terminationRequested();
// The code of the first request; 0 when none was made.
int terminationCode();
// Forgets a request (each test starts as a fresh program).
void resetTermination();

// The application's help file, opened by the help menu item; "" until the
// program sets it. Never throws.
void setHelpFile(const std::string& name);
const std::string& helpFile();

}  // namespace core

#include "core/app_control.h"

#include <QCoreApplication>

namespace core {
namespace {
std::string g_helpFile;
bool g_requested = false;
int g_code = 0;
}  // namespace

void requestTermination(int code) {
    if (!g_requested) {
        g_requested = true;
        g_code = code;
    }
    // Does nothing while no event loop runs; main() then sees the request.
    if (QCoreApplication::instance()) QCoreApplication::exit(g_code);
}

bool terminationRequested() { return g_requested; }

int terminationCode() { return g_code; }

void resetTermination() {
    g_requested = false;
    g_code = 0;
}

void setHelpFile(const std::string& name) { g_helpFile = name; }

const std::string& helpFile() { return g_helpFile; }

}  // namespace core

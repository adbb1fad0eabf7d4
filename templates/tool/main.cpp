// mv_template_tool SOURCE OUTPUT: builds one workbook template from its text
// source at build time. See ../README.md for the source format.

#include <cstdio>
#include <exception>

#include "template_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mv_template_tool SOURCE OUTPUT(.xltx|.xlsx)\n");
        return 2;
    }
    try {
        templates::buildTemplate(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

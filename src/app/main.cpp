#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    af::ParseResult parsed = af::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "astrofray: %s\n\n%s", parsed.error.c_str(), af::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(af::UsageText().c_str(), stdout);
        return 0;
    }
    return af::RunProgram(parsed.options);
}

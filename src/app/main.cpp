#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "platform/core/WorkerPool.h"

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
    const int code = af::RunProgram(parsed.options);
    // Whatever the pool still draws or synthesises finishes before the program's statics go.
    af::WorkerPool::Shared().WaitIdle();
    return code;
}

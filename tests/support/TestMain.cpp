// The test runner's entry point. Every test runs under a default log capture: the lines a test logs
// without capturing them itself are kept, and printed only if the test fails, so a passing suite shows
// the runner's own lines and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace {

class DefaultLogCapture : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        Clear();
        af::Debug::SetSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        af::Debug::SetSink(nullptr);
        if (!test.result()->Failed()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& line : lines_) std::fprintf(stderr, "  log: %s\n", line.c_str());
    }

private:
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace

int main(int argc, char** argv) {
    // The same drivers ctest gives each test, so a direct run of the binary behaves and prints alike.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // The runner owns its listeners.
    ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultLogCapture);
    return RUN_ALL_TESTS();
}

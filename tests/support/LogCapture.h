#pragma once
// Captures Debug::Log lines for the lifetime of the object, then puts back the capture it replaced
// (the test runner's default one, or an outer capture). One definition for the whole test binary:
// two classes of one name in one program break each other's layout.
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace af::test {

class LogCapture {
public:
    LogCapture() {
        previous_ = Debug::SetSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines.push_back(line);
        });
    }
    ~LogCapture() { Debug::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Count, Contains and Snapshot may run while other threads still log.
    int Count(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    bool empty() const { return lines.empty(); }
    void clear() { lines.clear(); }

    std::vector<std::string> Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines;
    }

    // Read directly only while no other thread logs; Snapshot otherwise.
    std::vector<std::string> lines;

private:
    mutable std::mutex mutex_;
    Debug::Sink previous_;
};

}  // namespace af::test

#pragma once
// Captures Debug::Log lines for the lifetime of the object. One definition for the whole test binary:
// two classes of one name in one program break each other's layout.
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace af::test {

class LogCapture {
public:
    LogCapture() {
        Debug::SetSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines.push_back(line);
        });
    }
    ~LogCapture() { Debug::SetSink(nullptr); }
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

    std::vector<std::string> Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines;
    }

    std::vector<std::string> lines;

private:
    mutable std::mutex mutex_;
};

}  // namespace af::test

/*
 * Picks what to log by comparing reasons under one mutex: A, A, A, B give Failure, StillFails,
 * Nothing, Failure.
 */
#include "services/AdFailureLog.h"

namespace af {

AdFailureLog::Say AdFailureLog::Failed(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++failures_;
    // An empty optional differs from any string, so the first failure after a load is reported in
    // full.
    if (reason_ != reason) {
        reason_ = reason;
        sameReason_ = 1;
        return Say::Failure;
    }
    return ++sameReason_ == 2 ? Say::StillFails : Say::Nothing;
}

int AdFailureLog::Loaded() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int failures = failures_;
    reason_.reset();
    sameReason_ = 0;
    failures_ = 0;
    return failures;
}

}  // namespace af

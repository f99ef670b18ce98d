/*
 * Tallies frame times in one-microsecond buckets and lists those from kTableMicros up singly;
 * Percentile walks the buckets first, then the sorted slow ones.
 */
#include "app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace af {

void FrameTimeHistogram::Add(double milliseconds) {
    const double ms = std::max(milliseconds, 0.0);
    ++count_;
    sum_ += ms;
    max_ = std::max(max_, ms);
    const int64_t micros = std::llround(ms * 1000);
    if (micros >= kTableMicros) {
        slow_.push_back(micros);
        return;
    }
    if (size_t(micros) >= perMicro_.size()) perMicro_.resize(size_t(micros) + 1);
    ++perMicro_[size_t(micros)];
}

double FrameTimeHistogram::Percentile(double share) const {
    if (count_ == 0) return 0;
    // Nearest rank, counted from 1: share 0.95 of 10 frames gives ceil(9.5) = 10, the slowest.
    const uint64_t rank = std::clamp<uint64_t>(uint64_t(std::ceil(share * double(count_))), 1, count_);
    uint64_t seen = 0;
    for (size_t us = 0; us < perMicro_.size(); ++us) {
        seen += perMicro_[us];
        if (seen >= rank) return double(us) / 1000;
    }
    // Bucketed times are all shorter, so rank 9 after 8 seen is slow[0].
    std::vector<int64_t> slow = slow_;
    std::sort(slow.begin(), slow.end());
    return double(slow[size_t(rank - seen - 1)]) / 1000;
}

}  // namespace af

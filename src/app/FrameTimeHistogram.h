#pragma once
// Frame times of a run of any length in a fixed amount of memory: a count per microsecond up to a
// quarter of a second (the table grows only as far as the slowest frame seen), and the rare slower
// frames kept as they are. The mean and the maximum are exact; a percentile is the nearest-rank frame
// time rounded to the microsecond, which is exactly what the report prints.
#include <cstdint>
#include <vector>

namespace af {

class FrameTimeHistogram {
public:
    void Add(double milliseconds);
    uint64_t count() const { return count_; }
    double mean() const { return count_ ? sum_ / double(count_) : 0; }
    double max() const { return max_; }
    // Nearest rank: the smallest time (to the microsecond) that at least this share of the frames did
    // not exceed; 0 without frames.
    double Percentile(double share) const;

private:
    static constexpr int64_t kTableMicros = 250'000;
    std::vector<uint32_t> perMicro_;  // frames by their time rounded to the microsecond
    std::vector<int64_t> slow_;       // microseconds of the frames past the table, in arrival order
    uint64_t count_ = 0;
    double sum_ = 0, max_ = 0;
};

}  // namespace af

// The histogram's percentiles are the exact nearest-rank frame times rounded to the microsecond, for
// frames inside its table and past it alike; mean and maximum are exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "app/FrameTimeHistogram.h"

namespace af {
namespace {

double ExactNearestRank(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    const size_t rank = std::clamp<size_t>(size_t(std::ceil(share * double(v.size()))), 1, v.size());
    return std::round(v[rank - 1] * 1000) / 1000;
}

TEST(FrameTimeHistogram, PercentilesAreTheExactOnesToTheMicrosecond) {
    std::mt19937 random(7);
    std::lognormal_distribution<double> typical(std::log(0.05), 1.0);  // mostly well under a millisecond
    std::uniform_real_distribution<double> hitch(240, 3000);           // a few past the table
    FrameTimeHistogram h;
    std::vector<double> all;
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const double ms = i % 997 == 0 ? hitch(random) : typical(random);
        h.Add(ms);
        all.push_back(ms);
        sum += ms;
    }
    for (double share : {0.0, 0.001, 0.5, 0.9, 0.99, 0.999, 0.9999, 1.0}) {
        SCOPED_TRACE(share);
        EXPECT_DOUBLE_EQ(h.Percentile(share), ExactNearestRank(all, share));
    }
    EXPECT_EQ(h.count(), all.size());
    EXPECT_DOUBLE_EQ(h.mean(), sum / double(all.size()));
    EXPECT_DOUBLE_EQ(h.max(), *std::max_element(all.begin(), all.end()));
    EXPECT_EQ(FrameTimeHistogram().Percentile(0.5), 0);
}

}  // namespace
}  // namespace af

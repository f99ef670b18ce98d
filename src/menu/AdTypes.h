#pragma once
// Which of the menu's two rewarded-advertisement flows was started last; the retry repeats it.
#include <cstdint>

namespace af {

enum class AdTypes : int32_t {
    GetMoney = 0,
    DoubleScore = 1,
};

}  // namespace af

#pragma once
// The game reads its data files from one directory only; the tests read the source tree's, set for
// the whole test program, and fixtures that point elsewhere for a while return to it.
#include <string>

namespace af::test {

inline std::string SourceDataDirectory() { return std::string(ASTROFRAY_SOURCE_DIR) + "/assets/data"; }

}  // namespace af::test

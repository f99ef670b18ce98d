/*
 * Registers, during static initialization, a test environment that points data loading at the
 * source tree before the tests run.
 */
#include "support/DataDirectory.h"

#include <gtest/gtest.h>

#include "content/data/JsonAsset.h"

namespace af::test {
namespace {

class DataDirectoryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetDataDirectoryOverride(SourceDataDirectory()); }
};

// GoogleTest takes ownership of the environment and deletes it.
const ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new DataDirectoryEnvironment);

}  // namespace
}  // namespace af::test

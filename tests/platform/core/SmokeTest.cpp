/*
 * Builds an engine and checks that it starts without objects.
 */
#include <gtest/gtest.h>
#include "platform/core/Engine.h"
TEST(Smoke, EngineConstructs) { af::Engine e; EXPECT_EQ(e.objectCount(), 0u); }

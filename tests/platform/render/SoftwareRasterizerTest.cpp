/*
 * Checks when software rendering gets a thread limit, which renderer names count as software, and
 * how the limit reaches the process environment. The first two are table tests on free functions.
 * The last runs SoftwareRasterThreadScope against the real LP_NUM_THREADS variable, so it clears
 * the variable first and restores it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/SoftwareRasterizer.h"

using namespace af;

TEST(SoftwareRasterizer, LimitsThreadsOnlyOnMachinesWithMoreCoresAndNeverOverThePlayersSetting) {
    struct Case {
        const char* user;
        int cores;
        std::optional<int> limit;
    };
    // The limit applies strictly above the constant: one core more yields kSoftwareRasterThreads,
    // an equal count yields nullopt.
    const Case cases[] = {
        {nullptr, 15, kSoftwareRasterThreads},
        {nullptr, kSoftwareRasterThreads + 1, kSoftwareRasterThreads},
        {nullptr, kSoftwareRasterThreads, std::nullopt},  // the default is already no more
        {nullptr, 1, std::nullopt},
        {"12", 15, std::nullopt},  // the player's own count wins
        {"0", 15, std::nullopt},   // even "draw on the calling thread"
        {"", 15, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoftwareRasterThreadLimit(c.user, c.cores), c.limit)
            << (c.user ? c.user : "(unset)") << " with " << c.cores << " cores";
}

TEST(SoftwareRasterizer, TellsSoftwareRasterisersFromGraphicsCards) {
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 Software Rasterizer",
                                 "LLVMPIPE"})
        EXPECT_TRUE(IsSoftwareRasterizer(software)) << software;
    // The AMD name contains LLVM and the Intel one Mesa, so neither word alone may mark a renderer
    // as software.
    for (const char* card : {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49)", "NVIDIA GeForce RTX 3070/PCIe/SSE2",
                             "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Apple M1", ""})
        EXPECT_FALSE(IsSoftwareRasterizer(card)) << card;
}

// The limit is in the environment only while the window's context is made, and a player's own
// setting is left exactly as it was.
TEST(SoftwareRasterizer, TheScopeSetsTheLimitAndTakesItBackButKeepsThePlayersOwn) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied because the pointer from getenv may go stale once the variable changes; afterwards
    // before is only tested for null.
    const std::string saved = before ? before : "";
    unsetenv("LP_NUM_THREADS");
    {
        SoftwareRasterThreadScope scope;
        if (scope.limit()) {
            ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
            EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), std::to_string(*scope.limit()));
        } else {
            EXPECT_EQ(std::getenv("LP_NUM_THREADS"), nullptr) << "a machine with few cores keeps the default";
        }
    }
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), nullptr) << "nothing of ours is left for other programs";
    setenv("LP_NUM_THREADS", "9", 1);
    {
        SoftwareRasterThreadScope scope;
        EXPECT_FALSE(scope.limit());
        EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "9");
    }
    // The scope's end must not remove a value that was there before it.
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "9");
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

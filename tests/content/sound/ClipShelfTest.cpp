// Clips made on the pool, letting go of their samples when the sound goes nowhere, and handing them over.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

#include "content/sound/ClipShelf.h"

namespace af {
namespace {

ClipRef Tone(size_t samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 22050;
    clip->channels = 2;
    clip->samples.assign(samples, 0.25f);
    clip->loopable = true;
    return clip;
}

TEST(ClipShelfTest, MadeClipsKeepTheirSamplesUntilDroppedAndLaterOnesAreNeverMade) {
    WorkerPool pool(2);
    ClipShelf shelf;
    ClipRef a = shelf.Submit(pool, "a", [] { return Tone(1000); });
    a->WaitReady();
    // Tone sets no name, so this one must come from the Submit call.
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->sampleRate, 22050);
    EXPECT_EQ(a->channels, 2);
    EXPECT_TRUE(a->loopable);
    EXPECT_EQ(a->samples.size(), 1000u);

    shelf.DropSamples();
    EXPECT_FALSE(shelf.keepsSamples());
    EXPECT_TRUE(a->samples.empty());
    EXPECT_EQ(a->samples.capacity(), 0u);  // given back, not just emptied

    // Atomic because a maker would count from a worker thread.
    std::atomic<int> made{0};
    ClipRef b = shelf.Submit(pool, "b", [&made] {
        ++made;
        return Tone(500);
    });
    // Has to return even though the maker is never run.
    b->WaitReady();
    EXPECT_EQ(b->name, "b");
    EXPECT_TRUE(b->samples.empty());
    EXPECT_EQ(made.load(), 0);
}

TEST(ClipShelfTest, AClipStillBeingMadeWhenDroppedEndsWithoutSamples) {
    WorkerPool pool(1);
    ClipShelf shelf;
    // One promise reports that the maker has begun, the other holds it there until the test lets
    // go.
    std::promise<void> started, release;
    std::shared_future<void> go = release.get_future().share();
    ClipRef slow = shelf.Submit(pool, "slow", [&started, go] {
        started.set_value();
        go.wait();
        return Tone(4096);
    });
    // Without this wait the drop could come before the maker starts, which is the case the
    // previous test covers.
    started.get_future().wait();
    shelf.DropSamples();  // must not wait for the clip being made
    release.set_value();
    slow->WaitReady();
    EXPECT_TRUE(slow->samples.empty());
}

TEST(ClipShelfTest, HandedOverClipsGoToTheAdopterMadeOrStillToComeAndKeepTheirSamples) {
    WorkerPool pool(2);
    ClipShelf shelf;
    ClipRef a = shelf.Submit(pool, "a", [] { return Tone(1000); });
    // Makes sure that a is finished before the handover, so the adopter gets one existing clip
    // and, with b, one submitted later.
    a->WaitReady();
    std::vector<std::shared_ptr<AudioClip>> adopted;
    shelf.HandOver([&adopted](const std::shared_ptr<AudioClip>& clip) { adopted.push_back(clip); });
    ClipRef b = shelf.Submit(pool, "b", [] { return Tone(500); });
    b->WaitReady();
    ASSERT_EQ(adopted.size(), 2u);
    EXPECT_EQ(adopted[0], a);
    EXPECT_EQ(adopted[1], b);
    EXPECT_TRUE(shelf.keepsSamples()) << "what happens to the samples is the adopter's call";
    EXPECT_EQ(b->samples.size(), 500u);
}

TEST(ClipShelfTest, AShelfGoneBeforeItsTasksLeavesThemSafe) {
    WorkerPool pool(1);
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    ClipRef clip;
    {
        // The inner scope destroys the shelf while the maker cannot finish, since release is set
        // only afterwards. A destructor that waited for its tasks would hang here.
        ClipShelf shelf;
        clip = shelf.Submit(pool, "late", [go] {
            go.wait();
            return Tone(10);
        });
    }
    release.set_value();
    clip->WaitReady();
    // Losing the shelf is not a drop: the clip is still filled with all 10 samples.
    EXPECT_EQ(clip->samples.size(), 10u);
}

}  // namespace
}  // namespace af

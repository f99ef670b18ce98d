// The text textures kept between frames: bounded by their pixels, never letting go of the frame's own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <future>
#include <string>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/TextCache.h"

namespace af {
namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TextCache::FindFontPath().empty()) GTEST_SKIP() << "no font to draw text with";
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    static size_t BytesOf(const TextCache::Entry* e) { return size_t(e->width) * size_t(e->height) * 4; }
    // What an entry's texture shows, drawn at its own size from the top-left corner of a black picture.
    std::vector<Uint32> PixelsOf(const TextCache::Entry* e) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect at{0, 0, e->width, e->height};
        SDL_RenderCopy(renderer_, e->texture, nullptr, &at);
        std::vector<Uint32> pixels(size_t(kSide) * kSide);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSide * 4);
        return pixels;
    }

    static constexpr int kSide = 256;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextCacheTest, ACountingScoreStaysWithinTheBudgetAndDropsTheOldestFirst) {
    TextCache probe(renderer_);
    const TextCache::Entry* one = probe.Get("SCORE 000", 32, TextAlign::Left);
    ASSERT_NE(one, nullptr);
    const size_t budget = BytesOf(one) * 5;  // room for about five of them

    TextCache cache(renderer_, 256, budget);
    const TextCache::Entry* title = cache.Get("PAUSED", 32, TextAlign::Center);
    SDL_Texture* titleTexture = title->texture;
    for (int score = 0; score < 40; ++score) {
        cache.NextFrame();
        // The title is drawn every frame, the score changes every frame.
        EXPECT_EQ(cache.Get("PAUSED", 32, TextAlign::Center)->texture, titleTexture) << "frame " << score;
        char text[16];
        std::snprintf(text, sizeof text, "SCORE %03d", score);
        ASSERT_NE(cache.Get(text, 32, TextAlign::Left), nullptr);
        EXPECT_LE(cache.bytes(), budget) << "frame " << score;
    }
    EXPECT_LT(cache.size(), 7u);
    EXPECT_GE(cache.size(), 3u);

    // A score let go long ago is drawn again when asked for, at the same size.
    cache.NextFrame();
    const size_t before = cache.size();
    const TextCache::Entry* again = cache.Get("SCORE 000", 32, TextAlign::Left);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, one->width);
    EXPECT_EQ(again->height, one->height);
    EXPECT_LE(cache.size(), before + 1);
}

TEST_F(TextCacheTest, TheFrameBeingDrawnKeepsAllItsTextEvenPastTheCaps) {
    TextCache cache(renderer_, 2, 1);  // a budget no single label fits
    const TextCache::Entry* a = cache.Get("ALPHA", 24, TextAlign::Left);
    const TextCache::Entry* b = cache.Get("BRAVO", 24, TextAlign::Left);
    const TextCache::Entry* c = cache.Get("CHARLIE", 24, TextAlign::Left);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(cache.size(), 3u);
    // Asked again in the same frame: the same textures, not new ones.
    EXPECT_EQ(cache.Get("ALPHA", 24, TextAlign::Left)->texture, a->texture);

    cache.NextFrame();
    ASSERT_NE(cache.Get("DELTA", 24, TextAlign::Left), nullptr);
    EXPECT_EQ(cache.size(), 1u);  // last frame's went as soon as a new frame added one
    EXPECT_EQ(cache.bytes(), BytesOf(cache.Get("DELTA", 24, TextAlign::Left)));
}

TEST_F(TextCacheTest, FontsOfSizesNoLongerAskedForAreClosedPastTheCap) {
    TextCache cache(renderer_);
    // A label pulsing through many sizes within one frame keeps every font it used that frame.
    const size_t many = TextCache::kMaxOpenFonts + 6;
    for (size_t i = 0; i < many; ++i) ASSERT_NE(cache.Get("COMBO", int(20 + i), TextAlign::Center), nullptr);
    EXPECT_EQ(cache.openFonts(), many);
    for (int frame = 0; frame < 8; ++frame) {
        cache.NextFrame();
        ASSERT_NE(cache.Get("COMBO " + std::to_string(frame), 60 + frame, TextAlign::Center), nullptr);
        ASSERT_NE(cache.Get("SCORE", 24, TextAlign::Left), nullptr);
    }
    EXPECT_EQ(cache.openFonts(), TextCache::kMaxOpenFonts);
    for (int frame = 0; frame < int(many); ++frame) {
        cache.NextFrame();
        ASSERT_NE(cache.Get("LATE " + std::to_string(frame), 90 + frame, TextAlign::Center), nullptr);
    }
    EXPECT_EQ(cache.openFonts(), TextCache::kMaxOpenFonts);
    // A size closed long ago opens again when asked for.
    cache.NextFrame();
    EXPECT_NE(cache.Get("COMBO again", 20, TextAlign::Center), nullptr);
}

TEST_F(TextCacheTest, TextsAndFontsNoFrameAsksForAreLetGoAndComeBackTheSame) {
    TextCache cache(renderer_);
    const std::vector<Uint32> menuPixels = PixelsOf(cache.Get("LEADERBOARD", 26, TextAlign::Center));
    SDL_Texture* hud = cache.Get("SCORE : 0", 30, TextAlign::Left)->texture;
    EXPECT_EQ(cache.openFonts(), 2u);
    // A run: the HUD's label is drawn every frame, the menu's is not.
    for (unsigned long long frame = 1; frame <= TextCache::kIdleFrames; ++frame) {
        cache.NextFrame();
        ASSERT_EQ(cache.Get("SCORE : 0", 30, TextAlign::Left)->texture, hud) << "frame " << frame;
    }
    EXPECT_EQ(cache.size(), 2u) << "let go before it was idle for long enough";
    cache.NextFrame();
    const TextCache::Entry* score = cache.Get("SCORE : 0", 30, TextAlign::Left);
    EXPECT_EQ(score->texture, hud);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), BytesOf(score));
    // Neither size has rendered anything since the first frame: the held label needs no font.
    EXPECT_EQ(cache.openFonts(), 0u);

    // Back in the menu: the label is rendered again, the same.
    const TextCache::Entry* again = cache.Get("LEADERBOARD", 26, TextAlign::Center);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PixelsOf(again), menuPixels);
    EXPECT_EQ(cache.openFonts(), 1u);
}

TEST_F(TextCacheTest, TextsRenderedAheadAreTheOnesDrawnAndGetWaitsForThem) {
    DrawList list;
    list.AddText("PLAY", 34, {1, 1, 1, 1}, {0, 0}, {100, 40});
    list.AddText("PLAY", 34, {1, 0, 0, 1}, {0, 50}, {100, 90});           // the same label twice
    list.AddText("Watch an ad", 23.6f, {1, 1, 1, 1}, {0, 0}, {100, 40});  // drawn at 24 pixels
    list.AddText("Hold the line among the stars", 20, {1, 1, 1, 1}, {0, 0}, {100, 40}, TextAlign::Left, 90);
    TextCache plain(renderer_), ahead(renderer_);
    ahead.Prefetch({&list});
    // A label the prefetch does not have, asked for while it may still be running.
    ASSERT_NE(ahead.Get("SHOP", 26, TextAlign::Center), nullptr);
    EXPECT_EQ(ahead.size(), 4u);  // the prefetch was collected first: its three, and SHOP
    struct Ask {
        const char* text;
        int size;
        TextAlign align;
        int wrap;
    };
    for (const Ask& a : {Ask{"PLAY", 34, TextAlign::Center, 0}, Ask{"Watch an ad", 24, TextAlign::Center, 0},
                         Ask{"Hold the line among the stars", 20, TextAlign::Left, 90}}) {
        const TextCache::Entry* e = ahead.Get(a.text, a.size, a.align, a.wrap);
        const TextCache::Entry* p = plain.Get(a.text, a.size, a.align, a.wrap);
        ASSERT_TRUE(e && p) << a.text;
        EXPECT_EQ(e->width, p->width) << a.text;
        EXPECT_EQ(e->height, p->height) << a.text;
        EXPECT_EQ(PixelsOf(e), PixelsOf(p)) << a.text;
    }
    EXPECT_EQ(ahead.size(), 4u) << "a prefetched text was made a second time";
    // Held texts are not rendered again, and a cache can go with a prefetch still in flight.
    ahead.Prefetch({&list});
    DrawList fresh;
    fresh.AddText("LEADERBOARD", 26, {1, 1, 1, 1}, {0, 0}, {100, 40});
    TextCache leaving(renderer_);
    leaving.Prefetch({&fresh});
}

TEST_F(TextCacheTest, APrefetchTheBusyPoolHasNotStartedIsRenderedWhenFirstNeeded) {
    // Every worker held until the label has been drawn: the main thread must not wait behind them.
    WorkerPool& pool = WorkerPool::Shared();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::future<void>> holders;
    for (size_t i = 0; i < pool.threadCount(); ++i) holders.push_back(pool.Submit([released] { released.wait(); }));

    DrawList list;
    list.AddText("SETTINGS", 26, {1, 1, 1, 1}, {0, 0}, {100, 40});
    TextCache cache(renderer_);
    cache.Prefetch({&list});
    const TextCache::Entry* e = cache.Get("SETTINGS", 26, TextAlign::Center);
    release.set_value();
    for (auto& h : holders) h.wait();
    ASSERT_NE(e, nullptr);
    TextCache plain(renderer_);
    EXPECT_EQ(PixelsOf(e), PixelsOf(plain.Get("SETTINGS", 26, TextAlign::Center)));
    pool.WaitIdle();  // the abandoned task finds its batch taken and returns
    EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
}  // namespace af

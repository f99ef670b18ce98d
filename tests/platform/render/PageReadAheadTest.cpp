// Pages whose pixels must be read back before their texture is made (freed after upload, kept in the
// content pack) are read on a pool worker as soon as a frame's lists name them. The texture made from a
// page read ahead must be the page, the page must be read once whoever reads it, and a read the busy
// pool has not started must neither hold up the frame nor run after the frame has moved on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/DrawListPainter.h"
#include "platform/render/RenderTestSupport.h"

namespace af::test {
namespace {

constexpr int kSize = 16;

Rgba8 Expected(int x, int y) { return {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), 255}; }

class PageReadAhead : public ::testing::Test {
protected:
    PageReadAhead() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        EXPECT_NE(renderer, nullptr) << SDL_GetError();
        SpriteLibrary& lib = SpriteLibrary::Get();
        // Freed as the game frees them once on the card: only the source can give them again.
        page = lib.AddPage(Bitmap(kSize, kSize), [this](Bitmap& p, std::string&) {
            readOn.push_back(std::this_thread::get_id());
            const bool first = ++reads == 1;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) p.Set(x, y, Expected(x, y));
            if (first) read.set_value();
            return true;
        });
        lib.ReleasePixels(page);
        WorkerPool::Shared().WaitIdle();  // the released pixels are freed on the pool
        textures = std::make_unique<PageTextures>(renderer);
        textures->Sync(lib);
        const Vector2 corners[4] = {{0, kSize}, {kSize, kSize}, {kSize, 0}, {0, 0}};
        Sprite s;
        s.page = page;
        s.w = s.h = kSize;
        list.AddQuad(&s, corners, Color::white());
    }
    ~PageReadAhead() override {
        textures.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // The texture copied onto the surface, pixel for pixel against the page.
    void ExpectTextureIsThePage(SDL_Texture* t) {
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(SDL_RenderCopy(renderer, t, nullptr, nullptr), 0) << SDL_GetError();
        SDL_RenderPresent(renderer);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
                const Rgba8 got = UnpackRGBA(reinterpret_cast<const uint32_t*>(row)[x]);
                const Rgba8 want = Expected(x, y);
                ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "at " << x << "," << y;
            }
    }

    // Holds every pool worker until released, so whatever is submitted meanwhile waits in the queue.
    class HeldPool {
    public:
        HeldPool() {
            WorkerPool& pool = WorkerPool::Shared();
            const std::shared_future<void> release = release_.get_future().share();
            for (size_t i = 0; i < pool.threadCount(); ++i)
                pool.Submit([this, release] {
                    ++holding_;
                    release.wait();
                });
            while (holding_ < pool.threadCount()) std::this_thread::yield();
        }
        ~HeldPool() { Release(); }
        void Release() {
            if (released_) return;
            released_ = true;
            release_.set_value();
            WorkerPool::Shared().WaitIdle();
        }

    private:
        std::promise<void> release_;
        std::atomic<size_t> holding_{0};
        bool released_ = false;
    };

    TestPage testPage;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int page = 0;
    std::atomic<int> reads{0};
    std::vector<std::thread::id> readOn;
    std::promise<void> read;
    std::unique_ptr<PageTextures> textures;
    DrawList list;
};

TEST_F(PageReadAhead, APageReadOnAWorkerIsThePageAndIsNotReadAgain) {
    textures->ReadAhead({&list});
    ASSERT_EQ(read.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ExpectTextureIsThePage(textures->Get(page));
    textures->FinishReadingAhead();
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(readOn.size(), 1u);
    EXPECT_NE(readOn[0], std::this_thread::get_id());
}

TEST_F(PageReadAhead, AReadTheBusyPoolHasNotStartedIsDoneWhenThePageIsNeeded) {
    HeldPool held;
    textures->ReadAhead({&list});
    // Waiting for the pool here would hang: every worker is held until the texture is there.
    ExpectTextureIsThePage(textures->Get(page));
    textures->FinishReadingAhead();
    held.Release();
    EXPECT_EQ(reads, 1) << "the queued read, once a worker reaches it, finds the page taken";
    ASSERT_EQ(readOn.size(), 1u);
    EXPECT_EQ(readOn[0], std::this_thread::get_id());
}

TEST_F(PageReadAhead, AReadNotNeededIsDroppedBeforeTheFrameEndsAndNeverRunsLater) {
    HeldPool held;
    textures->ReadAhead({&list, &list});  // named twice, read once
    textures->FinishReadingAhead();
    held.Release();
    EXPECT_EQ(reads, 0) << "after the frame the library may change under a late read";
    // Drawn in a later frame, the page is read then, once.
    textures->Sync(SpriteLibrary::Get());
    ExpectTextureIsThePage(textures->Get(page));
    EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace af::test

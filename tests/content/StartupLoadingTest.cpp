// Art and sound made on the worker pool, side by side and in the background, must be exactly what the
// one-after-the-other build makes: the same pictures in the library and the same samples in the clips.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/ContentLoader.h"
#include "content/art/ArtLibrary.h"
#include "content/sound/SoundBank.h"
#include "platform/render/Sprite.h"
#include "support/LogCapture.h"

namespace af {
namespace {

// Every serially drawn picture must sit, pixel for pixel, in its sprite's rectangle of its page, where
// the page holds it: its painted part. What is left out of the page must be wholly transparent.
void ExpectLibraryHolds(const std::vector<SpriteImage>& images) {
    const SpriteLibrary& library = SpriteLibrary::Get();
    for (const SpriteImage& image : images) {
        const Sprite* s = library.Find(image.name);
        ASSERT_NE(s, nullptr) << image.name;
        ASSERT_EQ(s->w, image.bitmap.width) << image.name;
        ASSERT_EQ(s->h, image.bitmap.height) << image.name;
        const int x0 = int(std::lround(s->opaqueMin.x * float(s->w))), x1 = int(std::lround(s->opaqueMax.x * float(s->w)));
        const int y0 = int(std::lround((1 - s->opaqueMax.y) * float(s->h)));
        const int y1 = int(std::lround((1 - s->opaqueMin.y) * float(s->h)));
        const Bitmap& page = library.pages()[size_t(s->page)];
        int differing = 0, paintLeftOut = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                if (x >= x0 && x < x1 && y >= y0 && y < y1)
                    differing += page.At(s->x + x, s->y + y) != image.bitmap.At(x, y);
                else
                    paintLeftOut += image.bitmap.Get(x, y).a != 0;
            }
        EXPECT_EQ(differing, 0) << image.name;
        EXPECT_EQ(paintLeftOut, 0) << image.name;
    }
}

TEST(StartupLoading, ArtFromThePoolIsTheSerialArtAndLateFamiliesArriveWhenFirstAskedFor) {
    test::LogCapture log;
    const std::vector<SpriteImage> serial = BuildAllSprites();
    std::string lateName;
    {
        std::vector<SpriteImage> late;
        for (const ArtFamily& f : ArtFamilies())
            if (f.need == ArtNeed::Later) f.build(late);
        ASSERT_FALSE(late.empty());
        lateName = late.back().name;
    }

    BeginArtLoading();
    ASSERT_TRUE(InstallStartArt());
    // A name of a background family is there the moment it is asked for, as a placeholder until the
    // art arrives into the same record.
    const Sprite* early = SpriteLibrary::Get().Find(lateName);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(SpriteLibrary::Get().Find("no such sprite"), nullptr);
    FinishArtLoading();
    EXPECT_EQ(SpriteLibrary::Get().Find(lateName), early);
    EXPECT_NE(early->page, kMissingPage);
    ExpectLibraryHolds(serial);

    // And a second load draws the very same pixels.
    ASSERT_TRUE(LoadArtIntoSpriteLibrary());
    ExpectLibraryHolds(serial);
    EXPECT_EQ(log.Count("stand-in"), 0);
}

TEST(StartupLoading, EachLaterFamilyHasPagesOfItsOwn) {
    // A scene showing one of them (the menu's planets, a boss) then needs only that family's pages.
    ASSERT_TRUE(LoadArtIntoSpriteLibrary());
    std::vector<std::set<int>> pagesOf;
    for (const ArtFamily& f : ArtFamilies()) {
        if (f.need != ArtNeed::Later) continue;
        std::vector<SpriteImage> images;
        f.build(images);
        std::set<int> pages;
        for (const SpriteImage& image : images) pages.insert(SpriteLibrary::Get().Find(image.name)->page);
        for (const std::set<int>& other : pagesOf)
            for (int page : pages) EXPECT_EQ(other.count(page), 0u) << f.name << " shares page " << page;
        pagesOf.push_back(pages);
    }
    EXPECT_GE(pagesOf.size(), 2u);
}

TEST(StartupLoading, SoundBankClipsAreTheSynthesisersOwnOnceReady) {
    const std::vector<ClipRef>& table = SoundEffectTable();
    ASSERT_EQ(table.size(), size_t(kSoundEffectCount));
    for (int i = 0; i < kSoundEffectCount; ++i) {
        SCOPED_TRACE(i);
        const ClipRef direct = BuildSoundEffect(i);
        EXPECT_EQ(table[size_t(i)]->name, direct->name) << "the name is known before the clip is made";
        table[size_t(i)]->WaitReady();
        EXPECT_EQ(table[size_t(i)]->sampleRate, direct->sampleRate);
        EXPECT_EQ(table[size_t(i)]->loopable, direct->loopable);
        EXPECT_TRUE(table[size_t(i)]->samples == direct->samples);
    }
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Gameplay, MusicTrack::CoinRush}) {
        const ClipRef banked = SceneMusic(t), direct = BuildMusic(t);
        EXPECT_EQ(banked->name, direct->name);
        banked->WaitReady();
        EXPECT_TRUE(banked->samples == direct->samples);
    }
}

}  // namespace
}  // namespace af

// The baked content is what the generators make: the same sprite records and page pixels in the library,
// the same samples in every clip. A bake that is stale, or has a damaged part, never changes what the
// game shows: the loader says why and makes that part itself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "content/ContentLoader.h"
#include "content/bake/BakedArt.h"
#include "content/bake/BakedSound.h"
#include "content/bake/ContentBake.h"
#include "platform/ads/AdCreative.h"
#include "platform/render/Sprite.h"
#include "platform/settings/SettingsTestSupport.h"
#include "support/LogCapture.h"

namespace af {
namespace {

constexpr const char* kStamp = "content-bake-test";

// What the library holds after a load: every named sprite's record and every page.
struct LibraryState {
    std::vector<Sprite> sprites;
    std::vector<Bitmap> pages;
};

LibraryState Snapshot() {
    LibraryState s;
    for (std::string_view name : sprites::AllNames()) {
        const Sprite* found = SpriteLibrary::Get().Find(std::string(name));
        s.sprites.push_back(found ? *found : Sprite{});
    }
    s.pages = SpriteLibrary::Get().pages();
    return s;
}

void ExpectSameLibrary(const LibraryState& got, const LibraryState& want, bool pixels) {
    ASSERT_EQ(got.sprites.size(), want.sprites.size());
    for (size_t i = 0; i < got.sprites.size(); ++i) {
        const Sprite &a = got.sprites[i], &b = want.sprites[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ((std::array{a.page, a.x, a.y, a.w, a.h}), (std::array{b.page, b.x, b.y, b.w, b.h}));
        EXPECT_EQ((std::array{a.pixelsPerUnit, a.pivotX, a.pivotY, a.border, a.opaqueMin.x, a.opaqueMin.y, a.opaqueMax.x,
                              a.opaqueMax.y}),
                  (std::array{b.pixelsPerUnit, b.pivotX, b.pivotY, b.border, b.opaqueMin.x, b.opaqueMin.y, b.opaqueMax.x,
                              b.opaqueMax.y}));
    }
    ASSERT_EQ(got.pages.size(), want.pages.size());
    for (size_t p = 0; p < got.pages.size(); ++p) {
        EXPECT_EQ(got.pages[p].width, want.pages[p].width) << "page " << p;
        EXPECT_EQ(got.pages[p].height, want.pages[p].height) << "page " << p;
        if (pixels) {
            EXPECT_TRUE(got.pages[p].pixels == want.pages[p].pixels) << "page " << p;
        } else {
            EXPECT_TRUE(got.pages[p].pixels.empty()) << "page " << p << " keeps pixels a run that never draws has no use for";
        }
    }
}

// Baked once for the suite, beside the art the generators draw without it.
class ContentBakeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test::TempDir();
        std::string error;
        ASSERT_TRUE(WriteContentBake(*dir / "content.pack", kStamp, error)) << error;
        UseContentBake(nullptr);
        ASSERT_TRUE(LoadArtIntoSpriteLibrary());
        generated = new LibraryState(Snapshot());
    }
    static void TearDownTestSuite() {
        delete generated;
        delete dir;
        UseContentBake(nullptr);
    }
    void TearDown() override { UseContentBake(nullptr); }

    static inline test::TempDir* dir = nullptr;
    static inline LibraryState* generated = nullptr;
    test::LogCapture log;
};

TEST_F(ContentBakeTest, ArtReadBackIsTheDrawnArtWithOrWithoutPixels) {
    std::shared_ptr<const PackFile> bake = OpenContentBake(*dir / "content.pack", kStamp);
    ASSERT_NE(bake, nullptr);
    UseContentBake(bake);
    ASSERT_TRUE(LoadArtIntoSpriteLibrary());
    ExpectSameLibrary(Snapshot(), *generated, /*pixels=*/true);

    // A run that never draws reads the records alone.
    BeginArtLoading(ArtPixels::None);
    FinishArtLoading();
    ExpectSameLibrary(Snapshot(), *generated, /*pixels=*/false);

    // The window reads the first scene's pages at once and the others when first drawn: each page, read
    // then or again later, holds exactly the drawn pixels.
    BeginArtLoading(ArtPixels::OnDemand);
    FinishArtLoading();
    const SpriteLibrary& library = SpriteLibrary::Get();
    ASSERT_EQ(library.pages().size(), generated->pages.size());
    const Sprite* late = library.Find(std::string(sprites::kGalaxyBackground[0]));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(library.pages()[size_t(late->page)].pixels.empty()) << "a later page waits until it is drawn";
    for (size_t p = 0; p < library.pages().size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(library.CanReadPixelsAgain(int(p)));
        Bitmap scratch;
        std::string error;
        const Bitmap* pixels = library.PixelsOf(int(p), scratch, error);
        ASSERT_NE(pixels, nullptr) << error;
        EXPECT_TRUE(pixels->pixels == generated->pages[p].pixels);
    }
    EXPECT_TRUE(log.empty()) << log.lines.front();
}

TEST_F(ContentBakeTest, ClipsReadBackAreTheSynthesisersOwn) {
    std::shared_ptr<const PackFile> bake = OpenContentBake(*dir / "content.pack", kStamp);
    ASSERT_NE(bake, nullptr);
    auto expectSame = [&](const std::string& key, const ClipRef& made) {
        SCOPED_TRACE(key);
        std::string error;
        const std::shared_ptr<AudioClip> read = ReadBakedClip(*bake, key, error);
        ASSERT_NE(read, nullptr) << error;
        EXPECT_EQ(read->name, made->name);
        EXPECT_EQ(read->sampleRate, made->sampleRate);
        EXPECT_EQ(read->channels, made->channels);
        EXPECT_EQ(read->loopable, made->loopable);
        EXPECT_TRUE(read->samples == made->samples);
    };
    for (int i = 0; i < kSoundEffectCount; ++i) expectSame(EffectKey(i), BuildSoundEffect(i));
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Gameplay, MusicTrack::CoinRush}) expectSame(MusicKey(t), BuildMusic(t));
}

TEST_F(ContentBakeTest, AdvertisementPicturesAreReadFromTheBakeAsPaintedAndPaintedWhenTheyDoNotReadBack) {
    std::shared_ptr<const PackFile> bake = OpenContentBake(*dir / "content.pack", kStamp);
    ASSERT_NE(bake, nullptr);
    // One good picture, one cut short, one missing: each shows as painted, the two bad ones say so.
    PackFileWriter writer;
    std::vector<std::uint8_t> good, cut;
    std::string error;
    ASSERT_TRUE(bake->Read(AdPictureKey(0), good, error)) << error;
    ASSERT_TRUE(bake->Read(AdPictureKey(1), cut, error)) << error;
    cut.resize(cut.size() / 2);
    writer.Add(AdPictureKey(0), good);
    writer.Add(AdPictureKey(1), cut);
    ASSERT_TRUE(writer.Write(*dir / "pictures.pack", kStamp, error)) << error;

    for (const char* pack : {"content.pack", "pictures.pack"}) {
        SCOPED_TRACE(pack);
        UseContentBake(OpenContentBake(*dir / pack, kStamp));
        ASSERT_NE(ContentBake(), nullptr);
        for (int design = 0; design < AdCreativeCount(); ++design) {
            SCOPED_TRACE(design);
            Bitmap painted, shown;
            PaintAdCreative(design, painted);
            const Bitmap* pixels = SpriteLibrary::Get().PixelsOf(AdCreativePicture(design)->page, shown, error);
            ASSERT_NE(pixels, nullptr) << error;
            EXPECT_TRUE(pixels->pixels == painted.pixels);
        }
    }
    EXPECT_EQ(log.Count("the advertisement's picture is painted instead"), 2);
    ASSERT_EQ(good.size(), size_t(kAdPictureWidth) * kAdPictureHeight * 4);
}

TEST_F(ContentBakeTest, AStaleBakeIsRefusedAndADamagedGroupIsDrawnInstead) {
    EXPECT_EQ(OpenContentBake(*dir / "content.pack", "another build"), nullptr);
    EXPECT_TRUE(log.Contains("written by another build")) << log.lines.front();
    EXPECT_TRUE(log.Contains("made at start instead"));
    log.clear();

    // A bake whose start group does not read back, beside a good later group.
    PackFileWriter writer;
    writer.Add(std::string("art/") + ArtGroupName(ArtNeed::AtStart) + "/sprites", {1, 2, 3});
    AddBakedArt(writer, ArtGroupName(ArtNeed::Later), DrawArtGroup(ArtNeed::Later, /*sideBySide=*/true));
    std::string error;
    ASSERT_TRUE(writer.Write(*dir / "damaged.pack", kStamp, error)) << error;
    UseContentBake(OpenContentBake(*dir / "damaged.pack", kStamp));
    ASSERT_NE(ContentBake(), nullptr);
    ASSERT_TRUE(LoadArtIntoSpriteLibrary());
    ExpectSameLibrary(Snapshot(), *generated, /*pixels=*/true);
    EXPECT_EQ(log.Count("do not read back; drawing that art instead"), 1) << log.lines.front();
}

TEST_F(ContentBakeTest, ARecordIsReadWhenItsPaintedPartLiesOnItsPage) {
    // A page holds a sprite's painted part only: its whole rectangle may reach off the page.
    struct Case {
        int x, y;
        Vector2 opaqueMin, opaqueMax;  // of a 24x24 sprite on a 16x16 page
        bool readable;
    } cases[] = {
        {-4, -4, {4.f / 24, 4.f / 24}, {20.f / 24, 20.f / 24}, true},  // margin off the page, paint on it
        {0, 0, {0, 8.f / 24}, {16.f / 24, 1}, true},                   // the top-left 16x16
        {-4, -4, {4.f / 24, 4.f / 24}, {22.f / 24, 20.f / 24}, false},  // paint past the right edge
        {-4, -4, {2.f / 24, 4.f / 24}, {20.f / 24, 20.f / 24}, false},  // and past the left one
        {0, 0, {0, 6.f / 24}, {16.f / 24, 1}, false},                  // past the bottom (v counts up)
        {-40, -40, {0, 0}, {0, 0}, true},                               // nothing painted: never sampled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.opaqueMax.x << "," << c.opaqueMax.y);
        PlacedArt art;
        art.pages.push_back(Bitmap(16, 16, 0xff00ff00u));
        Sprite s;
        s.name = "probe";
        s.page = 0;
        s.x = c.x, s.y = c.y, s.w = 24, s.h = 24;
        s.opaqueMin = c.opaqueMin;
        s.opaqueMax = c.opaqueMax;
        art.sprites.push_back(s);
        PackFileWriter writer;
        AddBakedArt(writer, "probe", art);
        std::string error;
        ASSERT_TRUE(writer.Write(*dir / "probe.pack", kStamp, error)) << error;
        std::unique_ptr<PackFile> file = PackFile::Open(*dir / "probe.pack", kStamp, error);
        ASSERT_NE(file, nullptr) << error;
        PlacedArt read;
        EXPECT_EQ(ReadBakedArt(*file, "probe", /*pixels=*/true, read, error), c.readable) << error;
        if (!c.readable) {
            EXPECT_NE(error.find("lies outside its page"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace af

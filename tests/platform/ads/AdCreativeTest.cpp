// The advertisements' pictures hold no pixels between showings: each is painted (or read ready-made) when
// its texture is made, and painted again gives the very same picture.
#include "platform/ads/AdCreative.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/render/Sprite.h"

namespace af {
namespace {

// Checks the advertisement designs through the shared sprite library: a design's sprite names a
// page, and the page's pixels come only when PixelsOf asks for them. The first test walks the
// designs and asks twice for each; the second puts a ready-made source in front of the painter and
// takes it away again. Both use the one library and the one installed source, so the source has to
// be cleared before a test ends.
TEST(AdCreativeTest, EachPictureIsPaintedOnDemandTheSameEveryTime) {
    SpriteLibrary& library = SpriteLibrary::Get();
    // Holds one corner pixel per design. A set drops duplicates, so its size matches the design
    // count only if no two designs begin with the same colour.
    std::set<std::uint32_t> firstPixels;
    for (int design = 0; design < AdCreativeCount(); ++design) {
        SCOPED_TRACE(AdCreativeAt(design).product);
        const Sprite* picture = AdCreativePicture(design);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(AdCreativePicture(design), picture) << "made once, found afterwards";
        const int page = picture->page;
        ASSERT_GE(page, 0);
        EXPECT_TRUE(library.pages()[size_t(page)].pixels.empty()) << "nothing painted until it is drawn";
        ASSERT_TRUE(library.CanReadPixelsAgain(page));
        EXPECT_EQ(library.PageSize(page).x, float(picture->w));
        EXPECT_EQ(library.PageSize(page).y, float(picture->h));
        // The 16:9 shape is checked by cross-multiplying, as integer division would round: 1280 by
        // 720 gives 11520 on both sides.
        EXPECT_EQ(picture->w * 9, picture->h * 16);

        Bitmap first, second;
        std::string error;
        ASSERT_NE(library.PixelsOf(page, first, error), nullptr) << error;
        ASSERT_NE(library.PixelsOf(page, second, error), nullptr) << error;
        ASSERT_EQ(first.width, picture->w);
        ASSERT_EQ(first.height, picture->h);
        EXPECT_TRUE(first.pixels == second.pixels);
        // A real picture: opaque from edge to edge (its sky) and of many colours.
        std::set<std::uint32_t> colours;
        bool opaque = true;
        for (std::uint32_t p : first.pixels) {
            colours.insert(p);
            opaque = opaque && UnpackRGBA(p).a == 255;
        }
        EXPECT_TRUE(opaque);
        EXPECT_GT(colours.size(), 1000u);
        firstPixels.insert(first.pixels.front());
    }
    EXPECT_EQ(firstPixels.size(), size_t(AdCreativeCount())) << "every design has a sky of its own";
}

TEST(AdCreativeTest, AReadyMadePictureIsShownAsItIsAndOneThatCannotBeHadIsPainted) {
    SpriteLibrary& library = SpriteLibrary::Get();
    const std::uint32_t grey = PackRGBA(10, 20, 30, 255);
    SetAdPictureSource([grey](int design, Bitmap& picture) {
        // Returning false sends the other designs to the painter. The fill below sets no size, so
        // it relies on the bitmap arriving already sized.
        if (design != 0) return false;
        std::fill(picture.pixels.begin(), picture.pixels.end(), grey);
        return true;
    });
    Bitmap ready, fallback, painted;
    std::string error;
    const Bitmap* first = library.PixelsOf(AdCreativePicture(0)->page, ready, error);
    const Bitmap* second = library.PixelsOf(AdCreativePicture(1)->page, fallback, error);
    // Cleared before the first assertion that can leave the test, or a failure would keep the grey
    // source installed for later tests.
    SetAdPictureSource({});
    ASSERT_TRUE(first && second) << error;
    EXPECT_TRUE(std::all_of(first->pixels.begin(), first->pixels.end(), [grey](std::uint32_t p) { return p == grey; }));
    PaintAdCreative(1, painted);
    EXPECT_TRUE(second->pixels == painted.pixels);
    Bitmap again;
    const Bitmap* unset = library.PixelsOf(AdCreativePicture(0)->page, again, error);
    ASSERT_NE(unset, nullptr) << error;
    EXPECT_NE(unset->pixels.front(), grey) << "without a source it is painted again";
}

}  // namespace
}  // namespace af

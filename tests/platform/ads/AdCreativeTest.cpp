// The advertisements' pictures hold no pixels between showings: each is painted when its texture is made,
// and painted again gives the very same picture.
#include "platform/ads/AdCreative.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/Sprite.h"

namespace af {
namespace {

TEST(AdCreativeTest, EachPictureIsPaintedOnDemandTheSameEveryTime) {
    SpriteLibrary& library = SpriteLibrary::Get();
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

}  // namespace
}  // namespace af

/*
 * Draws every sprite bitmap once and checks the raw pictures against what the game needs of them:
 * names, sizes, hull shape, tint, seamless tiling and stretchable frames. The fixture keeps that
 * one set for the whole suite, and its tests look pictures up by name and measure pixels directly,
 * mostly through alpha thresholds that separate hull from glow. The last test stands outside the
 * fixture, because it draws its own pictures twice and compares them.
 */
#include "content/art/ArtLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/art/ArtFamilies.h"
#include "platform/render/AtlasPacker.h"

namespace af {
namespace {

// Drawing happens once per suite rather than per test, so tests must treat the shared pictures as
// read-only.
class ArtLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        all_ = new std::vector<SpriteImage>(BuildAllSprites());
        // The index points into the vector's elements, so the vector must not grow or be reordered
        // after this. If a name occurs twice, the later picture wins here.
        for (const SpriteImage& s : *all_) byName_[s.name] = &s;
    }
    static void TearDownTestSuite() {
        delete all_;
        all_ = nullptr;
        // The index goes with the pictures it points at, so a repeated run of the suite starts
        // from an empty map.
        byName_.clear();
    }
    static const SpriteImage& Get(std::string_view name) {
        auto it = byName_.find(std::string(name));
        // Throwing fails just the test that asked for the name, where a null reference would bring
        // down the run.
        if (it == byName_.end()) throw std::runtime_error("no sprite " + std::string(name));
        return *it->second;
    }

    // Bounds of the pixels above an alpha threshold, so the glow does not count as hull.
    struct Box {
        int x0, y0, x1, y1;
        // Both corners are inside the box, hence the + 1: columns 3 to 5 are 3 wide.
        int w() const { return x1 - x0 + 1; }
        int h() const { return y1 - y0 + 1; }
    };
    static Box SolidBounds(const Bitmap& b, int alpha = 160) {
        // Starts inside out, so the first solid pixel sets all four sides. With no solid pixel it
        // stays that way, and a 64 wide bitmap gives a width of -64, which fails the minimum size
        // checks.
        Box box{b.width, b.height, -1, -1};
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                if (b.Get(x, y).a < alpha) continue;
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
            }
        }
        return box;
    }

    static std::vector<SpriteImage>* all_;
    static std::map<std::string, const SpriteImage*> byName_;
};

std::vector<SpriteImage>* ArtLibrary::all_ = nullptr;
std::map<std::string, const SpriteImage*> ArtLibrary::byName_;

TEST_F(ArtLibrary, ProducesEveryListedNameExactlyOnce) {
    std::vector<std::string_view> names = sprites::AllNames();
    std::set<std::string_view> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), names.size()) << "a name is listed twice";
    std::map<std::string, int> produced;
    // Counting first lets both directions be checked: nothing drawn twice or unlisted, then
    // nothing listed but undrawn.
    for (const SpriteImage& s : *all_) ++produced[s.name];
    for (const auto& [name, count] : produced) {
        EXPECT_EQ(count, 1) << name << " is drawn " << count << " times";
        EXPECT_TRUE(listed.count(name)) << name << " is drawn but not listed";
    }
    for (std::string_view name : names) EXPECT_TRUE(produced.count(std::string(name))) << name << " is never drawn";
}

TEST_F(ArtLibrary, EverySpriteHasPixelsAFittingSizeAndSaneMetrics) {
    for (const SpriteImage& s : *all_) {
        SCOPED_TRACE(s.name);
        const Bitmap& b = s.bitmap;
        ASSERT_FALSE(b.empty());
        ASSERT_EQ(b.pixels.size(), std::size_t(b.width) * std::size_t(b.height));
        EXPECT_LE(b.width + 4, AtlasPacker::kDefaultPageSize);
        EXPECT_LE(b.height + 4, AtlasPacker::kDefaultPageSize);
        std::size_t visible = 0;
        // Counts any alpha above zero, so a bitmap that has a size but is wholly transparent still
        // fails.
        for (std::uint32_t p : b.pixels) visible += UnpackRGBA(p).a > 0;
        EXPECT_GT(visible, 0u);
        EXPECT_GT(s.pixelsPerUnit, 0.0f);
        EXPECT_GE(s.pivotX, 0.0f);
        EXPECT_LE(s.pivotX, 1.0f);
        EXPECT_GE(s.pivotY, 0.0f);
        EXPECT_LE(s.pivotY, 1.0f);
    }
    // Packs the whole set together, which the size checks on single pictures cannot cover. The
    // items refer to the shared bitmaps by address.
    EXPECT_NO_THROW({
        std::vector<AtlasItem> items;
        for (const SpriteImage& s : *all_) items.push_back({s.name, &s.bitmap});
        AtlasPacker().Pack(items);
    });
}

TEST_F(ArtLibrary, WorldSpritesHaveTheirIntendedSizeInUnits) {
    struct Case {
        std::string_view name;
        float minUnits, maxUnits;  // larger side of the solid part
    };
    std::vector<Case> cases = {
        {sprites::kMiniBoss, 2.2f, 2.8f},       {sprites::kShipBoss, 5.5f, 6.4f},   {sprites::kDemonBoss, 6.5f, 7.6f},
        {sprites::kCoin, 0.4f, 0.6f},           {sprites::kPlayerBullet, 0.25f, 0.5f}, {sprites::kEnemyBullet, 0.15f, 0.4f},
        {sprites::kPlayerMissile, 0.4f, 0.85f}, {sprites::kPowerUpSpeed, 0.7f, 1.0f},
    };
    for (std::string_view body : sprites::kShipBody) cases.push_back({body, 1.05f, 1.35f});
    for (std::string_view enemy : sprites::kEnemy) cases.push_back({enemy, 0.9f, 1.7f});
    for (const Case& c : cases) {
        const SpriteImage& s = Get(c.name);
        ASSERT_EQ(s.pixelsPerUnit, kWorldPixelsPerUnit) << c.name;
        Box box = SolidBounds(s.bitmap);
        // At 100 pixels per unit, for example, a solid box of 120 by 90 would measure 1.2 units,
        // within the range for a ship body.
        float units = float(std::max(box.w(), box.h())) / s.pixelsPerUnit;
        EXPECT_GE(units, c.minUnits) << c.name;
        EXPECT_LE(units, c.maxUnits) << c.name;
        // The glow margin keeps the hull off the bitmap's edges.
        EXPECT_GT(box.x0, 0) << c.name;
        EXPECT_GT(box.y0, 0) << c.name;
        EXPECT_LT(box.x1, s.bitmap.width - 1) << c.name;
        EXPECT_LT(box.y1, s.bitmap.height - 1) << c.name;
    }
}

TEST_F(ArtLibrary, ShipsPointUpAndTheirTurretLayersStackOnTheBody) {
    std::vector<std::string_view> pointed(sprites::kShipBody.begin(), sprites::kShipBody.end());
    pointed.insert(pointed.end(), {sprites::kPlayerMissile, sprites::kEnemyMissile, sprites::kEnemy[0], sprites::kEnemy[3]});
    for (std::string_view name : pointed) {
        const Bitmap& b = Get(name).bitmap;
        Box box = SolidBounds(b);
        // The topmost solid row is the nose: centred, and narrower than the tail end.
        int topMid = 0, topCount = 0;
        // Sums the columns of the solid pixels, so the division below gives their mean. Columns 30
        // to 33 of a 64 wide bitmap give 126 / 4 = 31.5, exactly its centre.
        for (int x = 0; x < b.width; ++x) {
            if (b.Get(x, box.y0).a >= 160) {
                topMid += x;
                ++topCount;
            }
        }
        ASSERT_GT(topCount, 0) << name;
        EXPECT_NEAR(float(topMid) / float(topCount), (b.width - 1) * 0.5f, 2.0f) << name;
        // The limit is a third of the whole solid width in integer division: a hull 50 wide allows
        // at most 15 solid pixels in its top row.
        EXPECT_LT(topCount, box.w() / 3) << name;
    }
    for (int skin = 0; skin < sprites::kSkinCount; ++skin) {
        const Bitmap& body = Get(sprites::kShipBody[std::size_t(skin)]).bitmap;
        for (std::string_view turret : sprites::kShipTurret[std::size_t(skin)]) {
            const SpriteImage& t = Get(turret);
            EXPECT_EQ(t.bitmap.width, body.width) << turret;
            EXPECT_EQ(t.bitmap.height, body.height) << turret;
            EXPECT_EQ(t.pivotX, 0.5f);
            EXPECT_EQ(t.pivotY, 0.5f);
        }
    }
}

TEST_F(ArtLibrary, BossBodiesAreNeutralSoTheBossColourTintsThem) {
    for (std::string_view name : {sprites::kShipBoss, sprites::kDemonBoss}) {
        const Bitmap& b = Get(name).bitmap;
        double saturation = 0;
        int counted = 0;
        for (std::uint32_t p : b.pixels) {
            Rgba8 c = UnpackRGBA(p);
            // Faint glow pixels are left out, so they do not sway the average.
            if (c.a < 64) continue;
            int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            // Spread of the channels relative to the brightest: 200, 190, 180 gives 20 / 200 =
            // 0.1. Black counts as 0, which also avoids dividing by zero.
            saturation += hi > 0 ? double(hi - lo) / hi : 0.0;
            ++counted;
        }
        ASSERT_GT(counted, 1000) << name;
        EXPECT_LT(saturation / counted, 0.15) << name;
    }
}

// The star tile is opaque and holds no nebula (a cloud in a small repeated tile reads as columns); the
// nebula is clear between its clouds. Both wrap without a seam.
TEST_F(ArtLibrary, BackdropLayersTileWithoutASeam) {
    struct Layer {
        std::string_view name;
        int size;
        bool opaque;
    };
    for (const Layer& layer : {Layer{sprites::kBackdrop, 512, true}, Layer{sprites::kNebula, 256, false}}) {
        SCOPED_TRACE(layer.name);
        const Bitmap& b = Get(layer.name).bitmap;
        ASSERT_EQ(b.width, layer.size);
        ASSERT_EQ(b.height, layer.size);
        int clear = 0, cloud = 0;
        for (std::uint32_t p : b.pixels) {
            const int a = UnpackRGBA(p).a;
            if (layer.opaque) { ASSERT_EQ(a, 255); }
            // Alpha from 8 to 64 falls in neither count. Of the nebula's 65536 pixels, more than
            // 6553 must be clear and more than 3276 cloud.
            clear += a < 8;
            cloud += a > 64;
        }
        if (!layer.opaque) {
            EXPECT_GT(clear, int(b.pixels.size()) / 10) << "space between the clouds";
            EXPECT_GT(cloud, int(b.pixels.size()) / 20) << "clouds to see";
        }
        // Mean difference per row between two columns, summed over the four channels.
        auto columnStep = [&](int x0, int x1) {
            double d = 0;
            for (int y = 0; y < b.height; ++y) {
                Rgba8 a = b.Get(x0, y), c = b.Get(x1, y);
                d += std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) + std::abs(a.a - c.a);
            }
            return d / b.height;
        };
        auto rowStep = [&](int y0, int y1) {
            double d = 0;
            for (int x = 0; x < b.width; ++x) {
                Rgba8 a = b.Get(x, y0), c = b.Get(x, y1);
                d += std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) + std::abs(a.a - c.a);
            }
            return d / b.width;
        };
        // Across the wrap the picture changes no more than between neighbours inside it.
        const int q = layer.size / 5, h = layer.size * 3 / 5, last = layer.size - 1;
        // Averages four neighbouring pairs as the picture's normal step; for size 256 they start
        // at 51 and 153.
        double inside = (columnStep(q, q + 1) + columnStep(h, h + 1) + rowStep(q, q + 1) + rowStep(h, h + 1)) / 4;
        // The last column meets column 0 when the tile repeats. The + 1 keeps the limit above zero
        // for a flat picture, and a normal step of 4 allows less than 11.
        EXPECT_LT(columnStep(last, 0), inside * 2.5 + 1);
        EXPECT_LT(rowStep(last, 0), inside * 2.5 + 1);
    }
}

TEST_F(ArtLibrary, UiSizesAndNineSliceBordersFit) {
    for (const auto& map : sprites::kPlanet) {
        for (std::string_view planet : map) {
            EXPECT_EQ(Get(planet).bitmap.width, 256);
            EXPECT_EQ(Get(planet).bitmap.height, 256);
        }
    }
    for (std::string_view icon : {sprites::kIconHeart, sprites::kIconPause, sprites::kIconLock, sprites::kBoostScore}) {
        EXPECT_EQ(Get(icon).bitmap.width, 128) << icon;
    }
    for (const sprites::NineSlice& slice : sprites::kNineSlices) {
        const Bitmap& b = Get(slice.name).bitmap;
        // Strictly less, so at least one column is left to stretch; top and bottom may use up the
        // full height.
        EXPECT_LT(slice.left + slice.right, b.width) << slice.name;
        EXPECT_LE(slice.top + slice.bottom, b.height) << slice.name;
        // The rounded corner must lie within the fixed side borders, or stretching would distort
        // its curve.
        EXPECT_GE(std::min(slice.left, slice.right), slice.cornerRadius) << slice.name;
        // The middle row of a frame is the same all along its stretchable part.
        int y = b.height / 2;
        // Compares the first and last stretchable columns: with a width of 64 and borders of 16,
        // columns 16 and 47.
        EXPECT_EQ(b.At(slice.left, y), b.At(b.width - slice.right - 1, y)) << slice.name;
    }
}

// Both runs share one process, so state carried over from the first call would show as differing
// pixels.
TEST(ArtFamilies, DrawTheSamePixelsEveryTime) {
    for (auto family : {&art::BuildShipSprites, &art::BuildEffectSprites}) {
        std::vector<SpriteImage> a, b;
        family(a);
        family(b);
        // Stops here on a mismatch, since the loop indexes both lists by the size of the first.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name);
            EXPECT_EQ(a[i].bitmap.pixels, b[i].bitmap.pixels) << a[i].name;
        }
    }
}

}  // namespace
}  // namespace af

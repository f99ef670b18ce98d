// The shop catalogue file: the shipped one sells the five upgrades and four abilities under the keys
// the ship reads and the six skins with their checkpoints; every kind of bad entry is refused with the
// file, the entry and the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/data/JsonAsset.h"
#include "content/data/ShopCatalogue.h"
#include "support/DataDirectory.h"
#include "support/LogCapture.h"

namespace af {
namespace {

// A test that skips Write loads from the data directory already in force; one that calls it reads
// shop.json from a fresh temporary directory of its own. The destructor undoes both.
class ShopCatalogueTest : public ::testing::Test {
protected:
    ShopCatalogueTest() {
        // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
        // writable buffer and why `dir` is taken from `pattern` only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "af-shop-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        // Three skins make 0 to 2 the valid skin keys, so 3 is the first one outside the list; the
        // skin case below relies on this count.
        for (int i = 0; i < 3; ++i) skins.push_back(std::make_shared<PlayerSkinSO>());
    }
    ~ShopCatalogueTest() override {
        // The override outlives the fixture, so it is pointed back at the source data before the
        // directory goes; otherwise a later test in the same process would look in a deleted
        // place.
        SetDataDirectoryOverride(test::SourceDataDirectory());
        // With an error code, remove_all reports a failed clean-up there instead of throwing a
        // filesystem error out of a destructor, which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& text) {
        // The stream is a temporary: it closes at the end of this statement, so the whole text is
        // on disk before anything loads it. Each call replaces the previous text.
        std::ofstream(dir / "shop.json") << text;
        SetDataDirectoryOverride(dir.string());
    }
    test::LogCapture log;  // icons looked up before any art is drawn are reported
    std::filesystem::path dir;
    std::vector<PlayerSkinRef> skins;
};

TEST_F(ShopCatalogueTest, TheShippedCatalogueSellsWhatTheShipReads) {
    std::vector<PlayerSkinRef> six(6, std::make_shared<PlayerSkinSO>());
    ShopCatalogue c = LoadShopCatalogue(six);
    std::vector<std::string> upgradeKeys, abilityKeys;
    for (const shop::Upgrade& u : c.upgrades) upgradeKeys.push_back(u.prefsId);
    for (const shop::Ability& a : c.abilities) abilityKeys.push_back(a.prefsId);
    // Sorted so that the order of entries in the file does not matter; the expected lists below
    // are in the same alphabetical order.
    std::sort(upgradeKeys.begin(), upgradeKeys.end());
    std::sort(abilityKeys.begin(), abilityKeys.end());
    EXPECT_EQ(upgradeKeys, (std::vector<std::string>{"ATTACK_DMG", "CHARGE_RATE_SUPER_POWER_UPGRADE",
                                                     "EXPLOSIVE_BULLET_RATE_UPGRADE", "EXPLOSIVE_RADIUS_UPGRADE",
                                                     "MISSILE_RATE_UPGRADE"}));
    EXPECT_EQ(abilityKeys, (std::vector<std::string>{"EXPLOSIVE_BULLET_UNLOCKED", "EXPLOSIVE_MISSILE_UNLOCKED",
                                                     "MISSILE_UNLOCKED", "SUPER_POWER_UNLOCKED"}));
    // Fatal on a mismatch, because the lines below index both lists by the same number.
    ASSERT_EQ(c.skins.size(), 6u);
    EXPECT_EQ(c.skins[0].unlockedAtLevel, 1) << "every player owns the first skin";
    for (size_t i = 0; i < c.skins.size(); ++i) {
        EXPECT_EQ(c.skins[i].prefsId, int(i));
        EXPECT_EQ(c.skins[i].skinSo, six[i].get());
        // Checkpoints must rise strictly: starting from 1, the sixth skin can come at level 6 at
        // the earliest. The first skin has no predecessor to compare with.
        if (i > 0) { EXPECT_GT(c.skins[i].unlockedAtLevel, c.skins[i - 1].unlockedAtLevel); }
    }
    for (const shop::Upgrade& u : c.upgrades) {
        EXPECT_NE(u.icon, nullptr) << u.prefsId;
        EXPECT_GT(u.PriceAt(1), 0) << u.prefsId;
    }
}

TEST_F(ShopCatalogueTest, ABadEntryIsRefusedWithItsFileEntryAndReason) {
    const std::string ability =
        R"({"name": "M", "prefsId": "MISSILE_UNLOCKED", "description": "d", "price": 10})";
    // Left open on purpose: it has no braces and no basePrice, so a case can add its own price and
    // close the object.
    const std::string upgrade =
        R"("name": "D", "prefsId": "ATTACK_DMG", "description": "d", "minimumLevel": 1, "requiredAbilityPrefsId": "",
           "baseStatValue": 1, "statValueMultiplier": 1, "maxUpgradeLevel": 0, "baseMultiplier": 0.3)";
    // Joins three list bodies, already separated by commas, into one document, so a case spells
    // out little more than the part it breaks.
    auto file = [&](const std::string& abilities, const std::string& upgrades, const std::string& skinList) {
        return R"({"abilities": [)" + abilities + R"(], "upgrades": [)" + upgrades + R"(], "skins": [)" + skinList +
               "]}";
    };
    const std::string skin0 = R"({"name": "A", "prefsId": 0, "unlockedAtLevel": 1})";
    // `field` is the full path with a list index counted from 0, while `problem` is just a piece
    // of the message. For the duplicate key, two ATTACK_DMG upgrades priced 5 and 6, the path is
    // upgrades[1].prefsId: the later entry is blamed, not the first.
    struct Case {
        const char* what;
        std::string text;
        const char* field;
        const char* problem;
    } cases[] = {
        {"missing price", file(R"({"name": "M", "prefsId": "MISSILE_UNLOCKED", "description": "d"})", "", skin0),
         "abilities[0].price", "is missing (entry \"MISSILE_UNLOCKED\")"},
        {"negative price", file(ability, "{" + upgrade + R"(, "basePrice": -5})", skin0), "upgrades[0].basePrice",
         "(entry \"ATTACK_DMG\")"},
        {"duplicate key", file(ability, "{" + upgrade + R"(, "basePrice": 5}, {)" + upgrade + R"(, "basePrice": 6})", skin0),
         "upgrades[1].prefsId", "is used by an earlier entry"},
        {"key shared across kinds",
         file(ability + R"(, {"name": "N", "prefsId": "MISSILE_UNLOCKED", "description": "d", "price": 1})", "", skin0),
         "abilities[1].prefsId", "is used by an earlier entry"},
        {"skin outside the ship's list", file(ability, "", skin0 + R"(, {"name": "B", "prefsId": 3, "unlockedAtLevel": 5})"),
         "skins[1].prefsId", "outside the ship's skin list (0 to 2) (entry 3)"},
        {"key the ship never reads",
         file(R"({"name": "M", "prefsId": "MISSILES", "description": "d", "price": 10})", "", skin0),
         "abilities[0].prefsId", "is not a key the ship reads"},
        {"required ability not sold",
         file(ability, R"({"name": "D", "prefsId": "ATTACK_DMG", "description": "d", "minimumLevel": 1,
                "requiredAbilityPrefsId": "SUPER_POWER_UNLOCKED", "baseStatValue": 1, "statValueMultiplier": 1,
                "maxUpgradeLevel": 0, "basePrice": 5, "baseMultiplier": 0.3})", skin0),
         "upgrades[0].requiredAbilityPrefsId", "is no ability of this catalogue"},
        {"zero growth rate", file(ability, R"({"name": "D", "prefsId": "ATTACK_DMG", "description": "d", "minimumLevel": 1,
                "requiredAbilityPrefsId": "", "baseStatValue": 1, "statValueMultiplier": 1,
                "maxUpgradeLevel": 0, "basePrice": 5, "baseMultiplier": 0})", skin0),
         "upgrades[0].baseMultiplier", "must be"},
        {"misspelt field", file(R"({"name": "M", "prefsId": "MISSILE_UNLOCKED", "description": "d", "price": 10, "prize": 3})",
                                "", skin0),
         "abilities[0].prize", "is not a field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text);
        // Only DataAssetError is expected. Any other exception leaves the loop and fails the test
        // without running the remaining cases.
        try {
            LoadShopCatalogue(skins);
            // Reached only when the bad text was accepted. The failure is not fatal, so the other
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataAssetError& e) {
            // Only the file name is compared, since the directory part differs from run to run.
            EXPECT_EQ(std::filesystem::path(e.file()).filename(), "shop.json");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

}  // namespace
}  // namespace af

// The ship's data files: the shipped skins and power-ups load as the game expects, and a bad file is
// refused with a message that names the file, the field and what is wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/DataDirectory.h"
#include "content/data/JsonAsset.h"
#include "content/prefabs/PickupPrefabs.h"
#include "content/prefabs/PlayerShip.h"

namespace af {
namespace {

// Each skinId must equal the skin's place in the list; the bad-file cases further down show the
// loader refusing a first skin whose skinId is 1.
TEST(PlayerData, TheShippedSkinsAreOnePerShipPictureSetInOrder) {
    const std::vector<PlayerSkinRef> skins = LoadPlayerSkins();
    ASSERT_EQ(skins.size(), 6u);
    for (size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(skins[i]->skinId, int(i));
        EXPECT_EQ(skins[i]->turretSR.size(), 4u);
        EXPECT_GT(skins[i]->color.a, 0);
    }
}

TEST(PlayerData, TheSharedSkinsFindTheirPicturesOnceTheArtIsIn) {
    // Taken before the picture is added below, so on a library without that picture the list
    // already exists when the art arrives.
    const std::vector<PlayerSkinRef>& skins = PlayerSkinAssets();
    SpriteLibrary& library = SpriteLibrary::Get();
    // Whether or not the art was loaded before the list was first read, once the picture is in the
    // library the shared skin points at it (the same record, so earlier pointers to the skin hold).
    if (!library.Find("ship/0/body")) {
        Sprite body;
        body.name = "ship/0/body";
        library.Add(body);
    }
    // The plain pointer is kept across the next PlayerSkinAssets() call. Seeing the same address
    // and then reading the sprite through the old pointer shows that the record is filled in place
    // and not replaced.
    const PlayerSkinSO* first = skins[0].get();
    EXPECT_EQ(PlayerSkinAssets()[0].get(), first);
    EXPECT_EQ(first->shipBodySR, library.Find("ship/0/body"));
}

TEST(PlayerData, TheShippedPowerUpsAreTheFiveKindsInDropOrder) {
    const std::vector<PowerUpAsset> assets = LoadPowerUpAssets();
    ASSERT_EQ(assets.size(), 5u);
    // typeNumber is a float, but the whole numbers 0 to 4 have exact float values, so comparing
    // with EXPECT_EQ is sound.
    for (size_t i = 0; i < assets.size(); ++i) EXPECT_EQ(assets[i].so->typeNumber, float(i));
}

// Gives each test its own empty data directory and points the loaders at it, so a test sees just
// the files it has written.
class BadPlayerData : public ::testing::Test {
protected:
    BadPlayerData() {
        // mkdtemp wants a writable path ending in six X characters and overwrites them in place,
        // so after the call the string holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "af-player-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        SetDataDirectoryOverride(dir.string());
    }
    ~BadPlayerData() override {
        // The override goes back to the source data before the directory is removed, so later
        // tests do not look for files in a deleted place.
        SetDataDirectoryOverride(test::SourceDataDirectory());
        // With an error_code, remove_all reports file system errors through it instead of
        // throwing; an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // loader opens it. Opening it also truncates, so each case replaces the text of the one
    // before.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

const char* kSkin =
    R"({"name": "A", "skinId": 0, "shipBodySR": "ship/0/body",
        "turretSR": ["ship/turret_base", "ship/0/turret1", "ship/0/turret2", "ship/0/turret3"], "color": [1, 1, 1, 1]})";
const char* kPowerUp =
    R"({"powerUpName": "P", "typeNumber": 0, "shipUpgrade": 0, "damageBoost": 0, "fireRate": 0, "speed": 0,
        "sprite": "pickup/speed", "color": [1, 1, 1, 1]})";

// Changes the first match only, on a copy. In five joined power-ups, replacing "speed": 0
// therefore touches entry 0 alone, which is why the expected fields say powerUps[0]. A text that
// is not found throws, so a case cannot run on an unchanged entry by mistake.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("no \"" + from + "\" in the entry");
    return text.replace(at, from.size(), to);
}

TEST_F(BadPlayerData, ABadSkinFileNamesTheFieldAndTheFault) {
    // Each case breaks one thing in an otherwise complete entry. The "nmae" case leaves name
    // missing as well, yet expects the misspelt key to be reported, so unknown keys have to be
    // noticed before absent ones.
    struct Case {
        std::string file, field, problem;
    } cases[] = {
        {"{\"skins\": [" + Replace(kSkin, "ship/0/body", "ship/9/body") + "]}", "skins[0].shipBodySR", "names no sprite"},
        {"{\"skins\": [" + Replace(kSkin, "[1, 1, 1, 1]", "[1, 1, 2, 1]") + "]}", "skins[0].color", "from 0 to 1"},
        {"{\"skins\": [" + Replace(kSkin, "[1, 1, 1, 1]", "\"white\"") + "]}", "skins[0].color", "four numbers"},
        {"{\"skins\": [" + Replace(kSkin, "\"ship/turret_base\", ", "") + "]}", "skins[0].turretSR", "4 to 4 names"},
        {"{\"skins\": [" + Replace(kSkin, "\"skinId\": 0", "\"skinId\": 1") + "]}", "skins[0].skinId", "its place"},
        {"{\"skins\": [" + Replace(kSkin, "\"name\": \"A\", ", "") + "]}", "skins[0].name", "missing"},
        {"{\"skins\": [" + Replace(kSkin, "\"name\"", "\"nmae\"") + "]}", "skins[0].nmae", "misspelt"},
        {"{\"skins\": []}", "skins", "entries"},
        {"{\"skins\": [" + std::string(kSkin) + "]", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " " + c.problem);
        Write("skins.json", c.file);
        // ADD_FAILURE records the failure and carries on, so the remaining cases still run. Any
        // exception other than DataAssetError is not caught here and fails the test.
        try {
            LoadPlayerSkins();
            ADD_FAILURE() << "accepted";
        } catch (const DataAssetError& e) {
            // The field has to match exactly, while the problem need only appear somewhere in the
            // message, which leaves the rest of the wording free to change.
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("skins.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(BadPlayerData, ABadPowerUpFileNamesTheFieldAndTheFault) {
    // One entry alone is refused for the count, as the first case shows, so the field cases start
    // from five copies joined by commas, with no comma before the first.
    std::string five;
    for (int i = 0; i < 5; ++i) five += std::string(i ? ", " : "") + kPowerUp;
    struct Case {
        std::string file, field, problem;
    } cases[] = {
        {"{\"powerUps\": [" + std::string(kPowerUp) + "]}", "powerUps", "entries"},
        {"{\"powerUps\": [" + Replace(five, "\"typeNumber\": 0", "\"typeNumber\": \"fast\"") + "]}",
         "powerUps[0].typeNumber", "must be a number"},
        {"{\"powerUps\": [" + Replace(five, "pickup/speed", "pickup/slow") + "]}", "powerUps[0].sprite",
         "names no sprite"},
        {"{\"powerUps\": [" + Replace(five, "\"speed\": 0", "\"speed\": -2") + "]}", "powerUps[0].speed", "between"},
        // Kinds the pickup has no effect for are slips in the file, refused like any other.
        {"{\"powerUps\": [" + Replace(five, "\"typeNumber\": 0", "\"typeNumber\": 2.5") + "]}",
         "powerUps[0].typeNumber", "must be one of 0 (speed boost)"},
        {"{\"powerUps\": [" + Replace(five, "\"typeNumber\": 0", "\"typeNumber\": 7") + "]}",
         "powerUps[0].typeNumber", "4 (score boost), not 7"},
        {"{\"powerUps\": [" + Replace(five, "\"typeNumber\": 0", "\"typeNumber\": 99") + "]}",
         "powerUps[0].typeNumber", "not 99"},
        {"{\"power\": []}", "power", "misspelt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " " + c.problem);
        Write("powerups.json", c.file);
        try {
            LoadPowerUpAssets();
            ADD_FAILURE() << "accepted";
        } catch (const DataAssetError& e) {
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(BadPlayerData, AMissingFileIsReportedByName) {
    // Nothing has been written, so the directory is empty. EXPECT_THROW checks the exception type
    // alone; the message needs the caught object, hence the try block for the skins.
    EXPECT_THROW(LoadPowerUpAssets(), DataAssetError);
    try {
        LoadPlayerSkins();
        ADD_FAILURE() << "accepted";
    } catch (const DataAssetError& e) {
        EXPECT_NE(std::string(e.what()).find("skins.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
    }
}

}  // namespace
}  // namespace af

// Data assets: the shipped files load with the values the game is tuned to, and every kind of bad file
// is refused with a message that names the file, the field and what is wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/DataDirectory.h"
#include "content/data/EnemyAssets.h"
#include "content/data/GrowthParameters.h"
#include "content/data/WaveValues.h"
#include "content/data/JsonAsset.h"

namespace af {
namespace {

// Runs the loaders for enemies, growth and waves over real files and over broken ones, and checks
// both the values read and the wording of refusals. Each test gets its own scratch folder; nothing
// is redirected there until Write puts a file in it and points the data directory override at it.
// The helpers below build JSON texts that are good except for one chosen part, so a refusal can be
// pinned to that part. The override is shared by the whole process, so the destructor hands it
// back to the source data before the folder goes.
class JsonAssetTest : public ::testing::Test {
protected:
    JsonAssetTest() {
        // mkdtemp overwrites the six X characters in place with a unique suffix and creates the
        // folder, so the pattern has to be a writable string ending in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "af-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
    }
    ~JsonAssetTest() override {
        // Reset before the folder is deleted, or a later test in the same process would look for
        // its data in a folder that is gone.
        SetDataDirectoryOverride(test::SourceDataDirectory());
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed and flushed at the end of this statement, so a loader
        // called right after Write sees the full text. An existing file of that name is replaced.
        std::ofstream(dir / name) << text;
        SetDataDirectoryOverride(dir.string());
    }
    std::filesystem::path dir;
};

// Entry searches this text literally, so the space after each colon matters to its callers.
const char* kEnemyEntry =
    R"({"name": "x", "shipType": 1, "damage": 1, "fireRate": 0.4, "health": 3, "attackRange": 8, "scoreValue": 15, "moneyValue": 2})";

// The good entry with one field's text replaced.
std::string Entry(const std::string& from, const std::string& to) {
    // The first match of the text is replaced. If it does not occur, find gives npos and replace
    // throws std::out_of_range, so a mistyped field fails the test rather than passing the good
    // entry on unchanged.
    std::string text = kEnemyEntry;
    return text.replace(text.find(from), from.size(), to);
}

// Puts the given entry at the zero-based index and the good one everywhere else. An index of -1
// matches no position, so all entries are good and only the count can be wrong, as in the five
// enemies case.
std::string EnemiesWith(int index, const std::string& entry, int count = 6) {
    std::string list;
    for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + (i == index ? entry : kEnemyEntry);
    return R"({"enemies": [)" + list + "]}";
}

// The ramp is the text between the list's brackets: several steps need their own commas.
std::string Waves(const std::string& ramp) {
    return R"({"firstSpawnDelay": 3, "startSpawnTime": 2, "startVariety": 1, "volleyRamp": [)" + ramp + "]}";
}

// Must not call Write first: the override would then point at a scratch folder holding only what
// was written there.
TEST_F(JsonAssetTest, TheShippedAssetsLoad) {
    std::vector<EnemyAssetRef> enemies = LoadEnemyAssets();
    ASSERT_EQ(enemies.size(), 6u);
    // A run opens with the kind that keeps its distance and shoots; the clinging dart joins later.
    EXPECT_EQ(enemies[0]->name, "saucer");
    EXPECT_EQ(enemies[0]->shipType, 1);
    EXPECT_EQ(enemies[2]->shipType, 2) << "the homing kind";
    EXPECT_EQ(enemies[5]->name, "miniboss");
    EXPECT_EQ(enemies[5]->shipType, 5) << "the mini-boss dies with its own sound";
    for (auto& e : enemies) EXPECT_GT(e->health, 0);
    GrowthParameters growth = LoadGrowthParameters();
    EXPECT_FLOAT_EQ(growth.multiplier, 0.15f);
    EXPECT_EQ(growth.levelReset, 10);
    const WaveValues waves = LoadWaveValues();
    // Stops the test here on an empty ramp, since back() on an empty vector is undefined.
    ASSERT_FALSE(waves.volleyRamp.empty());
    EXPECT_FLOAT_EQ(waves.volleyRamp.back().bulletShare, 1) << "the ramp ends at the full volley";
}

TEST_F(JsonAssetTest, BadFilesAreRefusedNamingFileFieldAndFault) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is not there at all
        const char* field;
        const char* problem;
    };
    // An empty field means the fault belongs to the file as a whole. A worked row: for "overflow
    // in a list", Entry turns health 3 into -2e999 and EnemiesWith places it fifth, so the refusal
    // must name enemies[4].health.
    const Case cases[] = {
        {"missing file", "growth.json", "", "", "not found"},
        {"not JSON", "growth.json", "{ multiplier: }", "", "not valid JSON"},
        {"a list at the top", "growth.json", "[1, 2]", "", "top level"},
        {"text for a number", "growth.json", R"({"multiplier": "fast", "levelReset": 10})", "multiplier",
         "must be a number"},
        {"rate too high", "growth.json", R"({"multiplier": 5, "levelReset": 10})", "multiplier", "between"},
        {"reset of zero", "growth.json", R"({"multiplier": 0.1, "levelReset": 0})", "levelReset", "between 1"},
        {"reset not whole", "growth.json", R"({"multiplier": 0.1, "levelReset": 2.5})", "levelReset",
         "whole number"},
        {"reset missing", "growth.json", R"({"multiplier": 0.1})", "levelReset", "missing"},
        {"misspelt key", "growth.json", R"({"mulitplier": 0.1, "multiplier": 0.1, "levelReset": 4})", "mulitplier",
         "not a field"},
        {"five enemies", "enemies.json", EnemiesWith(-1, "", 5), "enemies", "entries"},
        {"negative health", "enemies.json",
         EnemiesWith(3, R"({"name": "x", "shipType": 1, "damage": 1, "fireRate": 0.4, "health": -1, "attackRange": 8, "scoreValue": 15, "moneyValue": 2})"),
         "enemies[3].health", "between"},
        {"no name", "enemies.json",
         EnemiesWith(0, R"({"shipType": 1, "damage": 1, "fireRate": 0.4, "health": 3, "attackRange": 8, "scoreValue": 15, "moneyValue": 2})"),
         "enemies[0].name", "missing"},
        {"unknown enemy field", "enemies.json",
         EnemiesWith(2, R"({"name": "x", "speed": 4, "shipType": 1, "damage": 1, "fireRate": 0.4, "health": 3, "attackRange": 8, "scoreValue": 15, "moneyValue": 2})"),
         "enemies[2].speed", "not a field"},
        {"entry not an object", "enemies.json", EnemiesWith(1, "7"), "enemies[1]", "must be an object"},
        // The text itself: a number no double holds names the field it stands in.
        {"number overflow", "growth.json", R"({"levelReset": 10, "multiplier": 1e400})", "multiplier", "too large"},
        {"overflow in a list", "enemies.json", EnemiesWith(4, Entry("\"health\": 3", "\"health\": -2e999")),
         "enemies[4].health", "too large"},
        {"health under its bound", "enemies.json", EnemiesWith(0, Entry("\"health\": 3", "\"health\": 0.0009")),
         "enemies[0].health", "between 0.001 and"},
        {"ship type 4", "enemies.json", EnemiesWith(1, Entry("\"shipType\": 1", "\"shipType\": 4")),
         "enemies[1].shipType", "must be one of 0 (chases and clings)"},
        {"ship type 6", "enemies.json", EnemiesWith(1, Entry("\"shipType\": 1", "\"shipType\": 6")),
         "enemies[1].shipType", "not 6"},
        {"ship type 50", "enemies.json", EnemiesWith(1, Entry("\"shipType\": 1", "\"shipType\": 50")),
         "enemies[1].shipType", "not 50"},
        {"ramp from stage 2", "waves.json", Waves(R"({"fromStage": 2, "bulletShare": 1, "speedShare": 1})"),
         "volleyRamp[0].fromStage", "stage 1"},
        {"ramp out of order", "waves.json",
         Waves(R"({"fromStage": 1, "bulletShare": 1, "speedShare": 1}, {"fromStage": 1, "bulletShare": 1, "speedShare": 1})"),
         "volleyRamp[1].fromStage", "above the step before"},
        {"no kinds in play", "waves.json", R"({"firstSpawnDelay": 0, "startSpawnTime": 2, "startVariety": 0, "volleyRamp": []})",
         "startVariety", "between 1"},
        {"ship type 1.5", "enemies.json", EnemiesWith(1, Entry("\"shipType\": 1", "\"shipType\": 1.5")),
         "enemies[1].shipType", "not 1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one folder, so a file left by an earlier row would otherwise be found by a
        // row that needs it missing.
        std::filesystem::remove(dir / c.file);
        // Write is what normally sets the override, so a row that writes nothing has to set it
        // itself.
        if (c.text.empty())
            SetDataDirectoryOverride(dir.string());
        else
            Write(c.file, c.text);
        try {
            // Any file name not listed here goes to the enemy loader, so a row for another file
            // needs its own branch.
            if (std::string(c.file) == "growth.json")
                LoadGrowthParameters();
            else if (std::string(c.file) == "waves.json")
                LoadWaveValues();
            else
                LoadEnemyAssets();
            // Reached only when the loader returned normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataAssetError& e) {
            EXPECT_NE(e.file().find(c.file), std::string::npos) << e.what();
            // The field is compared whole, while file and problem need only contain the expected
            // text. An empty expected field therefore demands an empty one, though the message
            // search below finds it trivially.
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
            const std::string message = e.what();
            EXPECT_NE(message.find(c.file), std::string::npos);
            EXPECT_NE(message.find(c.field), std::string::npos);
        }
    }
}

// Bounds are the floats the game keeps: a value written as the bound itself is inside it.
TEST_F(JsonAssetTest, ValuesOnTheirBoundsAreAccepted) {
    // 0.001 has no exact binary form: as a float it is about 0.00100000005, slightly above the
    // double. Checked as a double against the float bound it would be refused, so this holds only
    // if the value is compared as a float.
    Write("enemies.json", EnemiesWith(0, Entry("\"health\": 3", "\"health\": 0.001")));
    EXPECT_FLOAT_EQ(LoadEnemyAssets()[0]->health, 0.001f);
    Write("enemies.json", EnemiesWith(0, Entry("\"health\": 3", "\"health\": 1e6")));
    EXPECT_FLOAT_EQ(LoadEnemyAssets()[0]->health, 1e6f);
    Write("growth.json", R"({"multiplier": 0.01, "levelReset": 1000})");
    EXPECT_FLOAT_EQ(LoadGrowthParameters().multiplier, 0.01f);
}

// Nesting far deeper than the stack could walk is refused while it is read, naming where it is.
TEST_F(JsonAssetTest, DeepNestingIsRefusedWithoutWalkingIt) {
    const int depth = 200000;
    // The brackets balance, so the text is valid JSON and depth is the only reason to refuse it.
    Write("growth.json", "{\"multiplier\": 0.1, \"levelReset\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
    try {
        LoadGrowthParameters();
        ADD_FAILURE() << "accepted";
    } catch (const DataAssetError& e) {
        // The path ends far short of 200000 steps, which shows that reading stopped at a depth
        // limit. Changing that limit changes this expected text.
        EXPECT_EQ(e.field(), "levelReset[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]");
        EXPECT_NE(e.problem().find("nested too deeply"), std::string::npos) << e.what();
    }
}

// The data directory is the one place files are read from: without an override, next to the binary.
TEST_F(JsonAssetTest, FilesAreReadFromTheDataDirectoryNextToTheProgramOnly) {
    SetDataDirectoryOverride("");
    const std::string found = FindDataFile("growth.json");
    // On Linux this link names the running binary, so the expected path does not depend on the
    // working directory. The test needs growth.json under assets/data beside the test program.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(found, (exe.parent_path() / "assets" / "data" / "growth.json").string());
    EXPECT_THROW(FindDataFile("no-such-file.json"), DataAssetError);
}

}  // namespace
}  // namespace af

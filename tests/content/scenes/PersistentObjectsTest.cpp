// The long-lived objects: made once with the growth parameters from the data file and particles as the
// saved quality says, kept across scene changes, never made twice, and a bad data file stopping the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/DataDirectory.h"
#include "content/data/JsonAsset.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"

namespace af {
namespace {

// Checks the two shared objects, ApplicationManager and SaveManager, that EnsurePersistentObjects
// makes and their GetInstance functions return. The fixture points PlayerPrefs at an in-memory
// store and registers two small scenes. Scene 0 can call EnsurePersistentObjects twice while it is
// being built, and scene 1 never calls it. The tests compare instance pointers and a changed field
// before and after repeated calls and scene loads. The backend and the data directory override
// outlive a single test, so the destructor sets both again.
class PersistentObjectsTest : public ::testing::Test {
protected:
    PersistentObjectsTest() {
        PlayerPrefs::SetBackend(&store);
        engine.RegisterScene(0, "Menu", [this](Engine& e) {
            e.CreateGameObject("Marker");
            if (ensureInScene) {
                EnsurePersistentObjects(e);
                EnsurePersistentObjects(e);
            }
        });
        engine.RegisterScene(1, "Other", [](Engine& e) { e.CreateGameObject("Marker"); });
    }
    ~PersistentObjectsTest() override {
        SetDataDirectoryOverride(test::SourceDataDirectory());
        PlayerPrefs::SetBackend(nullptr);
    }
    MemorySettingsStore store;
    Engine engine;
    bool ensureInScene = false;
};

TEST_F(PersistentObjectsTest, MakesBothOnceWithTheDataFileValuesAndKeepsThemAcrossScenes) {
    // Quality 0 must leave particles off, while 1 and 2 must turn them on. The growth values are
    // the same for all three, since they come from the data file and not from the store.
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        Engine fresh;  // a new launch: nothing registered yet
        // The quality has to be in the store before the objects are made, because doParticle is
        // checked straight after that call with no frame stepped.
        store.SetInt("graphicsQuality", quality);
        EnsurePersistentObjects(fresh);
        ApplicationManager* record = ApplicationManager::GetInstance();
        ASSERT_NE(record, nullptr);
        ASSERT_NE(SaveManager::GetInstance(), nullptr);
        EXPECT_FLOAT_EQ(record->multiplier, 0.15f);
        EXPECT_EQ(record->levelReset, 10);
        EXPECT_EQ(record->doParticle, quality != 0);
    }
    EnsurePersistentObjects(engine);
    ApplicationManager* record = ApplicationManager::GetInstance();
    SaveManager* save = SaveManager::GetInstance();
    // An arbitrary mark on the record. Equal pointers alone could also come from a new object
    // placed at the same address, but that one would not hold 12.
    record->selectedLevel = 12;
    EnsurePersistentObjects(engine);
    EXPECT_EQ(ApplicationManager::GetInstance(), record);
    EXPECT_EQ(SaveManager::GetInstance(), save);
    // ensureInScene is still false, so neither scene makes the objects again, and finding them
    // afterwards means they survived both loads.
    engine.LoadSceneNow(1);
    engine.LoadSceneNow(0);
    engine.Step(1.0 / 60);
    EXPECT_EQ(ApplicationManager::GetInstance(), record);
    EXPECT_EQ(SaveManager::GetInstance(), save);
    EXPECT_EQ(record->selectedLevel, 12);
}

TEST_F(PersistentObjectsTest, CalledTwiceInsideASceneBuildTheSecondPairStaysIdle) {
    // The builder of scene 0 reads this flag when it runs, so it must be set before the load.
    ensureInScene = true;
    engine.LoadSceneNow(0);
    ApplicationManager* record = ApplicationManager::GetInstance();
    SaveManager* save = SaveManager::GetInstance();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(record->gameObject->dontDestroyOnLoad);
    EXPECT_TRUE(save->gameObject->dontDestroyOnLoad);
    engine.LoadSceneNow(1);
    EXPECT_EQ(ApplicationManager::GetInstance(), record);
    EXPECT_EQ(SaveManager::GetInstance(), save);
}

TEST_F(PersistentObjectsTest, ABadGrowthFileStopsTheStartWithItsMessage) {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and holds
    // the real directory name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "af-growth-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before it is read below.
    std::ofstream(std::filesystem::path(pattern) / "growth.json") << R"({"multiplier": 0.1, "levelReset": -4})";
    SetDataDirectoryOverride(pattern);
    try {
        EnsurePersistentObjects(engine);
        ADD_FAILURE() << "a bad file was accepted";
    } catch (const DataAssetError& e) {
        EXPECT_EQ(e.field(), "levelReset");
    }
    // This check does not stop the test when it fails, so the temporary directory is still
    // removed.
    EXPECT_EQ(ApplicationManager::GetInstance(), nullptr) << "no record with made-up growth values";
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace af

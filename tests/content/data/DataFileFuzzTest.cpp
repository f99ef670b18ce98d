// Random damage to the shipped data files: every mutation either loads or is refused with a
// DataAssetError; nothing else may escape, and nothing may crash. The seed and the number of
// mutations per file come from ASTROFRAY_FUZZ_SEED and ASTROFRAY_FUZZ_ROUNDS when set
// (scripts/fault/fuzz-data runs many seeds), else a fixed seed and 300 rounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "content/data/EnemyAssets.h"
#include "content/data/GrowthParameters.h"
#include "content/data/JsonAsset.h"
#include "content/data/ShopCatalogue.h"
#include "content/data/WaveValues.h"
#include "content/prefabs/PickupPrefabs.h"
#include "content/prefabs/PlayerShip.h"
#include "support/DataDirectory.h"

namespace af {
namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One random change of the kinds a hand edit, a bad copy or a hostile file would make.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string operator()(std::string text) {
        const int changes = Pick(1, 3);
        for (int i = 0; i < changes; ++i) text = Once(std::move(text));
        return text;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    std::size_t At(const std::string& text) { return text.empty() ? 0 : Pick(0, static_cast<int>(text.size()) - 1); }

    std::string Once(std::string text) {
        static const char* const kTokens[] = {"1e400", "-1e400", "1e-400", "99999999999999999999999", "-0", "NaN",
                                              "0.0009999", "2147483648", "-2147483649", "4.5", "7", "null", "true",
                                              "\"\"", "[]", "{}", "\"\\ud800\"", "\"\xff\xfe\"", ",", ":", "\"x\""};
        const std::size_t at = At(text);
        switch (Pick(0, 7)) {
            case 0:  // flip a byte
                if (!text.empty()) text[at] = static_cast<char>(Pick(0, 255));
                return text;
            case 1:  // cut a span
                return text.erase(at, static_cast<std::size_t>(Pick(1, 40)));
            case 2:  // repeat a span
                return text.insert(at, text.substr(At(text), static_cast<std::size_t>(Pick(1, 60))));
            case 3:  // truncate
                return text.substr(0, at);
            case 4:  // put a hostile token where a number starts
                return ReplaceNumber(std::move(text), kTokens[Pick(0, std::size(kTokens) - 1)]);
            case 5: {  // wrap a value in deep nesting
                const std::size_t depth = static_cast<std::size_t>(Pick(20, 5000));
                return ReplaceNumber(std::move(text), std::string(depth, '[') + "1" + std::string(depth, ']'));
            }
            case 6:  // a long text where a value was
                return ReplaceNumber(std::move(text), "\"" + std::string(Pick(100, 100000), 'z') + "\"");
            default:  // insert a structural character
                return text.insert(at, 1, "{}[],:\"\\"[Pick(0, 7)]);
        }
    }

    std::string ReplaceNumber(std::string text, const std::string& with) {
        for (int tries = 0; tries < 20; ++tries) {
            std::size_t at = At(text);
            at = text.find_first_of("-0123456789", at);
            if (at == std::string::npos) continue;
            const std::size_t end = text.find_first_not_of("-+.eE0123456789", at);
            return text.replace(at, (end == std::string::npos ? text.size() : end) - at, with);
        }
        return text;
    }

    std::mt19937_64 random_;
};

class DataFileFuzzTest : public ::testing::Test {
protected:
    DataFileFuzzTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "af-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(test::SourceDataDirectory()))
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        SetDataDirectoryOverride(dir.string());
    }
    ~DataFileFuzzTest() override {
        SetDataDirectoryOverride(test::SourceDataDirectory());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(DataFileFuzzTest, RandomMutationsLoadOrAreRefusedNeverAnythingElse) {
    struct File {
        const char* name;
        std::function<void()> load;
    };
    const File files[] = {
        {"growth.json", [] { LoadGrowthParameters(); }},
        {"enemies.json", [] { LoadEnemyAssets(); }},
        {"waves.json", [] { LoadWaveValues(); }},
        {"powerups.json", [] { LoadPowerUpAssets(); }},
        {"skins.json", [] { LoadPlayerSkins(); }},
        {"shop.json", [] { LoadShopCatalogue(std::vector<PlayerSkinRef>(6, std::make_shared<PlayerSkinSO>())); }},
    };
    const std::uint64_t seed = EnvNumber("ASTROFRAY_FUZZ_SEED", 18);
    const int rounds = static_cast<int>(EnvNumber("ASTROFRAY_FUZZ_ROUNDS", 300));
    Mutator mutate(seed);
    for (const File& file : files) {
        const std::string original = ReadFile(dir / file.name);
        int refused = 0;
        for (int round = 0; round < rounds; ++round) {
            const std::string text = mutate(original);
            std::ofstream(dir / file.name, std::ios::binary | std::ios::trunc) << text;
            try {
                file.load();
            } catch (const DataAssetError& e) {
                ++refused;
                // Every refusal names the file it is about.
                EXPECT_NE(std::string(e.what()).find(file.name), std::string::npos) << e.what();
            } catch (const std::exception& e) {
                ADD_FAILURE() << file.name << " round " << round << " (seed " << seed << "): " << e.what();
            }
        }
        std::ofstream(dir / file.name, std::ios::binary | std::ios::trunc) << original;
        // Printed by the fuzz script as its figures; quiet in the suite.
        if (std::getenv("ASTROFRAY_FUZZ_ROUNDS"))
            std::printf("fuzz %s: %d mutations, %d refused, %d loaded\n", file.name, rounds, refused, rounds - refused);
    }
}

}  // namespace
}  // namespace af

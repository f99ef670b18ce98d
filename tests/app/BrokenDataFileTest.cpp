// The real program started at the menu over a data file that only a run reads: it stops at once with
// the file, the field and what is wrong (status 1), rather than when the first run opens from the menu,
// which ended the program with an uncaught exception.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/SettingsTestSupport.h"
#include "support/DataDirectory.h"

namespace af::test {
namespace {

TEST(BrokenDataFile, AFileEveryRunReadsStopsTheStartWithItsMessage) {
    struct Case {
        const char* file;
        const char* from;  // first occurrence replaced
        const char* to;
        const char* field;
    };
    const Case cases[] = {
        {"enemies.json", "\"health\": 3", "\"health\": -5", "enemies[0].health"},
        {"waves.json", "\"firstSpawnDelay\": 3", "\"firstSpawnDelay\": \"3\"", "firstSpawnDelay"},
        {"powerups.json", "\"typeNumber\": 0", "\"typeNumber\": \"0\"", "powerUps[0].typeNumber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir data, save;
        std::filesystem::copy(SourceDataDirectory(), data.path(), std::filesystem::copy_options::recursive);
        const std::string file = data / c.file;
        std::string text = ReadBytes(file);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        WriteBytes(file, text.replace(at, std::string(c.from).size(), c.to));

        const std::string errors = save / "stderr.txt";
        const std::string command = std::string(ASTROFRAY_BINARY) + " --headless --seconds 2 --data-dir " +
                                    data.path().string() + " --save-dir " + save.path().string() + " >/dev/null 2>" +
                                    errors;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << ReadBytes(errors);
        EXPECT_EQ(WEXITSTATUS(status), 1) << ReadBytes(errors);
        EXPECT_NE(ReadBytes(errors).find("astrofray: data file " + file + ", field \"" + c.field + "\""),
                  std::string::npos)
            << ReadBytes(errors);
    }
}

}  // namespace
}  // namespace af::test

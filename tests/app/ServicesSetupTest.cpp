// Which game-services provider a run gets: the local one by default, the online one when the services
// file or --leaderboard names a server (the option wins), and with it the settings file, which then
// holds the sign-in token, readable by its owner only.
#include "app/ServicesSetup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/data/ServiceSettings.h"
#include "platform/gameservices/LocalGameServicesProvider.h"
#include "platform/gameservices/OnlineGameServicesProvider.h"

namespace af::test {
namespace {

TEST(ServicesSetup, TheOnlineProviderIsChosenByTheFileOrTheOptionAndTheLocalOneIsTheDefault) {
    struct Case {
        const char* option;
        const char* file;
        const char* online;  // the server the provider speaks to, or nullptr for the local provider
    } cases[] = {
        {"", "", nullptr},
        {"", "http://scores.example:8770", "http://scores.example:8770"},
        {"http://127.0.0.1:9000/", "", "http://127.0.0.1:9000"},
        {"http://127.0.0.1:9000", "http://scores.example:8770", "http://127.0.0.1:9000"},
    };
    for (const Case& c : cases) {
        Options options;
        options.leaderboard = c.option;
        ServiceSettings settings;
        settings.leaderboardServerUrl = c.file;
        const auto provider = GameServicesProviderFor(options, settings, "");
        const auto* online = dynamic_cast<const OnlineGameServicesProvider*>(provider.get());
        if (!c.online) {
            EXPECT_NE(dynamic_cast<const LocalGameServicesProvider*>(provider.get()), nullptr) << c.option << c.file;
            continue;
        }
        ASSERT_NE(online, nullptr) << c.option << c.file;
        EXPECT_EQ(online->serverUrl(), c.online);
    }
}

TEST(ServicesSetup, WithTheOnlineProviderTheSettingsFileIsKeptPrivate) {
    const std::string path = (std::filesystem::temp_directory_path() / "astrofray-services-setup-test.db").string();
    std::ofstream(path) << "x";
    chmod(path.c_str(), 0644);
    Options options;
    options.leaderboard = "http://127.0.0.1:9";
    GameServicesProviderFor(options, ServiceSettings{}, path);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace af::test

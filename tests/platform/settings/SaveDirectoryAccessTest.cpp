// A save directory the game may not write to is reported with its real cause: a read-only file system
// or a missing permission, never a file that is "not found". The store then lives in memory and the
// file on disk, if any, is left as it was.
//
// Read-only file systems are made with a tmpfs mounted in a mount namespace of this test's own (root,
// or a user with the right to mount), so nothing is left mounted if the test dies. Permission bits are
// tested as a user other than root (root ignores them).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/settings/OpenSettingsStore.h"
#include "platform/settings/SettingsTestSupport.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A small file system at `dir`, private to this thread's mount namespace.
class ScratchMount {
public:
    explicit ScratchMount(const fs::path& dir) : dir_(dir) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") != 0) {
            why_ = std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~ScratchMount() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    bool MakeReadOnly() {
        return mount("tmpfs", dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path dir_;
    bool mounted_ = false;
    std::string why_;
};

void WriteStore(const std::string& path) {
    SqliteOpenError error;
    auto store = SqliteSettingsStore::Open(path, error);
    ASSERT_NE(store, nullptr) << error.reason;
    store->SetInt("coins", 1234);
}

void ExpectInMemoryFor(const std::string& saveDir, const std::string& cause) {
    test::LogCapture log;
    SettingsOpenResult result = OpenSettingsStore(saveDir);
    EXPECT_FALSE(result.persistent);
    ASSERT_NE(result.store, nullptr);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr(cause));
    EXPECT_THAT(result.messages[0], Not(HasSubstr("No such file")));
    result.store->SetInt("coins", 1);  // play goes on
    EXPECT_EQ(result.store->GetInt("coins"), 1);
}

TEST(SaveDirectoryAccess, AReadOnlyFileSystemIsNamedAsTheCause) {
    test::TempDir tmp;
    const fs::path mountPoint = tmp.path() / "media";
    fs::create_directory(mountPoint);
    ScratchMount media(mountPoint);
    if (!media.mounted()) GTEST_SKIP() << "no file system can be mounted here: " << media.why();
    const std::string stored = (mountPoint / "saves" / "settings.db").string();
    fs::create_directory(mountPoint / "saves");
    WriteStore(stored);
    const std::string before = test::ReadBytes(stored);
    ASSERT_TRUE(media.MakeReadOnly()) << std::strerror(errno);

    struct Case {
        const char* what;
        fs::path dir;
    } cases[] = {
        {"a saved store on it", mountPoint / "saves"},
        {"an empty directory on it", mountPoint},
        {"a save directory still to be made on it", mountPoint / "new" / "astrofray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectInMemoryFor(c.dir.string(), "Read-only file system");
    }
    EXPECT_EQ(test::ReadBytes(stored), before);
}

TEST(SaveDirectoryAccess, ADirectoryWithoutWritePermissionIsNamedAsTheCause) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes whatever the permission bits say";
    test::TempDir tmp;
    const fs::path locked = tmp.path() / "locked";
    fs::create_directory(locked);
    WriteStore((locked / "settings.db").string());
    const fs::path empty = tmp.path() / "empty";
    fs::create_directory(empty);
    fs::permissions(locked / "settings.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const fs::path& d : {locked, empty}) fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* what;
        fs::path dir;
    } cases[] = {
        {"a saved store that cannot be written", locked},
        {"an empty directory that takes no files", empty},
        {"a save directory to be made inside it", empty / "astrofray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectInMemoryFor(c.dir.string(), "Permission denied");
    }
    for (const fs::path& d : {locked, empty}) fs::permissions(d, fs::perms::owner_all);
}

}  // namespace
}  // namespace af

// A pack file gives back exactly what was written under the same stamp, and refuses, with a reason and
// without a crash, a file that is missing, foreign, stale, cut short or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/io/PackFile.h"
#include "platform/settings/SettingsTestSupport.h"

namespace af {
namespace {

// The pattern depends only on length and seed, so a test can rebuild the expected content without
// storing it. Values wrap at 256; Bytes(5, 1) gives 1, 8, 15, 22, 29.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(seed + i * 7);
    return b;
}

std::vector<char> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Spit(const std::string& path, const std::vector<char>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anyone opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

class PackFileTest : public ::testing::Test {
protected:
    // Each test starts with a freshly written pack under the stamp "build-a". The write is checked
    // with EXPECT because gtest's fatal assertions return from the function, which a constructor
    // does not allow.
    PackFileTest() {
        PackFileWriter w;
        w.Add("small", Bytes(5, 1));
        w.Add("empty", {});
        w.Add("large", Bytes(100003, 9));  // not a multiple of the checksum's word size
        std::string error;
        EXPECT_TRUE(w.Write(path, "build-a", error)) << error;
    }
    // The directory must be declared before the path, since members are initialised in declaration
    // order and the path is built from it.
    test::TempDir dir;
    std::string path = dir / "content.pack";
};

TEST_F(PackFileTest, GivesBackEachBlobAndFindsADamagedOneWhenRead) {
    std::string error;
    auto file = PackFile::Open(path, "build-a", error);
    ASSERT_NE(file, nullptr) << error;
    // A successful write must leave no ".part" file beside the finished pack.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    for (auto [name, expected] : {std::pair{"small", Bytes(5, 1)}, {"empty", {}}, {"large", Bytes(100003, 9)}}) {
        std::vector<std::uint8_t> got;
        EXPECT_TRUE(file->Read(name, got, error)) << name << ": " << error;
        EXPECT_EQ(got, expected) << name;
    }
    // The blob holds 5 bytes and the buffer 4, so the sized read must refuse it and name the size
    // it was asked for.
    std::vector<std::uint8_t> wrong(4);
    EXPECT_FALSE(file->Read("small", wrong.data(), wrong.size(), error));
    EXPECT_NE(error.find("not 4"), std::string::npos) << error;
    EXPECT_FALSE(file->Read("absent", wrong, error));
    EXPECT_NE(error.find("holds no \"absent\""), std::string::npos) << error;

    // One byte changed at the end of the large blob: the table still reads, the blob does not.
    std::vector<char> bytes = Slurp(path);
    // Flipping a bit with XOR always changes the byte, whatever it held, and the file length stays
    // the same, so only a content check can notice.
    bytes.back() ^= 0x40;
    Spit(path, bytes);
    file = PackFile::Open(path, "build-a", error);
    ASSERT_NE(file, nullptr) << error;
    std::vector<std::uint8_t> got;
    EXPECT_TRUE(file->Read("small", got, error)) << error;
    EXPECT_FALSE(file->Read("large", got, error));
    EXPECT_NE(error.find("\"large\" is damaged"), std::string::npos) << error;
}

TEST_F(PackFileTest, RefusesFilesItCannotTrust) {
    const std::vector<char> good = Slurp(path);
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> spoil;
        const char* stamp;
        const char* reason;
    };
    // Each row pairs one kind of damage with the stamp used to open the file and a piece of the
    // expected message. The foreign file keeps the good file's length, so its size cannot be what
    // gives it away; the cut of 10 bytes is far smaller than the 100003-byte blob.
    const Case cases[] = {
        {"another build's", [](std::vector<char>&) {}, "build-b", "another build"},
        {"a build with no stamp", [](std::vector<char>&) {}, "", "another build"},
        {"empty", [](std::vector<char>& b) { b.clear(); }, "build-a", "not a pack file"},
        {"foreign", [n = good.size()](std::vector<char>& b) { b.assign(n, 'x'); }, "build-a", "not a pack file"},
        {"cut in its table", [](std::vector<char>& b) { b.resize(30); }, "build-a", "damaged table"},
        {"cut in its blobs", [](std::vector<char>& b) { b.resize(b.size() - 10); }, "build-a", "cut short"},
        {"with a changed table byte", [](std::vector<char>& b) { b[14] ^= 1; }, "build-a", "damaged table"},
        {"claiming a huge stamp", [](std::vector<char>& b) { b[11] = 0x7f; }, "build-a", "damaged table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case spoils its own copy of the good bytes, so damage does not add up from one row
        // to the next.
        std::vector<char> bytes = good;
        c.spoil(bytes);
        Spit(path, bytes);
        std::string error;
        EXPECT_EQ(PackFile::Open(path, c.stamp, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(PackFile::Open(dir / "absent.pack", "build-a", error), nullptr);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace af

/*
 * Writes and reads a file laid out as magic bytes, stamp, entry count, table of entries, a
 * checksum over all of that, and then the blobs back to back. PackFileWriter::Write and
 * PackFile::Open go through the same fields in the same order, so a change to one needs the same
 * change in the other. Open checks and keeps only the table; Read goes back to the file by its
 * path and checks the blob against the checksum in its entry.
 */
#include "platform/io/PackFile.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace af {
namespace {

constexpr char kMagic[8] = {'A', 'F', 'P', 'A', 'C', 'K', '1', '\n'};
// Sanity limits for what a table of contents may claim, so a damaged header is refused instead of
// asking for gigabytes.
constexpr std::uint32_t kMaxStamp = 4096, kMaxName = 4096, kMaxEntries = 1 << 20;

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;

void Put(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
template <class T>
void PutValue(std::vector<std::uint8_t>& out, T v) {
    Put(out, &v, sizeof v);
}
// Text is stored as a 32-bit length followed by the bytes, with no terminator; HeaderReader::Text
// expects exactly this.
void PutText(std::vector<std::uint8_t>& out, std::string_view s) {
    PutValue(out, static_cast<std::uint32_t>(s.size()));
    Put(out, s.data(), s.size());
}

// Reads the header field by field; any short read or out-of-range length leaves it failed.
class HeaderReader {
public:
    explicit HeaderReader(std::ifstream& in) : in_(in) {}
    bool Bytes(void* p, std::size_t n) {
        if (!ok_) return false;
        in_.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
        ok_ = in_.gcount() == static_cast<std::streamsize>(n);
        // Keeps the raw bytes as read, so that Open can compute the table's checksum over the same
        // bytes the writer used.
        if (ok_) Put(seen_, p, n);
        return ok_;
    }
    template <class T>
    bool Value(T& v) {
        return Bytes(&v, sizeof v);
    }
    bool Text(std::string& s, std::uint32_t limit) {
        std::uint32_t n = 0;
        if (!Value(n)) return false;
        // Refused before the resize, so a damaged length never decides how much memory is
        // allocated.
        if (n > limit) return ok_ = false;
        s.resize(n);
        return Bytes(s.data(), n);
    }
    bool ok() const { return ok_; }
    const std::vector<std::uint8_t>& seen() const { return seen_; }

private:
    std::ifstream& in_;
    std::vector<std::uint8_t> seen_;
    bool ok_ = true;
};

}  // namespace

// The result is stored in files, so any change to the constants or steps makes existing packs fail
// their checks. For 70 bytes, two rounds of 32 go through the lanes and the last 6 bytes through
// the tail loop.
std::uint64_t PackChecksum(const void* data, std::size_t size) {
    // Four independent lanes over 8-byte words keep the multiplier busy; the tail goes byte by byte.
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t lane[4] = {kPrime1, kPrime2, kPrime1 ^ kPrime2, ~kPrime1};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int l = 0; l < 4; ++l) {
            std::uint64_t w;
            // Copied rather than read through a cast pointer, because the data need not be aligned
            // to 8 bytes.
            std::memcpy(&w, p + i + 8 * l, 8);
            lane[l] = std::rotl(lane[l] + w * kPrime2, 31) * kPrime1;
        }
    // Starting from the size makes the length itself part of the checksum.
    std::uint64_t h = static_cast<std::uint64_t>(size) * kPrime1;
    for (int l = 0; l < 4; ++l) h = (h ^ std::rotl(lane[l], 7 * l + 1)) * kPrime2;
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    return h;
}

void PackFileWriter::Add(std::string name, std::vector<std::uint8_t> bytes) {
    blobs_.push_back({std::move(name), std::move(bytes)});
}

bool PackFileWriter::Write(const std::string& path, std::string_view stamp, std::string& error) const {
    // The header's size is known before the offsets are: each entry's fields have a fixed size.
    std::uint64_t offset = sizeof kMagic + 4 + stamp.size() + 4 + 8;
    // Each entry takes its name's length and text plus three 8-byte numbers. With a 40-byte stamp
    // the fixed part is 8 + 4 + 40 + 4 + 8 = 64 bytes, the last 8 being the table's checksum; a
    // single blob named "a" adds 4 + 1 + 24 = 29, so its bytes start at 93.
    for (const Blob& b : blobs_) offset += 4 + b.name.size() + 3 * 8;
    std::vector<std::uint8_t> header;
    Put(header, kMagic, sizeof kMagic);
    PutText(header, stamp);
    PutValue(header, static_cast<std::uint32_t>(blobs_.size()));
    for (const Blob& b : blobs_) {
        PutText(header, b.name);
        PutValue(header, offset);
        PutValue(header, static_cast<std::uint64_t>(b.bytes.size()));
        PutValue(header, PackChecksum(b.bytes.data(), b.bytes.size()));
        offset += b.bytes.size();
    }
    // The checksum is computed before it is appended, so it covers everything in the header except
    // itself.
    PutValue(header, PackChecksum(header.data(), header.size()));

    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        for (const Blob& b : blobs_)
            out.write(reinterpret_cast<const char*>(b.bytes.data()), static_cast<std::streamsize>(b.bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show up only now; the stream
        // is tested after it for that reason.
        out.close();
        if (!out) {
            error = "writing " + temporary + " failed";
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot put " + temporary + " in place of " + path + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<PackFile> PackFile::Open(const std::string& path, std::string_view stamp, std::string& error) {
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + " is missing";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + " cannot be opened";
        return nullptr;
    }
    HeaderReader r(in);
    char magic[sizeof kMagic];
    if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        error = path + " is not a pack file";
        return nullptr;
    }
    auto file = std::unique_ptr<PackFile>(new PackFile());
    file->path_ = path;
    std::string written;
    std::uint32_t count = 0;
    // Results are not checked one by one: after a failure the reader refuses every further read,
    // and the test below the loop catches it.
    r.Text(written, kMaxStamp);
    r.Value(count);
    // A count over the limit skips the loop altogether and is refused below.
    for (std::uint32_t i = 0; r.ok() && count <= kMaxEntries && i < count; ++i) {
        Entry e;
        r.Text(e.name, kMaxName);
        r.Value(e.offset);
        r.Value(e.size);
        r.Value(e.checksum);
        // Written as a subtraction because offset + size could overflow. In a file of 100 bytes,
        // an entry at 90 with size 20 fails, as 20 is more than the 10 bytes left.
        if (r.ok() && (e.offset > fileSize || e.size > fileSize - e.offset)) {
            error = path + " is cut short (\"" + e.name + "\" ends past its end)";
            return nullptr;
        }
        file->entries_.push_back(std::move(e));
    }
    // Must come before the stored checksum is read, since reading it adds its bytes to `seen()`.
    const std::uint64_t computed = PackChecksum(r.seen().data(), r.seen().size());
    std::uint64_t stored = 0;
    if (!r.ok() || count > kMaxEntries || !r.Value(stored) || stored != computed) {
        error = path + " has a damaged table of contents";
        return nullptr;
    }
    // Compared only after the checksum has matched, so a damaged stamp is reported as damage and
    // not as another build.
    if (written != stamp) {
        error = path + " was written by another build of the program";
        return nullptr;
    }
    return file;
}

// If a name was added twice, the first entry is the one found.
const PackFile::Entry* PackFile::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::size_t PackFile::SizeOf(std::string_view name) const {
    const Entry* e = Find(name);
    // An empty blob gives 0 as well; Has tells the two apart.
    return e ? static_cast<std::size_t>(e->size) : 0;
}

bool PackFile::Read(std::string_view name, void* dest, std::size_t size, std::string& error) const {
    const Entry* e = Find(name);
    if (!e) {
        error = path_ + " holds no \"" + std::string(name) + "\"";
        return false;
    }
    if (e->size != size) {
        error = path_ + ": \"" + e->name + "\" is " + std::to_string(e->size) + " bytes, not " + std::to_string(size);
        return false;
    }
    // A stream of its own, so blobs can be read on several threads at once.
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(e->offset));
    in.read(static_cast<char*>(dest), static_cast<std::streamsize>(size));
    // A failed open or seek leaves the stream failed, so this one test covers all three steps.
    if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
        error = path_ + ": \"" + e->name + "\" cannot be read";
        return false;
    }
    if (PackChecksum(dest, size) != e->checksum) {
        error = path_ + ": \"" + e->name + "\" is damaged";
        return false;
    }
    return true;
}

bool PackFile::Read(std::string_view name, std::vector<std::uint8_t>& out, std::string& error) const {
    // An absent name empties `out`, and the call below then fails with the reason. On any failure
    // the old contents of `out` are gone.
    out.resize(SizeOf(name));
    return Read(name, out.data(), out.size(), error);
}

}  // namespace af

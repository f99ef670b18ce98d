#pragma once
// A file of named byte blobs, each with its own checksum, stamped with what wrote it: for data a program
// makes once (at build time, say) and reads back quickly on every start. Opening reads only the table of
// contents; a blob is read when asked for, so a run that needs few blobs reads little of the file. A file
// that is missing, cut short, stamped by something else or not of this kind is refused with the reason;
// a damaged blob is found when it is read.
//
// Numbers are stored in the byte order of the machine that wrote the file: it is read back by the same
// build on the same machine, which the stamp makes sure of.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace af {

// A fast checksum that catches damaged or shortened data (not a defence against tampering).
std::uint64_t PackChecksum(const void* data, std::size_t size);

class PackFileWriter {
public:
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    // Written to a temporary file beside `path` and renamed over it, so a program reading the file
    // meanwhile sees the old one or the new one, never half of one. False with the reason.
    bool Write(const std::string& path, std::string_view stamp, std::string& error) const;

private:
    struct Blob {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Blob> blobs_;
};

class PackFile {
public:
    // Null, with the reason in `error`, when the file cannot be used: missing, unreadable, not a pack
    // file, cut short, or written under another stamp.
    static std::unique_ptr<PackFile> Open(const std::string& path, std::string_view stamp, std::string& error);

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Size in bytes of a blob; 0 for a name not in the file.
    std::size_t SizeOf(std::string_view name) const;
    // Reads a whole blob into `dest`, which holds exactly `size` bytes. False with the reason when the
    // name is absent, its size is not `size`, or the bytes read are not the ones written.
    bool Read(std::string_view name, void* dest, std::size_t size, std::string& error) const;
    bool Read(std::string_view name, std::vector<std::uint8_t>& out, std::string& error) const;
    const std::string& path() const { return path_; }

private:
    struct Entry {
        std::string name;
        std::uint64_t offset = 0, size = 0, checksum = 0;
    };
    const Entry* Find(std::string_view name) const;

    std::string path_;
    std::vector<Entry> entries_;
};

}  // namespace af

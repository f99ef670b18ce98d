#include "platform/settings/SettingsFileMoves.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace af {
namespace fs = std::filesystem;

namespace {

// SQLite's companions of a WAL database, in the order they move: the -wal carries commits.
constexpr const char* kCompanions[] = {"-wal", "-shm"};
constexpr const char* kAsideInfix = ".corrupt-";

std::string MarkerName(const std::string& file) { return file + ".moving"; }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames and their order must reach the disk before the next step counts on them.
void SyncDirectory(const std::string& file) {
    const std::string dir = fs::path(file).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec ? from + " cannot be moved to " + to + ": " + ec.message() : "";
}

// The marker holds the aside name (a file name in the same directory); written whole or not at all.
std::string WriteMarker(const std::string& file, const std::string& aside) {
    const std::string marker = MarkerName(file), partial = marker + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << fs::path(aside).filename().string();
        if (!out.flush()) return "the move cannot be written down in " + partial;
    }
    if (int fd = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    std::string problem = Rename(partial, marker);
    SyncDirectory(file);
    return problem;
}

// Empty when there is no marker or it does not name an aside file of this store.
std::string ReadMarker(const std::string& file) {
    std::ifstream in(MarkerName(file), std::ios::binary);
    const std::string name((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = fs::path(file).filename().string() + kAsideInfix;
    if (name.rfind(expected, 0) != 0 || name.find('/') != std::string::npos) return "";
    return (fs::path(file).parent_path() / name).string();
}

// Each step is done only when it has not been done yet, so finishing a move twice is harmless.
std::string CompleteMove(const std::string& file, const std::string& aside) {
    for (const char* suffix : kCompanions)
        if (Exists(file + suffix) && !Exists(aside + suffix))
            if (std::string problem = Rename(file + suffix, aside + suffix); !problem.empty()) return problem;
    if (Exists(file) && !Exists(aside))
        if (std::string problem = Rename(file, aside); !problem.empty()) return problem;
    const std::string replacement = ReplacementName(file);
    if (Exists(replacement) && !Exists(file))
        if (std::string problem = Rename(replacement, file); !problem.empty()) return problem;
    SyncDirectory(file);
    std::error_code ec;
    fs::remove(MarkerName(file), ec);
    SyncDirectory(file);
    return "";
}

// The newest aside file that has no -wal of its own: the database an orphan -wal most likely
// belongs to (a move by an older build renamed the database first).
std::string AsideWithoutWal(const std::string& file) {
    const fs::path dir = fs::path(file).parent_path();
    const std::string prefix = fs::path(file).filename().string() + kAsideInfix;
    std::vector<std::string> candidates;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.empty() ? "." : dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.find("-wal") != std::string::npos ||
            name.find("-shm") != std::string::npos || Exists(entry.path().string() + "-wal"))
            continue;
        candidates.push_back(entry.path().string());
    }
    if (candidates.empty()) return "";
    return *std::max_element(candidates.begin(), candidates.end());
}

std::string KeepOrphanWal(const std::string& file) {
    std::string home = AsideWithoutWal(file);
    const bool paired = !home.empty();
    if (!paired) home = file + ".orphan-" + Timestamp();
    for (const char* suffix : kCompanions)
        if (Exists(file + suffix) && !Exists(home + suffix))
            if (std::string problem = Rename(file + suffix, home + suffix); !problem.empty()) return problem;
    SyncDirectory(file);
    return std::string("The settings journal ") + file + "-wal had no database beside it; it was kept as " + home +
           "-wal" + (paired ? ", with the damaged file it belongs to" : "") + ".";
}

}  // namespace

std::string FreeAsideName(const std::string& file, const char* infix) {
    const std::string base = file + infix + Timestamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

std::string ReplacementName(const std::string& file) { return file + ".new"; }

std::string MoveAsideJournaled(const std::string& file, const std::string& aside) {
    if (std::string problem = WriteMarker(file, aside); !problem.empty()) return problem;
    return CompleteMove(file, aside);
}

bool HasLeftovers(const std::string& file) {
    return Exists(MarkerName(file)) || Exists(ReplacementName(file)) || (!Exists(file) && Exists(file + "-wal"));
}

std::vector<std::string> RepairLeftovers(const std::string& file) {
    std::vector<std::string> told;
    std::error_code ec;
    if (Exists(MarkerName(file))) {
        const std::string aside = ReadMarker(file);
        if (aside.empty()) {
            fs::remove(MarkerName(file), ec);
        } else if (std::string problem = CompleteMove(file, aside); !problem.empty()) {
            told.push_back("An interrupted move of the damaged settings file could not be finished: " + problem + ".");
        } else {
            told.push_back("An interrupted move of the damaged settings file was finished: it is kept as " + aside + ".");
        }
    }
    // Built before its move was written down: the damaged file is still in place and is looked at again.
    if (!Exists(MarkerName(file)) && Exists(ReplacementName(file))) fs::remove(ReplacementName(file), ec);
    if (!Exists(MarkerName(file)) && !Exists(file) && Exists(file + "-wal")) told.push_back(KeepOrphanWal(file));
    return told;
}

}  // namespace af

#pragma once
// Moving a damaged settings file aside so that a kill at any moment loses nothing: the move is
// written down first (a marker file naming where it goes), then the companions (-wal, -shm) go before
// the database, since the newest commits may live in the -wal; a replacement built beforehand is
// put in place last. The next start finishes a move it finds written down.
#include <string>
#include <vector>

namespace af {

// settings.db.corrupt-YYYYMMDD-HHMMSS (or another infix), with -2, -3... when that name (or its -wal)
// is taken.
std::string FreeAsideName(const std::string& file, const char* infix = ".corrupt-");

// Where a replacement for `file` is built before the move puts it in place.
std::string ReplacementName(const std::string& file);

// Moves `file` and its companions to `aside`, then the replacement (when there is one) to `file`.
// Empty on success, else what went wrong.
std::string MoveAsideJournaled(const std::string& file, const std::string& aside);

// True when a crash left work for RepairLeftovers: a written-down move, a -wal without its
// database, or a half-built replacement.
bool HasLeftovers(const std::string& file);
// Finishes what a crash interrupted; only while no other copy of the game uses the file. Returns
// what it did, for the player.
std::vector<std::string> RepairLeftovers(const std::string& file);

}  // namespace af

#pragma once
// Saving what can be saved from a settings file turned down for rows that break the table's rules
// (a CHECK constraint, say, after an edit outside the game): the rows that keep them are copied into
// a new store file, complete with its marks, while the damaged file itself is kept aside.
#include <string>

namespace af {

struct SalvageResult {
    bool built = false;  // `target` holds a complete store with the kept rows
    int kept = 0;
    int dropped = 0;
    std::string problem;  // why nothing was built
};

// Reads `damaged` without changing it and writes the new store to `target` (replacing what is there).
SalvageResult SalvageRows(const std::string& damaged, const std::string& target);

// Copies what is committed in the store `source` to the new file `target`, through a read-only
// connection of its own: `source` is not changed, and a transaction still open on it is not in the
// copy. Empty on success, else what went wrong.
std::string CopyStore(const std::string& source, const std::string& target);

}  // namespace af

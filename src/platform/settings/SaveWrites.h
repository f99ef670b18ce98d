#pragma once
// Tells the platform that a save file has new commits. Natively the file system keeps them and this
// does nothing; in the browser the save folder lives in memory over IndexedDB, and the page writes it
// back shortly after it hears of a commit (and when it is hidden).
struct sqlite3;

namespace af {

// Every commit on this connection is announced.
void AnnounceCommits(sqlite3* db);

}  // namespace af

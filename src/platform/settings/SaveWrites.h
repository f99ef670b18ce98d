#pragma once
// Tells the platform that a save file has new commits. Natively the file system keeps them and this
// does nothing; in the browser the save folder lives in memory over IndexedDB, and the page writes it
// back shortly after it hears of a commit (and when it is hidden). Only one tab of the game on a site
// writes it back: the page asks the browser for the save before the game starts, and a tab that
// finds it held by another plays on a copy that is never written back.
struct sqlite3;

namespace af {

// Every commit on this connection is announced.
void AnnounceCommits(sqlite3* db);

// False only in a browser tab whose page found the save held by another tab of the game: what this
// copy commits then stays in memory. Natively (and in a page that cannot tell) always true.
bool SavesWrittenBack();

}  // namespace af

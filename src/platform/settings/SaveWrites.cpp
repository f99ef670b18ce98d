#include "platform/settings/SaveWrites.h"

#include <sqlite3.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace af {
namespace {

int OnCommit(void*) {
#if defined(__EMSCRIPTEN__)
    // The page's hook schedules the write-back; a page without one (node) keeps the files in memory.
    EM_ASM({
        if (Module["astrofraySaveWritten"]) Module["astrofraySaveWritten"]();
    });
#endif
    return 0;  // let the commit go on
}

}  // namespace

void AnnounceCommits(sqlite3* db) {
#if defined(__EMSCRIPTEN__)
    if (db) sqlite3_commit_hook(db, &OnCommit, nullptr);
#else
    (void)db;
    (void)&OnCommit;
#endif
}

bool SavesWrittenBack() {
#if defined(__EMSCRIPTEN__)
    // Set by the page before the game starts; under node there is no page, and nothing shares the files.
    return EM_ASM_INT({ return Module["astrofrayHoldsSave"] === false ? 0 : 1; }) != 0;
#else
    return true;
#endif
}

}  // namespace af

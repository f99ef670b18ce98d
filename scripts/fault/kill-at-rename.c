/* Preloaded into the game by scripts/fault/kill-during-move: the process kills itself with SIGKILL
 * (as kill -9 would) just before the Nth rename that touches the settings file, N taken from
 * AF_KILL_AT_RENAME. Every other rename passes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    static int seen;
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* at = getenv("AF_KILL_AT_RENAME");
    if (at && (strstr(from, "settings.db") || strstr(to, "settings.db")) && ++seen == atoi(at)) raise(SIGKILL);
    return real(from, to);
}

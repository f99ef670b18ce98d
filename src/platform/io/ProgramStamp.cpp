/*
 * Gives the running program's GNU build id as hex text, read on Linux from the note segments the
 * loader mapped. Elsewhere, or when the program has no such note, the text is empty. It is read on
 * the first call and kept from then on.
 */
#include "platform/io/ProgramStamp.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>

#include <cstring>
#endif

namespace af {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The program itself is the first object the loader lists; its note segments hold the build id.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    std::string& stamp = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const unsigned char* name = p + sizeof note;
            // Name and descriptor are each padded to 4 bytes: a length of 5 takes up 8.
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            p = desc + ((note.n_descsz + 3) & ~3u);
            // A note that claims to run past its segment ends the walk before its contents are
            // read.
            if (p > end) break;
            // The length of 4 includes the terminating zero of "GNU".
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char* digits = "0123456789abcdef";
                for (unsigned k = 0; k < note.n_descsz; ++k) {
                    stamp += digits[desc[k] >> 4];
                    stamp += digits[desc[k] & 15];
                }
                // A nonzero result stops the loader's listing, so no library's id is added.
                return 1;
            }
        }
    }
    return 1;  // only the program itself is asked
}
#endif

std::string ReadStamp() {
    std::string stamp;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    dl_iterate_phdr(FindBuildId, &stamp);
#endif
    return stamp;
}

}  // namespace

const std::string& ProgramStamp() {
    static const std::string stamp = ReadStamp();
    return stamp;
}

}  // namespace af

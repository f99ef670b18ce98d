#include "platform/render/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace af {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // Whole free pages inside every arena go back too, not only the top of the heap.
    malloc_trim(0);
#endif
}

}  // namespace af

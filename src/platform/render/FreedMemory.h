#pragma once
// Gives the memory the program has freed back to the system. The allocator keeps freed blocks for the
// next request, and on a software GL a texture let go is megabytes in the middle of the heap: the
// process would go on holding them though nothing uses them. Called after textures are let go, not
// every frame (a trimmed heap is faulted in again as it regrows).
namespace af {

void ReturnFreedMemory();

}  // namespace af

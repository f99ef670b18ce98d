#pragma once
// What tells this build of the program from every other: the linker's build id where the system has
// one (ELF), empty elsewhere. Data a program made of itself at build time carries the stamp, so a file
// left over from another build is never taken for this one's.
#include <string>

namespace af {

// Hex digits; empty when the build cannot be told apart.
const std::string& ProgramStamp();

}  // namespace af

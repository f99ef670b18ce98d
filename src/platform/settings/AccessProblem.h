#pragma once
// The real reason a file cannot be used, told in the player's terms with the system's name for it
// (EACCES, EROFS...): SQLite's own wording names a symptom instead ("attempt to write a readonly
// database", or the error of a companion file it could not create).
#include <string>

namespace af {

// Empty when neither the file system, the directory nor the file (when it exists) stands in the way.
std::string DescribeAccessProblem(const std::string& dir, const std::string& file);

// "Permission denied (EACCES)" for the errno values a save file meets; strerror alone for others.
std::string DescribeErrno(int code);

}  // namespace af

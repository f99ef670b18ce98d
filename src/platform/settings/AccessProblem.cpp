/*
 * Finds out why a settings file cannot be used by probing from the widest cause to the narrowest:
 * the file system, then the file, then its directory. The first obstacle found is the one
 * reported.
 */
#include "platform/settings/AccessProblem.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace af {

std::string DescribeErrno(int code) {
    const char* name = nullptr;
    switch (code) {
        case EACCES: name = "EACCES"; break;
        case EPERM: name = "EPERM"; break;
        case EROFS: name = "EROFS"; break;
        case ENOSPC: name = "ENOSPC"; break;
        case EDQUOT: name = "EDQUOT"; break;
        case EIO: name = "EIO"; break;
        case ENOENT: name = "ENOENT"; break;
        case ENOTDIR: name = "ENOTDIR"; break;
        default: break;
    }
    // The name is added to the system's text because that text can vary with the locale.
    std::string text = std::strerror(code);
    return name ? text + " (" + name + ")" : text;
}

std::string DescribeAccessProblem(const std::string& dir, const std::string& file) {
    struct statvfs fsInfo {};
    // Checked first, since a read-only mount would also make the access checks below fail. If
    // statvfs itself fails, the later checks still run.
    if (::statvfs(dir.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY))
        return "the file system holding " + dir + " is mounted read-only: " + DescribeErrno(EROFS);
    // A missing file is no problem here, as it may yet be created; errno comes from the second
    // call.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK | W_OK) != 0)
        return "it cannot be read and written: " + DescribeErrno(errno);
    // The store writes its journal beside the file, so the directory must take new files.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return "no new file can be made in " + dir + ", as the store needs for its journal: " + DescribeErrno(errno);
    return "";
}

}  // namespace af

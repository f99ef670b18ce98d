#include "platform/settings/StoreLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace af {

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

StoreLock::StoreLock(StoreLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

StoreLock StoreLock::Open(const std::string& lockPath, std::string& error) {
    StoreLock lock;
    lock.fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    error = lock.fd_ < 0 ? std::string(std::strerror(errno)) : "";
    return lock;
}

bool StoreLock::Set(short type, bool wait) {
    if (fd_ < 0) return false;
#if defined(__EMSCRIPTEN__)
    // A page's files are its own, in memory: no other copy of the game can hold this one. (Two tabs
    // share only the IndexedDB copy, and the page lets only one of them write it back.)
    return true;
#endif
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;  // the whole file: start 0, length 0
    int rc;
    do rc = ::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &request);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool StoreLock::Share(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Set(F_RDLCK, false)) {
        if (fd_ < 0 || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool StoreLock::TryExclusive() { return Set(F_WRLCK, false); }

void StoreLock::Release() { Set(F_UNLCK, false); }

}  // namespace af

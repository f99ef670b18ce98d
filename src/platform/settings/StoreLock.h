#pragma once
// A lock file beside the settings file that tells running copies of the game from each other: every
// copy that uses the store holds it shared for as long as it runs, and a copy that wants to repair
// or move the file aside must hold it alone. Open file description locks: they belong to this
// object (not to the process), convert between shared and exclusive atomically, and go away with
// the process however it ends.
#include <string>

namespace af {

class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Opens (creating when missing) the lock file; holds no lock yet. Empty `error` on success.
    static StoreLock Open(const std::string& lockPath, std::string& error);

    bool usable() const { return fd_ >= 0; }
    // Waits up to `timeoutMs` for a shared hold (only a repair holds it exclusively, briefly).
    bool Share(int timeoutMs);
    // An exclusive hold right now, or false (this object keeps what it held before).
    bool TryExclusive();
    void Release();

private:
    bool Set(short type, bool wait);
    int fd_ = -1;
};

}  // namespace af

/*
 * Registers a copy of SQLite's default file layer with its open function replaced, so that each
 * file opened through it is wrapped in a handle that forwards to the real one. The read function
 * asks the single active instance whether to fail, so one instance may exist at a time. Create it
 * before opening the connections that should fail, and close them before it is destroyed, since
 * their handles keep using it.
 */
#pragma once
// Makes SQLite's reads fail on demand, the way a failing disk would: while installed it is the
// default file layer of every connection opened, and it passes everything to the real one except
// reads while `failReads` is set (SQLITE_IOERR_READ). Memory-mapped reads are turned down so that
// every page goes through xRead.
#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

namespace af::test {

class ReadFaultVfs {
public:
    ReadFaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        if (!real_) throw std::runtime_error("no default SQLite VFS");
        // Copying the struct keeps the real layer's other functions, such as deleting files and
        // telling the time; only the fields set below differ.
        vfs_ = *real_;
        vfs_.zName = "af-read-fault";
        // SQLite allocates this many bytes for each open file, so the size must cover our struct
        // and the real layer's handle behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        Active() = this;
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS");
    }
    ~ReadFaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        Active() = nullptr;
    }
    // SQLite holds the address of vfs_ and Active() that of the object, so a copy would not be the
    // registered one.
    ReadFaultVfs(const ReadFaultVfs&) = delete;
    ReadFaultVfs& operator=(const ReadFaultVfs&) = delete;

    // Pages already in SQLite's cache are not read again, so a query they can answer still
    // succeeds while this is set.
    std::atomic<bool> failReads{false};

private:
    // base must stay first: SQLite sees only an sqlite3_file pointer, which is cast back to this
    // struct.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // lives right after this struct
    };

    static ReadFaultVfs*& Active() {
        static ReadFaultVfs* active = nullptr;
        return active;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<ReadFaultVfs*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->base.pMethods = nullptr;
        // The real layer gets its own struct, not our copy, whose pAppData points to this object.
        int rc = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so ours is set
        // exactly when the real handle has its own.
        if (ours->real->pMethods) ours->base.pMethods = &Methods();
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        // The entries are positional and must follow the order of sqlite3_io_methods. The leading
        // 3 is the interface version that includes the two memory-mapping functions at the end.
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) {
                int rc = Real(f)->pMethods->xClose(Real(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
                if (Active() && Active()->failReads) return SQLITE_IOERR_READ;
                return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
            [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                // Success with a null pointer means that no mapping is available, and SQLite then
                // falls back to xRead.
                return SQLITE_OK;
            },
            [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
        };
        return methods;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

}  // namespace af::test

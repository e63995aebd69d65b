// The fault-injecting VFS: every call forwarded to the real VFS, except the
// ones the test asked to fail.
#include "SqliteFaultVfs.h"

#include <sqlite3.h>

#include <cstring>

#include <unistd.h>
#include <string_view>

namespace engine::test {
namespace {

// The faults of the living SqliteFaultVfs, or null when there is none. Null switches off every
// fault, also for files that are still open.
SqliteFaultVfs::Faults* current = nullptr;
sqlite3_vfs* real = nullptr;
// Static because SQLite keeps the pointer it is given at registration and does not copy the
// struct.
sqlite3_vfs faultVfs;

// SQLite allocates the memory for this, szOsFile bytes, and knows only the base at its start. The
// real VFS uses the bytes behind the struct for its own file object.
struct FaultFile {
    sqlite3_file base;       // must come first: SQLite sees this
    sqlite3_file* inner;     // the real file, allocated after this struct
    // Decided once, when the file is opened; a fileFilter set later affects only files opened
    // after it.
    bool watched;
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->inner; }
bool Watched(sqlite3_file* f) { return current && reinterpret_cast<FaultFile*>(f)->watched; }

// Counts a change to a watched file and ends the process at the chosen one.
void Change(sqlite3_file* f) {
    if (!Watched(f)) return;
    const int n = ++current->changes;
    // Exits before the change is carried out: with exitAtChange at 3, two changes reach the file
    // and the third does not. Zero turns this off. _exit runs no destructors, so nothing is closed
    // or flushed on the way out.
    if (current->exitAtChange > 0 && n >= current->exitAtChange) ::_exit(SqliteFaultVfs::ExitCode);
}

int Close(sqlite3_file* f) { return Inner(f)->pMethods ? Inner(f)->pMethods->xClose(Inner(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    // The load keeps a used-up counter from being lowered on every read. fetch_sub returns the
    // value before the subtraction, so with one error left and two threads reading, only one of
    // them gets it.
    if (Watched(f) && current->readErrors.load() > 0 && current->readErrors.fetch_sub(1) > 0) {
        ++current->injected;
        return SQLITE_IOERR_READ;
    }
    return Inner(f)->pMethods->xRead(Inner(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Counted before the disk-full test, so a write that is then refused is a change as well.
    Change(f);
    if (Watched(f) && current->diskFull) {
        ++current->injected;
        return SQLITE_FULL;
    }
    return Inner(f)->pMethods->xWrite(Inner(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Change(f);
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Change(f);
    if (Watched(f) && current->syncFails) {
        ++current->injected;
        return SQLITE_IOERR_FSYNC;
    }
    // Reached only when the sync is not made to fail, so the number counts syncs passed on to the
    // real file.
    if (Watched(f)) ++current->syncs;
    return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // No memory-mapped reads: every read goes through Read, where faults are.
    (void)f, (void)offset, (void)amount;
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), offset, p); }

// Version 3 is the one that includes Fetch and Unfetch. The entries are matched by position, so
// their order must follow sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,         Close,    Read,      Write,       Truncate,     Sync,
                                     FileSize,  Lock,     Unlock,    CheckReservedLock, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // Points just past the wrapper, into the extra room that szOsFile asks for in the constructor.
    wrapper->inner = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Clears the methods pointer of the inner file, so after the open it shows whether the real
    // VFS set one.
    std::memset(wrapper->inner, 0, static_cast<std::size_t>(real->szOsFile));
    // SQLite passes a null name for temporary files, and a string_view must not be built from
    // null.
    const std::string_view path = name ? name : "";
    wrapper->watched = current && (current->fileFilter.empty() || path.ends_with(current->fileFilter));
    // Acts like a file and folder without write permission. An open that may create the file is
    // refused, while a plain read-write open is turned into a read-only one. The real VFS then
    // reports the mode it used through outFlags.
    if (wrapper->watched && current->readOnly && (flags & SQLITE_OPEN_READWRITE)) {
        if (flags & SQLITE_OPEN_CREATE) {
            ++current->injected;
            return SQLITE_CANTOPEN;
        }
        flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    }
    const int rc = real->xOpen(real, name, wrapper->inner, flags, outFlags);
    // SQLite calls xClose after an open, even a failed one, whenever this pointer is set. It must
    // stay null if the real file has no methods to close it with.
    wrapper->base.pMethods = wrapper->inner->pMethods ? &kMethods : nullptr;
    return rc;
}

// The calls from here on go straight to the real VFS. They take no notice of the faults, so a
// deletion is not counted as a change.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
// Declares a function that returns a pointer to a function, which is the form xDlSym has to have.
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return real->xDlSym(real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError ? real->xGetLastError(real, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

SqliteFaultVfs::SqliteFaultVfs() {
    sqlite3_initialize();
    // Looked up before the fault VFS becomes the default. Otherwise this would find the fault VFS
    // itself, and every forwarded call would call itself without end.
    if (!real) real = sqlite3_vfs_find(nullptr);
    faultVfs = sqlite3_vfs{};
    // Version 2 offers xCurrentTimeInt64 but none of the system call functions that came with
    // version 3.
    faultVfs.iVersion = 2;
    // Asks SQLite for room for the wrapper and for the real VFS's file object behind it.
    faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    faultVfs.mxPathname = real->mxPathname;
    faultVfs.zName = "stratum-fault";
    faultVfs.xOpen = Open;
    faultVfs.xDelete = Delete;
    faultVfs.xAccess = Access;
    faultVfs.xFullPathname = FullPathname;
    faultVfs.xDlOpen = DlOpen;
    faultVfs.xDlError = DlError;
    faultVfs.xDlSym = DlSym;
    faultVfs.xDlClose = DlClose;
    faultVfs.xRandomness = Randomness;
    faultVfs.xSleep = Sleep;
    faultVfs.xCurrentTime = CurrentTime;
    faultVfs.xGetLastError = GetLastError;
    faultVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // Set before the registration, so the first file opened through the VFS already sees the
    // faults.
    current = &faults_;
    // The 1 makes it the default, so code that opens a database without naming a VFS goes through
    // it unchanged.
    sqlite3_vfs_register(&faultVfs, 1);
}

SqliteFaultVfs::~SqliteFaultVfs() {
    sqlite3_vfs_unregister(&faultVfs);
    // Registering the real VFS once more only makes it the default again.
    sqlite3_vfs_register(real, 1);
    current = nullptr;
}

bool SqliteFaultVfs::Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed on failure too, because sqlite3_open usually hands out a handle even then; closing a
    // null handle does nothing.
    sqlite3_close(db);
    return ok;
}

// BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
// write. If another connection already has the lock, held_ does not become true, so tests ask Held
// first.
SqliteFaultVfs::WriteLock::WriteLock(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
        held_ = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Kept even if the lock was not obtained, so the destructor can close the connection.
    db_ = db;
}

SqliteFaultVfs::WriteLock::~WriteLock() {
    auto* db = static_cast<sqlite3*>(db_);
    if (held_) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// BEGIN alone locks nothing; the SELECT starts the read transaction, which then stays open until
// the destructor commits. The settings table has to exist already.
SqliteFaultVfs::ReadSnapshot::ReadSnapshot(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
        held_ = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK;
    db_ = db;
}

SqliteFaultVfs::ReadSnapshot::~ReadSnapshot() {
    auto* db = static_cast<sqlite3*>(db_);
    if (held_) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace engine::test

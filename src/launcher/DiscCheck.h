#pragma once

// The disc checked against its list of sums (install.sha256) before the installer starts.
// The only place the program runs threads: a reader that reads each file in large pieces and
// hashers that hash them, so that reading the next piece overlaps hashing the last and a slow
// drive checks in the drive's time (the 9x family has no overlapped file reads). A hasher per
// processor, up to four, the files dealt between them in turn (one file's sum is a chain no
// second thread can share): a disc in the page cache or on a fast drive is checked at about
// the speed it is read. The window's thread only starts, asks and cancels; every worker ends
// before the check is destroyed.

#include "base/Handles.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace disccheck {

enum class Problem {
    Damaged,      // read whole, but its sum differs
    Unreadable,   // cannot be opened or a read failed (a bad sector after the drive's retries)
    Missing,      // not on the disc
    NameUnusable, // its name has no form in the system's code page (9x family)
};

struct Finding {
    std::string path; // as the list names it: UTF-8, '/' between folders
    Problem problem;
    size_t line = 0; // its place in the list, from 0
};

// The seam the reader reads through: ReadFile, or a test's reader that fails on purpose.
// offset is where this piece starts in the file.
using ReadPiece = BOOL (*)(HANDLE file, void* buffer, DWORD size, DWORD* read, uint64_t offset);

struct Options {
    // Names through the wide functions (NT family); else through the ANSI code page.
    bool wideNames = true;
    ReadPiece read = nullptr; // null: ReadFile
    DWORD pieceSize = 1u << 20;
    // The processor's SHA instructions where it has them (the NT family); false: the plain
    // code (the benchmark measures both).
    bool shaInstructions = true;
    // Hashing threads at most (the tests ask for one or two whatever the machine has); 0: one
    // per processor, up to four.
    unsigned hashers = 0;
};

struct Progress {
    uint64_t done = 0;  // bytes read and hashed
    uint64_t total = 0; // bytes of every file found
    std::string file;   // the file being read (UTF-8, as listed)
};

class DiscCheck {
public:
    DiscCheck(const char* folder, const Options& options = Options());
    ~DiscCheck();
    DiscCheck(const DiscCheck&) = delete;
    DiscCheck& operator=(const DiscCheck&) = delete;

    // Reads the list and starts the workers. False when the list is missing or damaged
    // (listProblem says how) or the workers cannot start: nothing runs then.
    bool Start();
    std::string listProblem;

    // Asks the workers to stop after the piece at hand; Finished() follows soon.
    void Cancel();
    // True once every worker has ended; Wait waits for it.
    bool Finished() const;
    void Wait();
    // For a check made with new: cancels it and lets it go. A worker stuck in a read that
    // cannot be interrupted (a device, a drive that never answers) keeps the check's memory
    // until it returns and ends; the last one out deletes it.
    static void Abandon(DiscCheck* check);
    Progress Current() const;

    // After Wait: what was found, in the list's order; cancelled when stopped early.
    const std::vector<Finding>& Findings() const { return findings; }
    bool Cancelled() const { return cancelled != 0; }

private:
    struct Slot;
    // A count of slots that goes to the system only when a thread must wait for it (after a
    // short spin where another processor may be about to give one): under Wine each wait on
    // and release of a kernel semaphore is a round trip to its server, and four a piece cost
    // the check more than reading the disc.
    class SlotCount {
    public:
        bool Create(LONG initial, int spinFor);
        void Take();
        void Give();

    private:
        volatile LONG count = 0; // below 0: a thread waits on the semaphore
        int spins = 0;
        OCHandle waiting;
    };
    // A hasher and the ring of pieces the reader hands it: the files whose index % lanes is its
    // number.
    struct Lane {
        DiscCheck* check = nullptr;
        std::vector<Slot> slots;
        size_t nextFree = 0; // the reader's
        size_t nextFull = 0; // the hasher's
        SlotCount freeSlots, fullSlots;
        OCHandle hasher;
    };
    static const size_t kMaxLanes = 4;
    static DWORD WINAPI ReaderMain(void* self);
    static DWORD WINAPI HasherMain(void* lane);
    void ReadAll();
    void HashAll(Lane& lane);
    // Names through the wide functions: asked for, and the system has them.
    bool WideNames() const;
    // The entry's path in the form the system is asked in (wide, else the ANSI code page);
    // false when its name has no form in the ANSI code page.
    bool EntryPath(size_t index, std::wstring& wide, std::string& ansi) const;
    HANDLE OpenEntry(size_t index, Problem& why) const;
    // Its size from its attributes; Failed (why says so) when it is missing or its name
    // unusable, Unknown when only an open can tell.
    enum class Sized { Known, Failed, Unknown };
    Sized SizeEntry(size_t index, uint64_t& size, Problem& why) const;
    HANDLE TryOpen(size_t index, Problem& why) const;
    Lane& LaneOf(size_t index) { return lanes[index % laneCount]; }
    // The file at index could not be read (skipped: its bytes the bar moves past).
    void Fail(size_t index, Problem problem, uint64_t skipped);
    Slot& NextFree(Lane& lane);
    void Hand(Lane& lane);
    // Every lane's hasher told to end (after what it was handed).
    void StopLanes(size_t count);
    void Note(size_t index, Problem problem);
    void Stop();
    // One reference for the owner and one for each worker; the last released deletes an
    // abandoned check.
    void Release();

    volatile LONG references = 1;
    bool released = false;
    std::string folder;
    Options options;
    struct Entry {
        std::string path;
        std::string digest;
    };
    std::vector<Entry> entries;
    std::vector<Finding> findings;
    std::vector<std::pair<size_t, Problem>> noted; // the hashers', under lock: entries, problems
    std::vector<uint64_t> sizes;                   // the reader's: each file's, once opened
    std::vector<char> failed;                      // the reader's: could not be opened when sized
    Lane lanes[kMaxLanes];
    size_t laneCount = 1;
    OCHandle reader;
    mutable CRITICAL_SECTION lock;
    bool started = false;
    volatile LONG cancelled = 0;
    Progress progress; // under lock
};

} // namespace disccheck

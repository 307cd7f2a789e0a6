#include "DiscCheck.h"

#include "base/SystemFunctions.h"
#include "base/Unicode.h"
#include "base/OCSystemInfo.h"
#include "core/Sha256.h"
#include "core/SumsList.h"

#include <algorithm>

namespace disccheck {

namespace {

// Bounds how far the reader can run ahead: with the default piece of 1 MiB the buffers take 4 MiB.
const size_t kSlotCount = 4;

// The offset is ignored because the handle's own file position advances with each read.
BOOL ReadWhole(HANDLE file, void* buffer, DWORD size, DWORD* read, uint64_t)
{
    return ReadFile(file, buffer, size, read, nullptr);
}

} // namespace

bool DiscCheck::SlotCount::Create(LONG initial, int spinFor)
{
    count = initial;
    spins = spinFor;
    waiting.Reset(CreateSemaphoreA(nullptr, 0, static_cast<LONG>(kSlotCount), nullptr));
    return static_cast<bool>(waiting);
}

void DiscCheck::SlotCount::Take()
{
    for (int n = 0; n < spins; ++n) {
        const LONG now = count;
        if (now > 0 && InterlockedCompareExchange(&count, now - 1, now) == now)
            return;
        YieldProcessor();
    }
    if (InterlockedDecrement(&count) < 0)
        WaitForSingleObject(waiting.Get(), INFINITE);
}

void DiscCheck::SlotCount::Give()
{
    // At 0 or below after the increment, a thread waits (or is about to): wake it.
    if (InterlockedIncrement(&count) <= 0)
        ReleaseSemaphore(waiting.Get(), 1, nullptr);
}

// A piece handed from the reader to the hasher, or a mark between files.
struct DiscCheck::Slot {
    enum class Kind { Data, FileEnd, FileFailed, Stop } kind = Kind::Stop;
    size_t index = 0;
    DWORD size = 0;                        // of the piece
    Problem problem = Problem::Unreadable; // FileFailed: why
    uint64_t skipped = 0;                  // FileFailed: the bytes of the file left unread
    std::vector<char> bytes;
};

DiscCheck::DiscCheck(const char* folder, const Options& options)
    : folder(folder ? folder : ""), options(options)
{
    // The defaults go into the member; the parameter of the same name is const and hides it.
    if (!this->options.read)
        this->options.read = ReadWhole;
    if (this->options.pieceSize == 0)
        this->options.pieceSize = 1u << 20;
    InitializeCriticalSection(&lock);
}

DiscCheck::~DiscCheck()
{
    // Deleted by its last worker, both have ended; else they are stopped first.
    if (!released)
        Stop();
    DeleteCriticalSection(&lock);
}

void DiscCheck::Release()
{
    if (InterlockedDecrement(&references) == 0) {
        released = true;
        delete this;
    }
}

void DiscCheck::Abandon(DiscCheck* check)
{
    if (!check)
        return;
    check->Cancel();
    check->Release();
}

void DiscCheck::Stop()
{
    // Without the request to stop, Wait would last until the whole folder had been read.
    Cancel();
    Wait();
}

void DiscCheck::Wait()
{
    if (reader)
        WaitForSingleObject(reader.Get(), INFINITE);
    for (Lane& lane : lanes)
        if (lane.hasher)
            WaitForSingleObject(lane.hasher.Get(), INFINITE);
    // The workers only noted entries' numbers; the findings are made here, in the list's order
    // (what could not be opened was noted before anything was read).
    if (started && findings.empty() && !noted.empty()) {
        std::sort(noted.begin(), noted.end());
        for (const auto& [line, problem] : noted)
            findings.push_back({entries[line].path, problem, line});
    }
}

bool DiscCheck::Start()
{
    // The processor's SHA instructions on the NT family; the 9x family cannot be asked whether
    // it saves the SSE registers across a switch of threads, so it hashes by the plain code.
    core::Sha256::AllowInstructions(options.shaInstructions && RunningPlatform() == Platform::NT);
    std::string base = folder;
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    const std::string listPath = base + sums::kListName;
    OCHandle file(CreateFileA(listPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        listProblem = "missing or cannot be opened";
        return false;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file.Get(), &high);
    if (high != 0 || low > sums::kMaxListBytes) {
        listProblem = "larger than 16 MiB";
        return false;
    }
    std::string text(low, '\0');
    DWORD read = 0;
    if (low && (!ReadFile(file.Get(), &text[0], low, &read, nullptr) || read != low)) {
        listProblem = "cannot be read";
        return false;
    }
    try {
        for (sums::Entry& e : sums::ParseList(text.data(), text.size()))
            entries.push_back({std::move(e.path), std::move(e.digest)});
    } catch (const sums::Damaged& damaged) {
        listProblem = damaged.what();
        return false;
    }
    // What the hashers write is made here, so that they never allocate.
    noted.reserve(entries.size());
    sizes.assign(entries.size(), 0);
    failed.assign(entries.size(), 0);
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t wanted = options.hashers ? options.hashers : system.dwNumberOfProcessors;
    laneCount = std::max<size_t>(1, std::min<size_t>({wanted, kMaxLanes, entries.size()}));
    for (size_t k = 0; k < laneCount; ++k) {
        Lane& lane = lanes[k];
        lane.check = this;
        lane.slots.resize(kSlotCount);
        for (Slot& slot : lane.slots)
            slot.bytes.resize(options.pieceSize);
        // A spin only where another processor can give the slot meanwhile.
        const int spins = system.dwNumberOfProcessors > 1 ? 4000 : 0;
        if (!lane.freeSlots.Create(kSlotCount, spins) || !lane.fullSlots.Create(0, spins)) {
            listProblem = "no semaphores";
            StopLanes(k);
            return false;
        }
        DWORD id = 0;
        InterlockedIncrement(&references);
        lane.hasher.Reset(CreateThread(nullptr, 0, HasherMain, &lane, 0, &id));
        if (!lane.hasher) {
            InterlockedDecrement(&references);
            listProblem = "no thread";
            StopLanes(k);
            return false;
        }
    }
    DWORD id = 0;
    InterlockedIncrement(&references);
    reader.Reset(CreateThread(nullptr, 0, ReaderMain, this, 0, &id));
    if (!reader) {
        InterlockedDecrement(&references);
        listProblem = "no thread";
        StopLanes(laneCount);
        return false;
    }
    started = true;
    return true;
}

void DiscCheck::StopLanes(size_t count)
{
    // Each hasher waits for a piece: hand it the end, and wait for it to take it.
    for (size_t k = 0; k < count; ++k) {
        NextFree(lanes[k]).kind = Slot::Kind::Stop;
        Hand(lanes[k]);
    }
    for (size_t k = 0; k < count; ++k)
        WaitForSingleObject(lanes[k].hasher.Get(), INFINITE);
}

// Only the reader looks at this flag, between pieces; the hasher ends when the reader's Stop mark
// reaches it.
void DiscCheck::Cancel()
{
    InterlockedExchange(&cancelled, 1);
}

bool DiscCheck::Finished() const
{
    if (!started || WaitForSingleObject(reader.Get(), 0) != WAIT_OBJECT_0)
        return false;
    for (size_t k = 0; k < laneCount; ++k)
        if (WaitForSingleObject(lanes[k].hasher.Get(), 0) != WAIT_OBJECT_0)
            return false;
    return true;
}

Progress DiscCheck::Current() const
{
    EnterCriticalSection(&lock);
    Progress copy;
    // Copying the file name may need memory; a failure must not skip the release of the lock, or
    // the workers would block.
    try {
        copy = progress;
    } catch (...) {
    }
    LeaveCriticalSection(&lock);
    return copy;
}

DWORD WINAPI DiscCheck::ReaderMain(void* self)
{
    static_cast<DiscCheck*>(self)->ReadAll();
    static_cast<DiscCheck*>(self)->Release(); // nothing of it is touched after this
    return 0;
}

DWORD WINAPI DiscCheck::HasherMain(void* lane)
{
    Lane& own = *static_cast<Lane*>(lane);
    DiscCheck* check = own.check;
    check->HashAll(own);
    check->Release(); // nothing of it is touched after this
    return 0;
}

bool DiscCheck::WideNames() const
{
    return options.wideNames && Kernel32Functions().createFileW;
}

bool DiscCheck::EntryPath(size_t index, std::wstring& wide, std::string& ansi) const
{
    std::string base = folder;
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    std::wstring name = WideFromUtf8(entries[index].path);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    if (WideNames()) {
        wide = WideFrom(base, CP_ACP) + name;
        return true;
    }
    if (!NarrowTo(name, CP_ACP, ansi))
        return false;
    ansi.insert(0, base);
    return true;
}

HANDLE DiscCheck::OpenEntry(size_t index, Problem& why) const
{
    std::wstring wide;
    std::string ansi;
    if (!EntryPath(index, wide, ansi)) {
        why = Problem::NameUnusable;
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE file =
        WideNames()
            ? Kernel32Functions().createFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
            : CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        why = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                  ? Problem::Missing
                  : Problem::Unreadable;
    }
    return file;
}

DiscCheck::Sized DiscCheck::SizeEntry(size_t index, uint64_t& size, Problem& why) const
{
    // Asked of the file's attributes, without opening it: under Wine an open and a close are
    // two round trips to its server, for every file before the first is read.
    std::wstring wide;
    std::string ansi;
    if (!EntryPath(index, wide, ansi)) {
        why = Problem::NameUnusable;
        return Sized::Failed;
    }
    const KernelFunctions& kernel = Kernel32Functions();
    if (WideNames() ? !kernel.getFileAttributesExW : !kernel.getFileAttributesExA)
        return Sized::Unknown;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    const BOOL asked =
        WideNames() ? kernel.getFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)
                    : kernel.getFileAttributesExA(ansi.c_str(), GetFileExInfoStandard, &data);
    if (!asked) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return Sized::Unknown; // the open will tell
        why = Problem::Missing;
        return Sized::Failed;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Sized::Unknown; // opening a folder fails as it always did
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return Sized::Known;
}

DiscCheck::Slot& DiscCheck::NextFree(Lane& lane)
{
    lane.freeSlots.Take();
    Slot& slot = lane.slots[lane.nextFree];
    lane.nextFree = (lane.nextFree + 1) % lane.slots.size();
    return slot;
}

void DiscCheck::Hand(Lane& lane)
{
    lane.fullSlots.Give();
}

void DiscCheck::Note(size_t index, Problem problem)
{
    // Reserved for every entry in Start: never allocates. Each entry is noted once, by the
    // hasher of its lane.
    EnterCriticalSection(&lock);
    noted.emplace_back(index, problem);
    LeaveCriticalSection(&lock);
}

void DiscCheck::Fail(size_t index, Problem problem, uint64_t skipped)
{
    Lane& lane = LaneOf(index);
    Slot& slot = NextFree(lane);
    slot.kind = Slot::Kind::FileFailed;
    slot.index = index;
    slot.problem = problem;
    slot.skipped = skipped;
    Hand(lane);
}

HANDLE DiscCheck::TryOpen(size_t index, Problem& why) const
{
    // Building the name may ask for memory: without it the file is not read, and the check
    // goes on (the workers must reach their end, or the other one waits for ever).
    try {
        return OpenEntry(index, why);
    } catch (...) {
        why = Problem::Unreadable;
        return INVALID_HANDLE_VALUE;
    }
}

void DiscCheck::ReadAll()
{
    // First the sizes, for progress by bytes; what cannot be opened now is noted once.
    uint64_t total = 0;
    for (size_t i = 0; i < entries.size() && !cancelled; ++i) {
        Problem why = Problem::Missing;
        Sized sized = Sized::Unknown;
        try {
            sized = SizeEntry(i, sizes[i], why);
        } catch (...) {
            sized = Sized::Unknown; // building the name asked for memory: the open decides
        }
        if (sized == Sized::Failed) {
            failed[i] = 1;
            Fail(i, why, 0);
            continue;
        }
        if (sized == Sized::Known) {
            total += sizes[i];
            continue;
        }
        OCHandle file(TryOpen(i, why));
        if (!file) {
            // The hasher owns the findings: it is told through a slot.
            failed[i] = 1;
            Fail(i, why, 0);
            continue;
        }
        DWORD high = 0;
        const DWORD low = GetFileSize(file.Get(), &high);
        if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR)
            sizes[i] = (static_cast<uint64_t>(high) << 32) | low;
        total += sizes[i];
    }
    EnterCriticalSection(&lock);
    progress.total = total;
    LeaveCriticalSection(&lock);

    for (size_t i = 0; i < entries.size() && !cancelled; ++i) {
        if (failed[i])
            continue;
        EnterCriticalSection(&lock);
        try {
            progress.file = entries[i].path;
        } catch (...) {
        }
        LeaveCriticalSection(&lock);
        Problem why = Problem::Unreadable;
        OCHandle file(TryOpen(i, why));
        if (!file) {
            Fail(i, why, sizes[i]);
            continue;
        }
        uint64_t offset = 0;
        Lane& lane = LaneOf(i);
        while (!cancelled) {
            Slot& slot = NextFree(lane);
            DWORD read = 0;
            if (!options.read(file.Get(), slot.bytes.data(), options.pieceSize, &read, offset) ||
                read > options.pieceSize) {
                // The bar moves on past what will not be read.
                slot.kind = Slot::Kind::FileFailed;
                slot.index = i;
                slot.problem = Problem::Unreadable;
                slot.skipped = sizes[i] > offset ? sizes[i] - offset : 0;
                Hand(lane);
                break;
            }
            if (read == 0) {
                slot.kind = Slot::Kind::FileEnd;
                slot.index = i;
                Hand(lane);
                break;
            }
            slot.kind = Slot::Kind::Data;
            slot.index = i;
            slot.size = read;
            offset += read;
            Hand(lane);
        }
    }
    for (size_t k = 0; k < laneCount; ++k) {
        Slot& last = NextFree(lanes[k]);
        last.kind = Slot::Kind::Stop;
        Hand(lanes[k]);
    }
}

void DiscCheck::HashAll(Lane& lane)
{
    core::Sha256 sum;
    for (;;) {
        lane.fullSlots.Take();
        Slot& slot = lane.slots[lane.nextFull];
        lane.nextFull = (lane.nextFull + 1) % lane.slots.size();
        bool stop = false;
        switch (slot.kind) {
        case Slot::Kind::Data:
            sum.Update(slot.bytes.data(), slot.size);
            EnterCriticalSection(&lock);
            progress.done += slot.size;
            LeaveCriticalSection(&lock);
            break;
        case Slot::Kind::FileEnd: {
            uint8_t digest[32];
            sum.Finish(digest);
            static const char hex[] = "0123456789abcdef";
            const std::string& want = entries[slot.index].digest;
            bool same = want.size() == 64;
            for (int k = 0; same && k < 32; ++k)
                same = want[2 * k] == hex[digest[k] >> 4] && want[2 * k + 1] == hex[digest[k] & 15];
            if (!same)
                Note(slot.index, Problem::Damaged);
            break;
        }
        case Slot::Kind::FileFailed: {
            uint8_t ignored[32];
            sum.Finish(ignored);
            Note(slot.index, slot.problem);
            EnterCriticalSection(&lock);
            progress.done += slot.skipped;
            LeaveCriticalSection(&lock);
            break;
        }
        case Slot::Kind::Stop:
            stop = true;
            break;
        }
        lane.freeSlots.Give();
        if (stop)
            return;
    }
}

} // namespace disccheck

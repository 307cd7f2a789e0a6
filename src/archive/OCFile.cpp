/*
 * Opens a name as a disk file, a stored archive entry or an unpacked copy in memory, then serves
 * reads and seeks from whichever is open. Open calls Attempt, which sends a name with an asterisk
 * to OpenPattern and the rest to OpenFound, with OpenOnDisk for loose files. During OpenFound the
 * shared look-up drives ArchiveFolder, which opens archives straight into the OCFile's own stream.
 * The inMemory flag is tested before inArchive, and the two decide what position counts from.
 */
#include "OCFile.h"

#include "OCPak.h"
#include "base/FileQueries.h"
#include "base/Handles.h"
#include "base/OCException.h"
#include "base/OCPath.h"
#include "core/FileLookup.h"
#include "core/PakArchive.h"

#include <cstring>
#include <io.h>
#include <optional>
#include <vector>

namespace {

// The first asterisk, stepping over whole characters.
const char* FindAsterisk(const char* text)
{
    for (const char* p = text; *p; p = CharNextA(p)) {
        if (*p == '*')
            return p;
    }
    return nullptr;
}

// In code page 932 a trail byte can be 0x5C, the value of a backslash, so a search byte by byte
// could cut a character in half.
const char* FindLastBackslash(const char* text)
{
    const char* last = nullptr;
    for (const char* p = text; *p; p = CharNextA(p)) {
        if (*p == '\\')
            last = p;
    }
    return last;
}

[[noreturn]] void ThrowDamaged()
{
    throw OCErrorException(texts::Text::DamagedData, nullptr);
}

// An unknown mode falls to reading, so it cannot create or truncate a file.
const char* StreamMode(OCFileMode mode)
{
    switch (mode) {
    case OCFileMode::Write:
        return "w+b";
    case OCFileMode::Append:
        return "a+b";
    case OCFileMode::Read:
    default:
        return "rb";
    }
}

} // namespace

// One folder of the program's files as the shared look-up rule sees it: Win32 lists and opens,
// the rule decides. The archive it opens last is the file's stream.
class ArchiveFolder : public lookup::Folder {
public:
    // The paths built below add their own backslash, so the folder must not bring one.
    ArchiveFolder(OCFile& file, const char* folder, bool write) : file(file), write(write)
    {
        directory.Assign(folder);
        RemoveTrailingBackslash(directory);
    }

    // For a write the name counts as loose even when no such file exists yet, so that it is
    // created on disk.
    bool HasLooseFile(const std::string& name) override
    {
        return write || GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::vector<std::string> ListArchives() override
    {
        // The listing itself tells a missing folder or a drive without its medium; with
        // critical errors failed quietly the system shows no "no disk" box. A volume query
        // first would cost more than all the rest of a lookup.
        std::vector<std::string> names;
        OCString pattern;
        pattern.Format("%s\\*.pak", directory.GetText());
        WIN32_FIND_DATAA found;
        OCFindHandle search;
        {
            OCErrorMode quiet(SEM_FAILCRITICALERRORS);
            search.Reset(FindFirstFileA(pattern.GetText(), &found));
        }
        if (!search)
            return names;
        // FindFirstFileA has already filled found, so the body runs before the next match is
        // fetched. The names leave here unsorted.
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.emplace_back(found.cFileName);
        } while (FindNextFileA(search.Get(), &found));
        return names;
    }

    core::ByteSource* OpenArchive(const std::string& fileName) override
    {
        // Opened as the file the listing found, never looked up again: a name the ANSI code
        // page cannot hold, or a path too long to open, would otherwise send the lookup into
        // itself.
        source.reset();
        // Done after the source is dropped, since that source was built on the stream closed here,
        // and before path is set, since Close empties it.
        file.Close();
        file.path.Format("%s\\%s", directory.GetText(), fileName.c_str());
        file.stream = std::fopen(file.path.GetText(), "rb");
        if (!file.stream)
            return nullptr;
        // Freshly opened: at its start, and its size asked of the system in one call.
        DWORD high = 0;
        const DWORD size =
            GetFileSize(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.stream))), &high);
        // A non-zero high half means 4 GB or more. INVALID_FILE_SIZE with a zero high half is let
        // through, and the source is then given size 0.
        if (high != 0 || (size != INVALID_FILE_SIZE && size > lookup::kLargestArchive)) {
            file.Close();
            return nullptr;
        }
        source.emplace(file.stream, size == INVALID_FILE_SIZE ? 0 : size, 0);
        return &*source;
    }

    // Valid only after OpenArchive has returned a source; until then the optional is empty.
    core::ByteSource& Source() { return *source; }

private:
    OCFile& file;
    bool write;
    OCString directory;
    std::optional<core::StreamSource> source;
};

OCFile::OCFile() : entry(new OCPakEntry) {}

// Close does not use entry, so it can still run after the delete.
OCFile::~OCFile()
{
    delete entry;
    entry = nullptr;
    Close();
}

// A failed fopen is not reported here: stream stays null, and Open tests that.
void OCFile::OpenOnDisk(const char* diskPath, OCFileMode mode)
{
    if (mode != OCFileMode::Read) {
        if (const char* backslash = FindLastBackslash(diskPath)) {
            // The part before the last backslash: "saves\a.dat" gives "saves", while "\a.dat"
            // gives an empty folder and nothing to create.
            OCString folder(diskPath, static_cast<int>(backslash - diskPath));
            if (!folder.IsEmpty() &&
                GetFileAttributesA(folder.GetText()) == INVALID_FILE_ATTRIBUTES)
                CreateDirectoryTree(folder.GetText());
        }
    }
    path.Assign(diskPath);
    name.Assign(diskPath);
    stream = std::fopen(diskPath, StreamMode(mode));
    inArchive = false;
    base = 0;
    compressedFlag = 0;
}

// False means only that the caller should open the name on disk. True means the look-up is
// finished, found or not, so success is read from stream. That also holds for a compressed entry,
// because the archive's stream stays open beside the unpacked memory.
bool OCFile::OpenFound(const char* folder, bool archivesOnly, const char* requested, bool write)
{
    ArchiveFolder archives(*this, folder, write);
    lookup::Found found;
    try {
        found = archivesOnly ? lookup::FindInArchives(archives, requested, IsSystemLeadByte)
                             : lookup::Find(archives, requested, IsSystemLeadByte);
    } catch (const pak::Damaged&) {
        ThrowDamaged();
    }
    if (found.where == lookup::Found::Where::Loose)
        return false; // the caller opens it on disk
    // The search may have left the last archive it tried open. Without Close the non-null stream
    // would pass for a found file.
    if (found.where == lookup::Found::Where::Nowhere) {
        Close();
        return true;
    }
    if (sizeLimit && found.entry.size > sizeLimit) {
        Close();
        ThrowDamaged();
    }
    entry->name.Assign(found.entry.name.c_str());
    entry->offset = found.entry.offset;
    entry->size = found.entry.size;
    entry->compressedFlag = found.entry.compressedFlag;
    entry->packedSize = found.entry.packedSize;
    // Where the entry's data begins in the archive; Seek adds position to it. AttachMemory sets it
    // back to 0 for an unpacked entry.
    base = static_cast<int64_t>(found.entry.dataStart);
    position = 0;
    name.Assign(entry->name);
    compressedFlag = found.entry.compressedFlag;
    if (compressedFlag) {
        // Owned at once, so that Close frees it also when unpacking fails. The size was
        // checked against the packed bytes the archive holds.
        memoryData = new BYTE[found.entry.size ? found.entry.size : 1];
        ownsMemory = true;
        try {
            pak::InflateEntry(archives.Source(), found.entry, memoryData);
        } catch (const pak::Damaged&) {
            ThrowDamaged();
        }
        // Switches to memory only once unpacking has succeeded. It is handed the pointer the file
        // already holds, so nothing is allocated twice.
        AttachMemory(memoryData, found.entry.size, true);
    }
    // Only now: reads of a stored entry are bounded by its size.
    inArchive = true;
    return true;
}

// The first matching file on disk wins, folders skipped. Otherwise the text before the asterisk is
// looked up in the current folder's archives: "data*.bin" asks for "data", and the rest of the
// pattern plays no part.
bool OCFile::OpenPattern(const char* fileName, const char* asterisk)
{
    WIN32_FIND_DATAA found;
    OCFindHandle search(FindFirstFileA(fileName, &found));
    if (search) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            OCString match;
            // The system returns bare names, so the pattern's folder is put back: "img\*.bmp"
            // finding "a.bmp" opens "img\a.bmp".
            if (FindLastBackslash(fileName)) {
                OCPath pattern;
                pattern.Assign(fileName);
                pattern.GetDirectory(match);
                match.AppendFormat("\\%s", found.cFileName);
            } else {
                match.Assign(found.cFileName);
            }
            OpenOnDisk(match.GetText(), OCFileMode::Read);
            return true;
        } while (FindNextFileA(search.Get(), &found));
    }
    OCString prefix(fileName, static_cast<int>(asterisk - fileName));
    OCString folder(512);
    GetCurrentDirectoryA(512, folder.text);
    return OpenFound(folder.GetText(), true, prefix.GetText(), false);
}

// A pattern is opened for reading whatever the mode; only a plain name passes the mode on.
void OCFile::Attempt(const char* fileName, OCFileMode mode)
{
    if (const char* asterisk = FindAsterisk(fileName)) {
        OpenPattern(fileName, asterisk);
        return;
    }
    OCString folder(512);
    GetCurrentDirectoryA(512, folder.text);
    if (!OpenFound(folder.GetText(), false, fileName, mode != OCFileMode::Read))
        OpenOnDisk(fileName, mode);
}

bool OCFile::Open(const char* fileName, OCFileMode mode, OCOpenPrompt* prompt)
{
    Close();
    path.Assign(fileName);
    for (;;) {
        Attempt(fileName, mode);
        // Without a prompt one failed try ends the loop. Retry repeats the whole look-up, so a
        // file that has appeared meanwhile is found.
        if (stream || !prompt)
            break;
        const OCOpenPrompt::Answer answer = prompt->CannotOpen(fileName);
        if (answer == OCOpenPrompt::Answer::Retry)
            continue;
        if (answer == OCOpenPrompt::Answer::Abort) {
            throw OCErrorException(texts::Text::CouldNotOpen, fileName);
        }
        break;
    }
    position = 0;
    return stream != nullptr;
}

bool OCFile::OpenQuietly(const char* fileName)
{
    return Open(fileName, OCFileMode::Read, nullptr);
}

bool OCFile::OpenFromArchives(const char* folder, const char* requested)
{
    // The result is ignored because true does not mean found. Content opened earlier is closed on
    // the way, by OpenArchive or by the branch for a name found nowhere.
    OpenFound(folder, true, requested, false);
    return stream != nullptr;
}

// Can be called repeatedly, or on a file that was never opened. It leaves sizeLimit alone, since
// Open calls Close first and would otherwise wipe a limit set beforehand.
void OCFile::Close()
{
    if (stream) {
        std::fflush(stream);
        std::fclose(stream);
        stream = nullptr;
        path.Empty();
    }
    // Memory attached without ownership is only forgotten here and remains the caller's to free.
    if (memoryData) {
        if (ownsMemory)
            delete[] memoryData;
        memoryData = nullptr;
    }
    memoryCursor = nullptr;
    ownsMemory = false;
    inMemory = false;
    inArchive = false;
    compressedFlag = 0;
    memoryLength = 0;
    position = 0;
}

DWORD OCFile::Read(void* destination, DWORD count)
{
    if (inMemory) {
        // Seek accepts offsets outside the data, so the range is tested here and such a position
        // reads as the end.
        if (position < 0 || position >= memoryLength)
            return 0;
        const DWORD left = static_cast<DWORD>(memoryLength - position);
        // With 100 bytes attached and position 90, a request for 32 copies 10.
        const DWORD n = count < left ? count : left;
        std::memcpy(destination, memoryData + position, n);
        position += n;
        memoryCursor = memoryData + position;
        return n;
    }
    if (!stream)
        return 0;
    if (inArchive) {
        // A stored entry ends where its size says, not where the archive does.
        const int64_t left = static_cast<int64_t>(entry->size) - position;
        if (left <= 0)
            return 0;
        if (count > left)
            count = static_cast<DWORD>(left);
    }
    const DWORD n = static_cast<DWORD>(std::fread(destination, 1, count, stream));
    position += n;
    return n;
}

void OCFile::Write(const void* source, DWORD count)
{
    // Memory can be overwritten but does not grow: bytes beyond memoryLength are dropped.
    if (inMemory) {
        if (position < 0 || position >= memoryLength)
            return;
        const DWORD left = static_cast<DWORD>(memoryLength - position);
        const DWORD n = count < left ? count : left;
        std::memcpy(memoryData + position, source, n);
        position += n;
        memoryCursor = memoryData + position;
        return;
    }
    if (!stream)
        return;
    // Flush at once: a full disk may only refuse the bytes when the buffer is written out.
    const size_t n = std::fwrite(source, 1, count, stream);
    if (n < count || std::fflush(stream) != 0)
        throw OCErrorException(texts::Text::WriteFailed, nullptr);
    position += count;
}

int OCFile::Seek(long offset, int origin)
{
    // In memory only SEEK_SET moves the position; other origins return 0 and change nothing.
    if (inMemory) {
        if (origin == SEEK_SET) {
            position = offset;
            memoryCursor = memoryData + offset;
        }
        return 0;
    }
    if (!stream)
        return 0;
    if (inArchive) {
        switch (origin) {
        case SEEK_SET:
            position = offset;
            break;
        case SEEK_CUR:
            position += offset;
            break;
        case SEEK_END:
            // With base 1000 and size 50, an offset of -10 from the end gives position 40, and the
            // stream goes to 1040.
            position = static_cast<int64_t>(entry->size) + offset;
            break;
        default:
            return 0;
        }
        return std::fseek(stream, static_cast<long>(base + position), SEEK_SET);
    }
    const int result = std::fseek(stream, offset, origin);
    // Asked of the stream, so that position is right for each origin and also after a failed seek.
    position = std::ftell(stream);
    return result;
}

DWORD OCFile::GetSize()
{
    if (inMemory)
        return memoryLength;
    if (!stream)
        return 0;
    if (inArchive)
        return entry->size;
    // The size is found by going to the end and back, so the caller's place is kept. A failing
    // ftell returns -1, which becomes 0.
    const long here = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    const long size = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<DWORD>(size);
}

// Neither closes a stream nor frees memory attached earlier. With owned set, data must come from
// new[], because Close uses delete[].
void OCFile::AttachMemory(BYTE* data, DWORD length, bool owned)
{
    inMemory = true;
    memoryData = data;
    memoryLength = length;
    memoryCursor = data;
    ownsMemory = owned;
    base = 0;
    position = 0;
}

void ReadAll(OCString& out, OCFile& file)
{
    out.Empty();
    if (!file.stream && !file.inMemory) {
        out.Assign("");
        return;
    }
    const DWORD size = file.GetSize();
    out.Grow(static_cast<int>(size));
    const DWORD n = file.Read(out.text, size);
    // The terminator goes after the bytes really read, which may be fewer than size.
    out.text[n] = 0;
    out.cursor = out.text;
    // Counted up to the first zero byte, so content with a zero inside gets a length shorter than
    // n.
    out.length = lstrlenA(out.text);
}

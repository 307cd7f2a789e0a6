#include "OCPak.h"

#include "OCFile.h"
#include "base/OCException.h"
#include "base/OCPath.h"
#include "core/PakArchive.h"

#include <algorithm>
#include <io.h>
#include <vector>

namespace {

[[noreturn]] void ThrowDamaged()
{
    throw OCErrorException("データ解凍に失敗しました。");
}

} // namespace

bool PakNameMatches(const char* entryName, const char* requested)
{
    return pak::NameMatches(entryName, requested, IsSystemLeadByte);
}

bool OCFile::SearchArchive(const char* requested)
{
    // Freshly opened: at its start, and its size asked of the system in one call.
    DWORD high = 0;
    const DWORD size = GetFileSize(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &high);
    // The C library seeks with a long: an archive of 2 GiB or more cannot be read right.
    if (high != 0 || (size != INVALID_FILE_SIZE && size > 0x7FFFFFFFu))
        ThrowDamaged();
    core::StreamSource archive(stream, size == INVALID_FILE_SIZE ? 0 : size, 0);
    pak::Entry found;
    try {
        if (!pak::FindEntry(archive, requested, IsSystemLeadByte, found))
            return false;
        pak::CheckEntry(archive, found);
    } catch (const pak::Damaged&) {
        ThrowDamaged();
    }
    entry->name.Assign(found.name.c_str());
    entry->offset = found.offset;
    entry->size = found.size;
    entry->compressedFlag = found.compressedFlag;
    entry->packedSize = found.packedSize;

    if (!archive.Seek(found.dataStart))
        ThrowDamaged();
    base = static_cast<int64_t>(found.dataStart);
    position = 0;
    name.Assign(entry->name);
    compressedFlag = found.compressedFlag;
    if (compressedFlag) {
        // Owned at once, so that Close frees it also when unpacking fails. The size was
        // checked against the packed bytes the archive holds.
        memoryData = new BYTE[found.size ? found.size : 1];
        ownsMemory = 1;
        try {
            pak::InflateEntry(archive, found, memoryData);
        } catch (const pak::Damaged&) {
            ThrowDamaged();
        }
        AttachMemory(memoryData, found.size, true);
    }
    // Only now: reads of a stored entry are bounded by its size.
    inArchive = 1;
    return true;
}

bool OCFile::OpenFromArchives(const char* folder, const char* requested)
{
    OCString directory;
    directory.Assign(folder);
    RemoveTrailingBackslash(directory);

    // The listing itself tells a missing folder or a drive without its medium; with critical
    // errors failed quietly the system shows no "no disk" box. A volume query first would
    // cost more than all the rest of a lookup (under Wine, two thirds of a button redraw).
    std::vector<OCString> archives;
    OCString pattern;
    pattern.Format("%s\\*.pak", directory.GetText());
    WIN32_FIND_DATAA found;
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    HANDLE search = FindFirstFileA(pattern.GetText(), &found);
    SetErrorMode(errorMode);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            OCString archivePath;
            archivePath.Format("%s\\%s", directory.GetText(), found.cFileName);
            archives.push_back(archivePath);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::sort(archives.begin(), archives.end(), [](const OCString& a, const OCString& b) {
        return lstrcmpiA(a.GetText(), b.GetText()) < 0;
    });

    for (const OCString& archive : archives) {
        // Opened as the file the listing found, never looked up again: a name the ANSI code
        // page cannot hold, or a path too long to open, would otherwise send the lookup into
        // itself. One that cannot be opened is skipped.
        Close();
        path.Assign(archive);
        stream = std::fopen(archive.GetText(), "rb");
        if (!stream)
            continue;
        if (SearchArchive(requested))
            return true;
    }
    Close();
    return false;
}

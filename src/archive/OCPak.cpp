#include "OCPak.h"

#include "OCFile.h"
#include "PakFormat.h"
#include "base/FileQueries.h"
#include "base/OCException.h"
#include "base/OCMemBlock.h"
#include "base/OCPath.h"

#include <algorithm>
#include <vector>

namespace {

bool ReadU32(OCFile& file, DWORD& value)
{
    BYTE bytes[4] = {};
    if (file.Read(bytes, 4) != 4)
        return false;
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    return true;
}

int64_t BytesLeft(OCFile& file)
{
    return static_cast<int64_t>(file.GetSize()) - file.position;
}

void ThrowDamaged()
{
    throw OCErrorException("データ解凍に失敗しました。");
}

} // namespace

bool OCPakHeader::Read(OCFile& file)
{
    if (!ReadU32(file, version))
        return false;
    if (version > pak::kMaxVersion)
        return true;
    if (!ReadU32(file, entryCount))
        return false;
    if (version == 0)
        return true;
    if (!ReadU32(file, directorySize) || !ReadU32(file, packedDirectorySize))
        return false;
    if (version == 1)
        return true;
    return ReadU32(file, reserved) && file.Read(reservedBlock, sizeof(reservedBlock)) == 256;
}

bool ReadCounted(OCString& out, OCFile& file)
{
    out.Empty();
    DWORD count = 0;
    if (!ReadU32(file, count) || count > BytesLeft(file))
        return false;
    if (count == 0)
        return true;
    out.Grow(static_cast<int>(count));
    const DWORD n = file.Read(out.text, count);
    out.text[n] = 0;
    out.cursor = out.text;
    out.length = lstrlenA(out.text);
    return n == count;
}

bool OCPakEntry::Read(OCFile& file, DWORD version)
{
    if (!ReadCounted(name, file) || BytesLeft(file) < pak::EntryFieldsLength(version))
        return false;
    DWORD skipped = 0;
    ReadU32(file, offset);
    ReadU32(file, skipped);
    ReadU32(file, size);
    compressedFlag = 0;
    packedSize = 0;
    if (version != 0) {
        ReadU32(file, compressedFlag);
        ReadU32(file, packedSize);
    }
    return true;
}

bool PakNameMatches(const char* entryName, const char* requested)
{
    for (size_t i = 0; requested[i];) {
        const unsigned char want = static_cast<unsigned char>(requested[i]);
        const unsigned char have = static_cast<unsigned char>(entryName[i]);
        if (have == 0)
            return false;
        if (IsDBCSLeadByte(want)) {
            // Lead and trail byte compare as one character; the trail is never case-folded.
            if (have != want)
                return false;
            if (!requested[i + 1])
                return true;
            if (entryName[i + 1] != requested[i + 1])
                return false;
            i += 2;
            continue;
        }
        const auto fold = [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
        };
        if (fold(have) != fold(want))
            return false;
        ++i;
    }
    return true;
}

bool OCFile::SearchArchive(const char* requested)
{
    OCPakHeader header;
    if (!header.Read(*this))
        return false;

    if (header.version == 0) {
        for (DWORD i = 0; i < header.entryCount; ++i) {
            if (!entry->Read(*this, 0))
                return false;
            if (PakNameMatches(entry->name.GetText(), requested)) {
                std::fseek(stream, static_cast<long>(entry->offset), SEEK_SET);
                base = entry->offset;
                position = 0;
                name.Assign(entry->name);
                inArchive = 1;
                return true;
            }
        }
        return false;
    }

    // Unknown versions and empty directories hold nothing to find: go on with the next archive.
    if (header.version > pak::kMaxVersion || header.directorySize == 0)
        return false;
    if (header.directorySize > pak::MaxInflatedSize(header.packedDirectorySize))
        ThrowDamaged();

    OCMemBlock directory(header.directorySize);
    if (Inflate(header.packedDirectorySize, directory.GetData(), header.directorySize) !=
        header.directorySize)
        ThrowDamaged();
    OCFile reader;
    reader.AttachMemory(directory.GetData(), header.directorySize, false);
    for (DWORD i = 0; i < header.entryCount; ++i) {
        if (!entry->Read(reader, header.version))
            return false;
        if (!PakNameMatches(entry->name.GetText(), requested))
            continue;
        const int64_t dataStart = static_cast<int64_t>(pak::HeaderLength(header.version)) +
                                  header.packedDirectorySize + entry->offset;
        std::fseek(stream, static_cast<long>(dataStart), SEEK_SET);
        base = dataStart;
        position = 0;
        name.Assign(entry->name);
        compressedFlag = entry->compressedFlag;
        if (compressedFlag) {
            if (entry->size > pak::MaxInflatedSize(entry->packedSize))
                ThrowDamaged();
            // Owned at once, so that Close frees it also when unpacking fails.
            memoryData = new BYTE[entry->size ? entry->size : 1];
            ownsMemory = 1;
            // A stream that ends before the stated size is damaged, not a short entry.
            if (Inflate(entry->packedSize, memoryData, entry->size) != entry->size)
                ThrowDamaged();
            AttachMemory(memoryData, entry->size, true);
        }
        // Only now: reads of a stored entry are bounded by its size, the packed bytes above
        // by their own count.
        inArchive = 1;
        return true;
    }
    return false;
}

bool OCFile::OpenFromArchives(const char* folder, const char* requested)
{
    OCString directory;
    directory.Assign(folder);
    RemoveTrailingBackslash(directory);
    if (!FileExistsOnVolume(directory.GetText()))
        return false;

    std::vector<OCString> archives;
    OCString pattern;
    pattern.Format("%s\\*.pak", directory.GetText());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.GetText(), &found);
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
        if (!Open(archive.GetText(), 0))
            continue;
        if (SearchArchive(requested))
            return true;
        Close();
    }
    return false;
}

#include "OCFile.h"

#include "OCPak.h"
#include "base/FileQueries.h"
#include "base/OCException.h"
#include "base/OCPath.h"

#include <cstring>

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

const char* FindLastBackslash(const char* text)
{
    const char* last = nullptr;
    for (const char* p = text; *p; p = CharNextA(p)) {
        if (*p == '\\')
            last = p;
    }
    return last;
}

} // namespace

OCFile::OCFile() : entry(new OCPakEntry) {}

OCFile::~OCFile()
{
    delete entry;
    entry = nullptr;
    Close();
}

void OCFile::OpenOnDisk(const char* diskPath, const char* streamMode)
{
    path.Assign(diskPath);
    name.Assign(diskPath);
    stream = std::fopen(diskPath, streamMode);
    inArchive = 0;
    base = 0;
    compressedFlag = 0;
}

void OCFile::Attempt(const char* fileName, const char* streamMode, bool write)
{
    if (const char* asterisk = FindAsterisk(fileName)) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(fileName, &found);
        bool matched = false;
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    continue;
                OCString match;
                if (FindLastBackslash(fileName)) {
                    OCPath pattern;
                    pattern.Assign(fileName);
                    pattern.GetDirectory(match);
                    match.AppendFormat("\\%s", found.cFileName);
                } else {
                    match.Assign(found.cFileName);
                }
                OpenOnDisk(match.GetText(), streamMode);
                matched = true;
            } while (!matched && FindNextFileA(search, &found));
            FindClose(search);
        }
        if (!matched) {
            OCString prefix(fileName, static_cast<int>(asterisk - fileName));
            OCString folder(512);
            GetCurrentDirectoryA(512, folder.text);
            OpenFromArchives(folder.GetText(), prefix.GetText());
        }
        return;
    }
    if (GetFileAttributesA(fileName) != INVALID_FILE_ATTRIBUTES || write) {
        if (const char* backslash = FindLastBackslash(fileName)) {
            OCString folder(fileName, static_cast<int>(backslash - fileName));
            if (!folder.IsEmpty() && GetFileAttributesA(folder.GetText()) == INVALID_FILE_ATTRIBUTES)
                CreateDirectoryTree(folder.GetText());
        }
        OpenOnDisk(fileName, streamMode);
        return;
    }
    OCString folder(512);
    GetCurrentDirectoryA(512, folder.text);
    OpenFromArchives(folder.GetText(), fileName);
}

int OCFile::Open(const char* fileName, int mode)
{
    Close();
    const int kind = mode & 3;
    const char* streamMode = kind == 1 ? "w+b" : kind == 2 ? "a+b" : "rb";
    const bool write = kind == 1 || kind == 2;
    path.Assign(fileName);
    for (;;) {
        Attempt(fileName, streamMode, write);
        if (stream)
            break;
        OCString text;
        text.Format("ファイル %s が開けません。", fileName);
        const int answer = text.ShowMessage(nullptr, "読み込みエラー", MB_ABORTRETRYIGNORE);
        if (answer == IDRETRY)
            continue;
        if (answer == IDABORT) {
            text.Format("ファイル %s が開けませんでした。", fileName);
            throw OCErrorException(text.GetText());
        }
        break;
    }
    position = 0;
    return stream ? 1 : 0;
}

bool OCFile::OpenQuietly(const char* fileName)
{
    Close();
    path.Assign(fileName);
    Attempt(fileName, "rb", false);
    position = 0;
    return stream != nullptr;
}

void OCFile::Close()
{
    if (stream) {
        std::fflush(stream);
        std::fclose(stream);
        stream = nullptr;
        path.Empty();
    }
    if (memoryData) {
        if (ownsMemory)
            delete[] memoryData;
        memoryData = nullptr;
    }
    memoryCursor = nullptr;
    ownsMemory = 0;
    inMemory = 0;
    inArchive = 0;
    compressedFlag = 0;
    memoryLength = 0;
    position = 0;
}

DWORD OCFile::Read(void* destination, DWORD count)
{
    if (inMemory) {
        if (position < 0 || position >= memoryLength)
            return 0;
        const DWORD left = static_cast<DWORD>(memoryLength - position);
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
        throw OCErrorException("ファイル書込に失敗しました。");
    position += count;
}

int OCFile::Seek(long offset, int origin)
{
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
            position = static_cast<int64_t>(entry->size) + offset;
            break;
        default:
            return 0;
        }
        return std::fseek(stream, static_cast<long>(base + position), SEEK_SET);
    }
    const int result = std::fseek(stream, offset, origin);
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
    const long here = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    const long size = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<DWORD>(size);
}

void OCFile::AttachMemory(BYTE* data, DWORD length, bool owned)
{
    inMemory = 1;
    memoryData = data;
    memoryLength = length;
    memoryCursor = data;
    ownsMemory = owned ? 1 : 0;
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
    out.text[n] = 0;
    out.cursor = out.text;
    out.length = lstrlenA(out.text);
}

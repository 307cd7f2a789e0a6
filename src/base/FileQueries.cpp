/*
 * Answers questions about paths and drives through the ANSI file calls, and creates chains of
 * folders. Paths are walked with CharNextA, so a double-byte character whose second byte is 0x5C
 * is not taken for a backslash. The drive search and the volume check both end in FileExists, for
 * which a folder counts as well as a file.
 */
#include "FileQueries.h"

#include "OCString.h"

bool IsAbsolutePath(const char* path)
{
    if (!path)
        return false;
    if (*path == '\\')
        return true;
    if (!*path)
        return false;
    // C:\x and C:x both count, since just the colon in second place is looked at.
    return *CharNextA(path) == ':';
}

void CreateDirectoryTree(const char* path)
{
    if (!path)
        return;
    OCString built;
    const char* p = path;
    for (;;) {
        while (*p == '\\')
            ++p;
        if (!*p)
            return;
        const char* end = p;
        while (*end && *end != '\\')
            end = CharNextA(end);
        OCString component(p, static_cast<int>(end - p));
        built.Append(component.GetText());
        // For C:\A\B the component C: is added but not created, then C:\A and C:\A\B are. A folder
        // that is already there merely makes the call fail, and the walk goes on.
        if (!IsAbsolutePath(component.GetText()))
            CreateDirectoryA(built.GetText(), nullptr);
        built.Append("\\");
        p = end;
    }
}

int FindDrive(int driveType, int startIndex, const char* volumeLabel, const char* name)
{
    // The label buffer is not cleared between drives.
    OCString label(320);
    // Passing the last result back continues the search: after 4 (E:) it starts at 3 (D:), and 0
    // ends at once with -1.
    for (int index = startIndex == -1 ? 25 : startIndex - 1; index >= 0; --index) {
        OCString root;
        root.Format("%c:\\", 'A' + index);
        if (driveType != 0 && GetDriveTypeA(root.GetText()) != static_cast<UINT>(driveType))
            continue;
        GetVolumeInformationA(root.GetText(), label.text, label.GetCapacity(), nullptr, nullptr,
                              nullptr, nullptr, 0);
        if (volumeLabel && lstrcmpiA(volumeLabel, label.text) != 0)
            continue;
        if (!name)
            return index;
        OCString candidate;
        candidate.Format("%s%s", root.GetText(), name);
        if (FileExists(candidate.GetText()))
            return index;
    }
    return -1;
}

bool FileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool FileExistsOnVolume(const char* path)
{
    if (!path || !*path || *path == '\\' || *CharNextA(path) != ':')
        return FileExists(path);
    // Letter, colon and the character behind them (normally the backslash).
    OCString root(path, path[2] ? 3 : 2);
    DWORD componentLength = 0;
    DWORD flags = 0;
    if (!GetVolumeInformationA(root.GetText(), nullptr, 0, nullptr, &componentLength, &flags,
                               nullptr, 0))
        return false;
    return FileExists(path);
}

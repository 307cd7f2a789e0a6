/*
 * Resolves a requested name to a loose file or to an entry in one of the folder's archives. Find
 * asks the Folder for a loose file and otherwise hands over to FindInArchives, which walks the
 * archives in SearchOrder's order and stops at the first match.
 */
#include "FileLookup.h"

#include <algorithm>

namespace lookup {

bool IsArchiveName(const std::string& fileName)
{
    // The name must be longer than the extension, so ".pak" alone is no archive.
    return fileName.size() > 4 && core::LowerAscii(fileName.substr(fileName.size() - 4)) == ".pak";
}

std::vector<std::string> SearchOrder(std::vector<std::string> fileNames)
{
    fileNames.erase(std::remove_if(fileNames.begin(), fileNames.end(),
                                   [](const std::string& name) { return !IsArchiveName(name); }),
                    fileNames.end());
    // Names that differ only in case cannot both exist on Windows; the bytes break the tie
    // elsewhere so that every platform searches in the same order.
    std::sort(fileNames.begin(), fileNames.end(), [](const std::string& a, const std::string& b) {
        // Folded, "a.pak" comes before "B.pak", which plain byte order would reverse.
        const std::string fa = core::LowerAscii(a), fb = core::LowerAscii(b);
        return fa != fb ? fa < fb : a < b;
    });
    return fileNames;
}

Found FindInArchives(Folder& folder, const std::string& requested, core::LeadByteTest isLead)
{
    Found found;
    for (const std::string& name : SearchOrder(folder.ListArchives())) {
        // The source is valid only until the next OpenArchive, so each archive is finished with
        // before the next is opened.
        core::ByteSource* archive = folder.OpenArchive(name);
        if (!archive)
            continue;
        pak::Entry entry;
        if (!pak::FindEntry(*archive, requested.c_str(), isLead, entry))
            continue;
        pak::CheckEntry(*archive, entry);
        // Seeking comes last, so the source is left at the entry's data for the caller. A failure
        // throws instead of trying the next archive.
        if (!archive->Seek(entry.dataStart))
            throw pak::Damaged("the entry's data lies past the archive's end");
        found.where = Found::Where::Archive;
        found.archive = name;
        found.entry = entry;
        return found;
    }
    return found;
}

Found Find(Folder& folder, const std::string& requested, core::LeadByteTest isLead)
{
    if (folder.HasLooseFile(requested)) {
        Found found;
        found.where = Found::Where::Loose;
        return found;
    }
    return FindInArchives(folder, requested, isLead);
}

} // namespace lookup

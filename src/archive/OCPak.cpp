/*
 * Applies the core's name rule with the system's lead bytes.
 */
#include "OCPak.h"

#include "core/PakArchive.h"

bool PakNameMatches(const char* entryName, const char* requested)
{
    return pak::NameMatches(entryName, requested, IsSystemLeadByte);
}

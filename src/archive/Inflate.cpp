/*
 * Unpacks packed bytes read through an open OCFile, turning the core's damage exception into the
 * launcher's own OCErrorException.
 */
#include "OCFile.h"
#include "OCFileSource.h"

#include "base/OCException.h"
#include "core/PakArchive.h"

DWORD OCFile::Inflate(DWORD packed, BYTE* destination, DWORD destinationSize)
{
    OCFileSource source(*this);
    try {
        return pak::Inflate(source, packed, destination, destinationSize);
    } catch (const pak::Damaged&) {
        throw OCErrorException("データ解凍に失敗しました。");
    }
}

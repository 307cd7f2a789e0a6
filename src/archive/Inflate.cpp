#include "OCFile.h"

#include "base/OCException.h"

#include <zlib.h>

namespace {

[[noreturn]] void InflateFailed()
{
    throw OCErrorException("データ解凍に失敗しました。");
}

} // namespace

DWORD OCFile::Inflate(DWORD packed, BYTE* destination, DWORD destinationSize)
{
    const DWORD kBuffer = 4096;
    BYTE input[kBuffer];
    const DWORD first = Read(input, packed < kBuffer ? packed : kBuffer);

    z_stream z = {};
    z.next_in = input;
    z.avail_in = first;
    z.next_out = destination;
    z.avail_out = destinationSize;
    // The library's own version and record size: they must match the zlib linked in.
    if (inflateInit(&z) != Z_OK)
        InflateFailed();

    int result = Z_OK;
    if (z.avail_in != 0) {
        for (;;) {
            result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK) {
                inflateEnd(&z);
                InflateFailed();
            }
            if (z.avail_in == 0) {
                const DWORD left = packed - static_cast<DWORD>(z.total_in);
                z.next_in = input;
                z.avail_in = Read(input, left < kBuffer ? left : kBuffer);
            }
        }
    }
    while ((result = inflate(&z, Z_FINISH)) == Z_OK) {
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        InflateFailed();
    return static_cast<DWORD>(z.total_out);
}

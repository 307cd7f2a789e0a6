/*
 * Follows a PE file's headers down to its certificate table, testing each range against the file
 * size before reading it. An early return with problem set and isPe false means the headers did
 * not hold up; a bad table sets problem but leaves isPe true. An unsigned file returns with
 * problem empty.
 */
#include "PeImage.h"

#include "ByteOrder.h"

namespace pe {

Image ReadImage(const uint8_t* bytes, size_t size)
{
    Image image;
    if (size < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') {
        image.problem = "no MZ header";
        return image;
    }
    // These four bytes end at 0x40, the minimum size tested above.
    const uint32_t header = core::LoadU32(bytes + 0x3C);
    // "PE\0\0", the file header (20 bytes), then the optional header's magic.
    if (header > size || size - header < 24 + 2 || bytes[header] != 'P' ||
        bytes[header + 1] != 'E' || bytes[header + 2] != 0 || bytes[header + 3] != 0) {
        image.problem = "no PE header";
        return image;
    }
    const uint16_t optionalSize = core::LoadU16(bytes + header + 20);
    const size_t optional = header + 24;
    const uint16_t magic = core::LoadU16(bytes + optional);
    if (magic != 0x10B && magic != 0x20B) {
        image.problem = "an optional header of an unknown kind";
        return image;
    }
    image.is64 = magic == 0x20B;
    // The data directories: count, then eight bytes each; the certificate table is entry 4.
    const size_t countAt = optional + (image.is64 ? 108 : 92);
    const size_t directories = countAt + 4;
    if (optionalSize < (directories - optional) || size < directories) {
        image.problem = "a cut optional header";
        return image;
    }
    image.isPe = true;
    const uint32_t count = core::LoadU32(bytes + countAt);
    // In PE32 this is 96 + 32 = 128 bytes into the optional header, in PE32+ 112 + 32 = 144.
    const size_t entry = directories + 4 * 8;
    if (count <= 4 || entry + 8 > optional + optionalSize || entry + 8 > size)
        return image; // no certificate table entry: unsigned
    const uint32_t offset = core::LoadU32(bytes + entry);
    const uint32_t length = core::LoadU32(bytes + entry + 4);
    if (length == 0)
        return image;
    // Comparing length with size - offset, once offset is known to fit, keeps the sum from
    // wrapping.
    if (offset > size || length > size - offset || length < 8) {
        image.problem = "a certificate table that lies outside the file";
        return image;
    }
    image.certificateOffset = offset;
    image.certificateSize = length;
    return image;
}

} // namespace pe

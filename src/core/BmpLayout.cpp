/*
 * Turns the first 54 bytes of a BMP file into a plan for reading it. MakePlan parses the header,
 * refuses what exceeds the limits, then works out the table sizes, the file offsets and the pixel
 * byte counts. ParseInfoHeader and WriteInfoHeader convert the 40-byte header field by field, so
 * neither structure padding nor the machine's byte order matters.
 */
#include "BmpLayout.h"

#include "ByteOrder.h"

#include "PictureCodec.h"

namespace bmp {

namespace {

using core::LoadU16;
using core::LoadU32;

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

InfoHeader ParseInfoHeader(const uint8_t* b)
{
    InfoHeader h;
    h.size = LoadU32(b);
    h.width = static_cast<int32_t>(LoadU32(b + 4));
    h.height = static_cast<int32_t>(LoadU32(b + 8));
    h.planes = LoadU16(b + 12);
    h.bitCount = LoadU16(b + 14);
    h.compression = LoadU32(b + 16);
    h.sizeImage = LoadU32(b + 20);
    h.xPelsPerMeter = static_cast<int32_t>(LoadU32(b + 24));
    h.yPelsPerMeter = static_cast<int32_t>(LoadU32(b + 28));
    h.clrUsed = LoadU32(b + 32);
    h.clrImportant = LoadU32(b + 36);
    return h;
}

void WriteInfoHeader(const InfoHeader& h, uint8_t* b)
{
    Put32(b, h.size);
    Put32(b + 4, static_cast<uint32_t>(h.width));
    Put32(b + 8, static_cast<uint32_t>(h.height));
    Put16(b + 12, h.planes);
    Put16(b + 14, h.bitCount);
    Put32(b + 16, h.compression);
    Put32(b + 20, h.sizeImage);
    Put32(b + 24, static_cast<uint32_t>(h.xPelsPerMeter));
    Put32(b + 28, static_cast<uint32_t>(h.yPelsPerMeter));
    Put32(b + 32, h.clrUsed);
    Put32(b + 36, h.clrImportant);
}

uint32_t ColorCount(const InfoHeader& h)
{
    // biClrUsed occupies bytes 32 to 35, so a header shorter than 36 bytes does not reach it.
    if (h.size >= 36 && h.clrUsed != 0)
        return h.clrUsed - (h.compression == kBiBitfields ? 1 : 0);
    return h.bitCount <= 8 ? 1u << h.bitCount : 0;
}

uint64_t PixelArrayBytes(int64_t width, int64_t height, uint32_t bitCount)
{
    // A negative height marks rows stored top-down, and only its magnitude counts for the size.
    const uint64_t w = static_cast<uint64_t>(width < 0 ? -width : width);
    const uint64_t h = static_cast<uint64_t>(height < 0 ? -height : height);
    // Rounds each row up to whole 4-byte units. Width 5 at 24 bits: 120 + 31 = 151, >> 3 gives 18,
    // and masking leaves 16 bytes for 15 bytes of pixels.
    return (((w * bitCount + 31) >> 3) & ~uint64_t(3)) * h;
}

Verdict MakePlan(const uint8_t* first, size_t count, uint64_t fileSize, Plan& plan)
{
    plan = Plan();
    // The loads below do not check bounds themselves; they reach up to byte 53.
    if (count < kFileHeaderLength + kInfoHeaderLength)
        return Verdict::Unsupported;
    const uint32_t fileSizeStated = LoadU32(first + 2);
    const uint32_t offBits = LoadU32(first + 10);
    InfoHeader h = ParseInfoHeader(first + kFileHeaderLength);
    // The 40-byte header is what the picture is read by; the larger V2 to V5 headers begin
    // with it. The old 12-byte core header is refused.
    if (h.size < kInfoHeaderLength || h.size > 1024 || h.width <= 0)
        return Verdict::Unsupported;
    const uint32_t colors = ColorCount(h);
    if (colors > 256)
        return Verdict::Unsupported;
    // Widened to 64 bits so that negating the smallest 32-bit height cannot overflow.
    const int64_t height = h.height;
    if (h.width > picture::kMaxDimension || height > picture::kMaxDimension ||
        height < -int64_t(picture::kMaxDimension))
        return Verdict::TooLarge;
    // What GDI makes of the rows, whatever their compression.
    const uint64_t rowsBytes = PixelArrayBytes(h.width, height, h.bitCount);
    if (rowsBytes > picture::kMaxPixelBytes)
        return Verdict::TooLarge;

    plan.maskEntries = h.compression == kBiBitfields ? 3 : 0;
    plan.maskOffset = kFileHeaderLength + kInfoHeaderLength;
    plan.colorEntries = colors;
    // GDI reads the masks of a BI_BITFIELDS header behind its 40 bytes, then biClrUsed
    // colours: the block holds all of them.
    const uint32_t gdiColors = h.clrUsed != 0 ? h.clrUsed : colors;
    // Checked apart from colors, which is one less for BI_BITFIELDS: a biClrUsed of 257 passes the
    // first test as 256 and is stopped here.
    if (gdiColors > 256)
        return Verdict::Unsupported;
    // With BI_BITFIELDS and biClrUsed 4, three colours are read from the file but the block gets 3
    // + 4 = 7 entries.
    plan.tableEntries = plan.maskEntries + gdiColors;
    // Behind a 40-byte header the masks come first, so the colours start at 14 + 40 + 12 = 66.
    // Larger headers contain the masks: with 108 bytes the colours start at 122.
    plan.colorOffset =
        kFileHeaderLength + h.size + (h.size == kInfoHeaderLength ? plan.maskEntries * 4 : 0);
    plan.pixelOffset = offBits;

    // Stated pixel bytes, cut to what the file holds behind the offset.
    const uint64_t stated = fileSizeStated > offBits ? fileSizeStated - offBits : 0;
    const uint64_t held = fileSize > offBits ? fileSize - offBits : 0;
    uint64_t available = stated < held ? stated : held;
    if (h.compression == kBiRgb || h.compression == kBiBitfields) {
        // The block keeps its full size even when the file is cut short: with 1000 bytes of rows
        // and 600 available, 600 are read into a block of 1000.
        plan.pixelBlockBytes = static_cast<uint32_t>(rowsBytes);
        plan.pixelBytesToRead =
            static_cast<uint32_t>(available < rowsBytes ? available : rowsBytes);
    } else {
        // The length of compressed data does not follow from the dimensions, so the available
        // bytes decide it, up to the limit.
        if (available > picture::kMaxPixelBytes)
            available = picture::kMaxPixelBytes;
        plan.pixelBlockBytes = static_cast<uint32_t>(available);
        plan.pixelBytesToRead = static_cast<uint32_t>(available);
        h.sizeImage = static_cast<uint32_t>(available);
    }
    // Only now may the size be overwritten, as colorOffset needed the one in the file.
    h.size = kInfoHeaderLength;
    plan.header = h;
    return Verdict::Ok;
}

} // namespace bmp

/*
 * Holds a bitmap as a header, a colour table and pixel rows, and paints it with GDI. The base
 * class keeps pixels in page memory, the derived one in a DIB section selected into a memory
 * device context. Load passes the opened file to DecodePicture, which for PNG and JPEG calls
 * Create and fills rows found through PixelAddress, while a BMP is laid out directly in the
 * blocks. IsEmpty and the pitch depend on header and bits, so code that changes either must call
 * UpdatePitch before rows are addressed.
 */
#include "OCImage.h"

#include "archive/OCFileSource.h"

#include "base/OutOfMemory.h"
#include "core/BmpLayout.h"
#include "core/PictureCodec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Room for 256 colours whatever the bit count: 40 + 256 * 4 = 1064 bytes. Create relies on this
// when it writes colors[255].
const DWORD kHeaderBlockSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

// Bytes of one row, rounded up to a multiple of 4 as GDI expects. 3 pixels of 24 bits are 72 bits:
// (72 + 31) >> 3 = 12, already a multiple; 5 pixels of 8 bits give 71 >> 3 = 8.
DWORD RowSize(int width, int bitCount)
{
    return ((static_cast<DWORD>(width) * static_cast<DWORD>(bitCount) + 31) >> 3) & ~3u;
}

} // namespace

DWORD ColorCount(const BITMAPINFOHEADER* header)
{
    return bmp::ColorCount(bmp::ParseInfoHeader(reinterpret_cast<const uint8_t*>(header)));
}

OCImage::~OCImage()
{
    OCImage::Release();
}

void OCImage::WriteHeader(int width, int height, int bitCount)
{
    headerBlock.Allocate(kHeaderBlockSize);
    header = reinterpret_cast<BITMAPINFOHEADER*>(headerBlock.GetData());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bitCount);
    header->biCompression = BI_RGB;
    colors = reinterpret_cast<RGBQUAD*>(headerBlock.GetData() + sizeof(BITMAPINFOHEADER));
}

void OCImage::Create(int width, int height, int bitCount)
{
    alpha.clear();
    // Cleared first, so that the image counts as empty if WriteHeader leaves by an exception.
    header = nullptr;
    colors = nullptr;
    WriteHeader(width, height, bitCount);
    // Counted in 64 bits: a picture beyond the limits gets no pixel memory, never a block
    // whose size wrapped.
    uint32_t size = 0;
    if (!picture::PixelBlockBytes(width, height, bitCount, size)) {
        pixelBlock.Release();
        bits = nullptr;
        UpdatePitch();
        return;
    }
    if (size == 0)
        return;
    // The old address must not outlive the block that Allocate is about to replace.
    bits = nullptr;
    pixelBlock.Allocate(size);
    bits = pixelBlock.GetData();
    UpdatePitch();
    // The last entry starts out white; a decoder's palette, copied in after Create, overwrites it
    // if it has 256 entries.
    if (bitCount == 8) {
        colors[255].rgbBlue = colors[255].rgbGreen = colors[255].rgbRed = 255;
    }
}

// Borrows both pointers without copying: the caller must keep them alive while the image uses
// them, and they must not point into this image's own blocks, which Release frees first. The
// member colors stays null.
int OCImage::Attach(BITMAPINFO* info, BYTE* pixels)
{
    Release();
    header = &info->bmiHeader;
    bits = pixels;
    UpdatePitch();
    return 1;
}

void OCImage::Release()
{
    headerBlock.Release();
    header = nullptr;
    colors = nullptr;
    pixelBlock.Release();
    bits = nullptr;
    pitch = 0;
    alpha.clear();
}

int OCImage::UpdatePitch()
{
    pitch = IsEmpty() ? 0 : static_cast<int>(RowSize(header->biWidth, header->biBitCount));
    return pitch;
}

// Turns a picture row into a storage row. In a bottom-up picture 10 rows high, y = 0 is storage
// row 9; a negative height means the rows are stored top first. Below 8 bits the result is the
// byte that contains the pixel. Neither x nor y is checked.
BYTE* OCImage::PixelAddress(int x, int y) const
{
    int row = y;
    if (!IsEmpty() && header->biHeight > 0)
        row = header->biHeight - 1 - y;
    const int bitCount = IsEmpty() ? 0 : header->biBitCount;
    return bits + static_cast<ptrdiff_t>(row) * pitch + (x * bitCount) / 8;
}

OCDibImage::~OCDibImage()
{
    OCDibImage::Release();
}

void OCDibImage::ReleaseSection()
{
    // The section leaves the device context before either is deleted.
    selection.Restore();
    memoryDC.Reset();
    dibSection.Reset();
    // The pixels belonged to the section and went with it.
    bits = nullptr;
}

// Needs header set, since the section's size and format come from it.
void OCDibImage::MakeSection()
{
    memoryDC.Reset(CreateCompatibleDC(nullptr));
    void* sectionBits = nullptr;
    if (memoryDC) {
        dibSection.Reset(CreateDIBSection(memoryDC.Get(), reinterpret_cast<BITMAPINFO*>(header),
                                          header->biBitCount <= 8 ? DIB_PAL_COLORS : DIB_RGB_COLORS,
                                          &sectionBits, nullptr, 0));
    }
    if (!dibSection) {
        // No pixel memory: the image stays empty and no decoder writes rows.
        memoryDC.Reset();
        bits = nullptr;
        return;
    }
    bits = static_cast<BYTE*>(sectionBits);
    selection = OCSelection(memoryDC.Get(), dibSection.Get());
    // GDI may batch its calls; flush them before the pixels are touched directly through bits.
    GdiFlush();
}

void OCDibImage::Create(int width, int height, int bitCount)
{
    ReleaseSection();
    pixelBlock.Release();
    header = nullptr;
    colors = nullptr;
    WriteHeader(width, height, bitCount);
    // A negative height is valid here (top-down), a zero one is not.
    if (width > 0 && height != 0)
        MakeSection();
    UpdatePitch();
}

// Unlike the base version this copies the pixels, so they may go afterwards, but the header is
// still borrowed. With null pixels the section is made and nothing is copied.
int OCDibImage::Attach(BITMAPINFO* info, BYTE* pixels)
{
    ReleaseSection();
    OCImage::Release();
    header = &info->bmiHeader;
    MakeSection();
    if (pixels && bits) {
        const DWORD rows = static_cast<DWORD>(std::abs(header->biHeight));
        std::memcpy(bits, pixels, RowSize(header->biWidth, header->biBitCount) * rows);
    }
    UpdatePitch();
    return 1;
}

void OCDibImage::Release()
{
    ReleaseSection();
    OCImage::Release();
}

void OCImage::Draw(HDC dc) const
{
    Draw(dc, GetWidth(), std::abs(GetHeight()));
}

void OCImage::Draw(HDC dc, int width, int height) const
{
    if (IsEmpty())
        return;
    const int w = header->biWidth;
    // Top-down BMP pictures carry a negative height; GDI draws them upright at the height.
    const int h = std::abs(header->biHeight);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(header);
    // Whole-number factors repeat each pixel, so that lines stay crisp; other sizes are
    // filtered (HALFTONE; where a system lacks it, GDI falls back to plain stretching).
    const bool whole = width % w == 0 && height % h == 0 && width / w == height / h;
    // For a 100 x 50 picture, 200 x 100 counts as whole (factor 2 both ways); 200 x 50 does not,
    // as the factors 2 and 1 differ.
    SetStretchBltMode(dc, whole ? COLORONCOLOR : HALFTONE);
    // Windows asks for the brush origin to be set again after HALFTONE, or the brush pattern may
    // be misaligned.
    if (!whole)
        SetBrushOrgEx(dc, 0, 0, nullptr);
    if (header->biBitCount > 8) {
        StretchDIBits(dc, 0, 0, width, height, 0, 0, w, h, bits, info, DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    const DWORD n = ColorCount(header);
    std::vector<BYTE> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(n);
    // Read from behind the header rather than through colors, which is null after Attach.
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) +
                                                            sizeof(BITMAPINFOHEADER));
    for (DWORD i = 0; i < n; ++i) {
        palette->palPalEntry[i].peRed = table[i].rgbRed;
        palette->palPalEntry[i].peGreen = table[i].rgbGreen;
        palette->palPalEntry[i].peBlue = table[i].rgbBlue;
        palette->palPalEntry[i].peFlags = 0;
    }
    OCGdiObject logical(CreatePalette(palette));
    if (!logical)
        return;
    HPALETTE previous = SelectPalette(dc, static_cast<HPALETTE>(logical.Get()), FALSE);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, w, h, bits, info, DIB_RGB_COLORS, SRCCOPY);
    RealizePalette(dc);
    // The logical palette must leave the device context before its owner deletes it at the end of
    // the scope.
    SelectPalette(dc, previous, FALSE);
}

// A file with no known signature leaves the earlier picture in place, still with a true result; a
// damaged PNG or JPEG raises an exception from the decoding step.
bool OCImage::Load(const char* fileName, OCOpenPrompt* prompt)
{
    OCFile file;
    if (!file.Open(fileName, OCFileMode::Read, prompt))
        return false;
    OCFileSource source(file);
    DecodePicture(*this, source);
    return true;
}

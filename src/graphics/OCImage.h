#pragma once

#include "archive/OCFile.h"
#include "base/Handles.h"
#include "base/OCMemBlock.h"

#include <vector>

// A device-independent bitmap in page memory: header with colour table, then pixel rows.
class OCImage {
public:
    OCImage() = default;
    OCImage(const OCImage&) = delete;
    OCImage& operator=(const OCImage&) = delete;
    virtual ~OCImage();

    virtual void Create(int width, int height, int bitCount);
    // Reads a PNG, BMP or JPEG file (by its first bytes). True when the file could be opened,
    // whether or not a picture was decoded; one that cannot goes to the prompt.
    virtual bool Load(const char* fileName, OCOpenPrompt* prompt = nullptr);
    virtual int Attach(BITMAPINFO* info, BYTE* pixels);
    virtual void Release();
    virtual int Reserved1() { return 0; }
    virtual int Reserved2(int, int) { return 0; }
    virtual int Reserved3() { return 0; }
    virtual int UpdatePitch();

    bool IsEmpty() const { return header == nullptr || bits == nullptr; }
    int GetWidth() const { return IsEmpty() ? 0 : header->biWidth; }
    int GetHeight() const { return IsEmpty() ? 0 : header->biHeight; }
    int GetBitCount() const { return IsEmpty() ? 0 : header->biBitCount; }
    // Pixel x of picture row y (row 0 is the top row, also for bottom-up storage).
    BYTE* PixelAddress(int x, int y) const;
    void Draw(HDC dc) const;
    // Drawn at another size: whole-number factors by pixel repetition, others filtered.
    void Draw(HDC dc, int width, int height) const;

    BITMAPINFOHEADER* header = nullptr;
    RGBQUAD* colors = nullptr;
    BYTE* bits = nullptr;
    OCMemBlock headerBlock;
    OCMemBlock pixelBlock;
    int pitch = 0;
    // Each pixel's alpha, top row first, for a see-through PNG; empty for an opaque picture.
    std::vector<BYTE> alpha;

protected:
    void WriteHeader(int width, int height, int bitCount);
};

// An image whose pixels live in a DIB section selected into a memory device context.
class OCDibImage : public OCImage {
public:
    ~OCDibImage() override;

    void Create(int width, int height, int bitCount) override;
    int Attach(BITMAPINFO* info, BYTE* pixels) override;
    void Release() override;

    HDC GetMemoryDC() const { return memoryDC.Get(); }
    HBITMAP GetSection() const { return static_cast<HBITMAP>(dibSection.Get()); }

private:
    OCMemoryDC memoryDC;
    OCGdiObject dibSection;
    OCSelection selection;

    void ReleaseSection();
    void MakeSection();
};

// Colour-table entries of a header: biClrUsed when the header reaches it and it is set (less
// one for BI_BITFIELDS), else 2^bitCount up to 8 bits, else 0.
DWORD ColorCount(const BITMAPINFOHEADER* header);

namespace core {
class ByteSource;
}
// The steps of Load, each through its row of the core's format table (which places the
// source where the decoder starts).
void ReadPng(OCImage& image, core::ByteSource& file);
void ReadBmp(OCImage& image, core::ByteSource& file);
void ReadJpeg(OCImage& image, core::ByteSource& file);
// A picture (PNG, BMP or JPEG by its first bytes) from the source's start into the image;
// nothing when no signature matches.
void DecodePicture(OCImage& image, core::ByteSource& source);

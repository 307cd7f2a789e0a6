#include "OCImage.h"
#include "PictureCodec.h"
#include "archive/OCFile.h"
#include "base/OCException.h"

#include <cstdlib>
#include <cstring>

namespace {

// Decoders read through OCFile::Read, which serves stored and compressed entries alike and
// never runs past the entry.
class FileSource : public picture::Source {
public:
    explicit FileSource(OCFile& file) : file(file) {}
    size_t Read(void* destination, size_t count) override
    {
        return file.Read(destination, static_cast<DWORD>(count));
    }

private:
    OCFile& file;
};

class ImageTarget : public picture::Target {
public:
    explicit ImageTarget(OCImage& image) : image(image) {}
    bool Begin(int width, int height, int bitCount, const uint8_t* paletteRgb,
               int paletteEntries) override
    {
        image.Create(width, height, bitCount);
        for (int j = 0; j < paletteEntries && image.colors; ++j) {
            image.colors[j].rgbRed = paletteRgb[3 * j];
            image.colors[j].rgbGreen = paletteRgb[3 * j + 1];
            image.colors[j].rgbBlue = paletteRgb[3 * j + 2];
            image.colors[j].rgbReserved = 0;
        }
        return image.bits != nullptr;
    }
    uint8_t* Row(int row) override { return image.PixelAddress(0, row); }

private:
    OCImage& image;
};

template <typename T> T LittleEndian(const BYTE* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

} // namespace

void ReadPng(OCImage& image, OCFile& file)
{
    FileSource source(file);
    ImageTarget target(image);
    try {
        picture::ReadPng(source, target);
    } catch (const picture::PngError& error) {
        throw OCErrorException(error.text.c_str());
    }
}

void ReadJpeg(OCImage& image, OCFile& file)
{
    file.Seek(0, SEEK_SET);
    FileSource source(file);
    ImageTarget target(image);
    picture::ReadJpeg(source, target);
}

void ReadBmp(OCImage& image, OCFile& file)
{
    file.Seek(0, SEEK_SET);
    BYTE fileHeader[14] = {};
    BYTE infoHeader[40] = {};
    if (file.Read(fileHeader, 14) != 14 || file.Read(infoHeader, 40) != 40)
        return;
    BITMAPINFOHEADER read;
    std::memcpy(&read, infoHeader, sizeof(read));
    // The 40-byte header is what the picture is read by; the larger V4 and V5 headers start
    // with it. Anything else (the old 12-byte core header) is refused.
    if (read.biSize < 40 || read.biSize > 1024)
        return;
    const DWORD n = ColorCount(&read);
    if (n > 256)
        return;
    const DWORD fileSize = LittleEndian<DWORD>(fileHeader + 2);
    const DWORD offBits = LittleEndian<DWORD>(fileHeader + 10);
    const DWORD s = fileSize > offBits ? fileSize - offBits : 0;
    // Uncompressed rows must all be there, or drawing would read past the pixels.
    DWORD needed = s;
    if (read.biCompression == BI_RGB || read.biCompression == BI_BITFIELDS) {
        const unsigned long long rows = static_cast<unsigned long long>(std::llabs(read.biHeight));
        const unsigned long long pixels =
            (((static_cast<unsigned long long>(static_cast<DWORD>(read.biWidth)) * read.biBitCount +
               31) >> 3) & ~3ull) * rows;
        if (read.biWidth <= 0 || pixels > 0x7FFFFFFFull)
            return;
        needed = static_cast<DWORD>(pixels);
    }

    image.Release();
    image.headerBlock.Allocate(sizeof(BITMAPINFOHEADER) + 4 * n);
    image.header = reinterpret_cast<BITMAPINFOHEADER*>(image.headerBlock.GetData());
    read.biSize = sizeof(BITMAPINFOHEADER);
    std::memcpy(image.header, &read, sizeof(read));
    image.colors = reinterpret_cast<RGBQUAD*>(image.headerBlock.GetData() + 40);
    file.Seek(static_cast<long>(14 + LittleEndian<DWORD>(infoHeader)), SEEK_SET);
    file.Read(image.colors, 4 * n);
    const DWORD size = needed > s ? needed : s;
    if (size != 0) {
        image.pixelBlock.Allocate(size);
        image.bits = image.pixelBlock.GetData();
    }
    file.Seek(static_cast<long>(offBits), SEEK_SET);
    if (image.bits)
        file.Read(image.bits, size < s ? size : s);
    image.UpdatePitch();
}

int OCImage::Load(const char* fileName)
{
    OCFile file;
    const int opened = file.Open(fileName, 64);
    if (!opened)
        return 0;
    BYTE first[10] = {};
    const DWORD count = file.Read(first, sizeof(first));
    switch (picture::DetectFormat(first, count)) {
    case picture::Format::Png:
        file.Seek(8, SEEK_SET);
        ::ReadPng(*this, file);
        break;
    case picture::Format::Bmp:
        file.Seek(0, SEEK_SET);
        ::ReadBmp(*this, file);
        break;
    case picture::Format::Jpeg:
        file.Seek(0, SEEK_SET);
        ::ReadJpeg(*this, file);
        break;
    case picture::Format::None:
        file.Seek(0, SEEK_SET);
        break;
    }
    return opened;
}

#include "OCImage.h"
#include "archive/OCFileSource.h"
#include "base/OCException.h"
#include "core/BmpLayout.h"
#include "core/PictureCodec.h"
#include "core/SeeThrough.h"

#include <cstdlib>

#include <cstring>
#include <exception>

namespace {

// A picture's error: its message as the program always wrote it, and what follows the
// picture-format prefix, so that the prefix can be shown in the player's language.
OCErrorException PictureError(const std::string& text)
{
    OCErrorException error(text.c_str());
    const std::string prefix = std::string(picture::kPngErrorPrefix) + " : ";
    if (text.compare(0, prefix.size(), prefix) == 0) {
        error.named = true;
        error.text = texts::Text::PictureFormat;
        error.argument.Assign(text.substr(prefix.size()).c_str());
    }
    return error;
}

// Decodes into the image. The core's decoders must not see exceptions (they run inside
// libpng and libjpeg): a failure to make the image is kept and raised again afterwards.
class ImageTarget : public picture::Target {
public:
    explicit ImageTarget(OCImage& image) : image(image) {}
    bool Begin(int width, int height, int bitCount, const uint8_t* paletteRgb,
               int paletteEntries) override
    {
        try {
            image.Create(width, height, bitCount);
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
        for (int j = 0; j < paletteEntries && image.colors; ++j) {
            image.colors[j].rgbRed = paletteRgb[3 * j];
            image.colors[j].rgbGreen = paletteRgb[3 * j + 1];
            image.colors[j].rgbBlue = paletteRgb[3 * j + 2];
            image.colors[j].rgbReserved = 0;
        }
        return image.bits != nullptr;
    }
    uint8_t* Row(int row) override { return image.PixelAddress(0, row); }
    uint8_t* AlphaRow(int row) override
    {
        const size_t width = static_cast<size_t>(image.GetWidth());
        try {
            if (image.alpha.empty())
                image.alpha.assign(width * std::abs(image.GetHeight()), 255);
        } catch (...) {
            image.alpha.clear();
            return nullptr;
        }
        return image.alpha.data() + static_cast<size_t>(row) * width;
    }

    void Finish(const picture::Outcome& outcome) const
    {
        if (failure)
            std::rethrow_exception(failure);
        if (outcome.damaged) {
            image.alpha.clear();
            throw PictureError(outcome.text);
        }
        // A picture whose every pixel is opaque draws as an opaque one.
        if (!picture::AnySeeThrough(image.alpha))
            image.alpha.clear();
    }

private:
    OCImage& image;
    std::exception_ptr failure;
};

} // namespace

namespace {

// A format with a decoder in the core, through its row of the format table.
void ReadThrough(OCImage& image, core::ByteSource& file, const picture::FormatRow& row)
{
    ImageTarget target(image);
    target.Finish(picture::Decode(row, file, target));
}

} // namespace

void ReadPng(OCImage& image, core::ByteSource& file)
{
    ReadThrough(image, file, *picture::FindFormat(picture::Format::Png));
}

void ReadJpeg(OCImage& image, core::ByteSource& file)
{
    ReadThrough(image, file, *picture::FindFormat(picture::Format::Jpeg));
}

void ReadBmp(OCImage& image, core::ByteSource& file)
{
    file.Seek(0);
    BYTE first[bmp::kFileHeaderLength + bmp::kInfoHeaderLength] = {};
    const size_t count = file.Read(first, sizeof(first));
    bmp::Plan plan;
    switch (bmp::MakePlan(first, count, file.Size(), plan)) {
    case bmp::Verdict::Unsupported:
        return;
    case bmp::Verdict::TooLarge:
        throw PictureError(picture::DamagedText(picture::kTooLargeMessage));
    case bmp::Verdict::Ok:
        break;
    }

    image.Release();
    // The header block holds all GDI will read behind the header: the masks of a BI_BITFIELDS
    // picture, then its colours.
    image.headerBlock.Allocate(sizeof(BITMAPINFOHEADER) + 4 * plan.tableEntries);
    image.header = reinterpret_cast<BITMAPINFOHEADER*>(image.headerBlock.GetData());
    bmp::WriteInfoHeader(plan.header, reinterpret_cast<uint8_t*>(image.header));
    BYTE* table = image.headerBlock.GetData() + sizeof(BITMAPINFOHEADER);
    if (plan.maskEntries && file.Seek(plan.maskOffset))
        file.Read(table, 4 * plan.maskEntries);
    image.colors = reinterpret_cast<RGBQUAD*>(table + 4 * plan.maskEntries);
    if (file.Seek(plan.colorOffset))
        file.Read(image.colors, 4 * plan.colorEntries);
    if (plan.pixelBlockBytes != 0) {
        image.pixelBlock.Allocate(plan.pixelBlockBytes);
        image.bits = image.pixelBlock.GetData();
        if (file.Seek(plan.pixelOffset))
            file.Read(image.bits, plan.pixelBytesToRead);
    }
    image.UpdatePitch();
}

void DecodePicture(OCImage& image, core::ByteSource& source)
{
    BYTE first[10] = {};
    const size_t count = source.Read(first, sizeof(first));
    const picture::Format format = picture::DetectFormat(first, count);
    const picture::FormatRow* row = picture::FindFormat(format);
    if (!row) {
        source.Seek(0);
    } else if (!row->read) {
        ::ReadBmp(image, source); // a bitmap already: laid out for GDI as it is
    } else {
        ReadThrough(image, source, *row);
    }
}

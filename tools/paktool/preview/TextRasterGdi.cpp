/*
 * Measures and draws text through GDI, blending it into an RGB picture inside a clip box. The
 * constructors fill one LOGFONTW template, from the GUI font and then from a packed or named font;
 * MakeFont turns it into a real font of the wanted size for each call. All calls select their
 * objects into the same memory DC, so they must not overlap between threads. Draw measures first,
 * lets GDI paint into a bitmap of its own and uses the result as coverage.
 */
#include "preview/TextRaster.h"

#include "base/Handles.h"
#include "base/Unicode.h"
#include "core/FontFile.h"

#include <windows.h>

#include <stdexcept>

namespace {

class GdiRaster : public TextRaster {
public:
    GdiRaster() : dc(CreateCompatibleDC(nullptr))
    {
        if (!dc.Get() || !GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font))
            throw std::runtime_error("the system's font cannot be had");
        // Grey smoothing keeps the three colour channels equal, so Draw can read one of them;
        // subpixel smoothing would make them differ.
        font.lfQuality = ANTIALIASED_QUALITY;
    }
    // The words' font: a packed one loaded for this process, else one of the system's by
    // name, else the GUI font; bold as asked.
    GdiRaster(const std::string& fontBytes, const std::string& name, bool bold) : GdiRaster()
    {
        font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        std::string family = name;
        if (!fontBytes.empty()) {
            font::Info info;
            DWORD count = 0;
            // ReadFont's answer is empty on success. The font is parsed before it is loaded,
            // because its family name and code pages are needed to select it below.
            if (!font::ReadFont(reinterpret_cast<const uint8_t*>(fontBytes.data()),
                                fontBytes.size(), info)
                     .empty() ||
                !(loaded =
                      AddFontMemResourceEx(const_cast<char*>(fontBytes.data()),
                                           static_cast<DWORD>(fontBytes.size()), nullptr, &count)))
                throw std::runtime_error("the packed font cannot be loaded");
            // GDI finds a font by its family name, so the packed font's own name replaces the one
            // passed in.
            family = info.family;
            font.lfCharSet = static_cast<BYTE>(font::CharsetFor(info.codePages, GetACP()));
        } else if (!name.empty()) {
            font.lfCharSet = DEFAULT_CHARSET;
        }
        // With neither bytes nor a name, the GUI font's face stays and just the weight has
        // changed.
        if (!family.empty()) {
            const std::wstring wide = WideFromUtf8(family);
            // LF_FACESIZE is 32 and includes the terminating null, so 31 units fit and 32 are
            // refused. A throw here still runs the destructor, as the delegated constructor has
            // finished, and that unloads a packed font.
            if (wide.size() >= LF_FACESIZE)
                throw std::runtime_error("the font's name is too long: " + family);
            wcscpy(font.lfFaceName, wide.c_str());
            described = family;
        }
    }
    ~GdiRaster() override
    {
        if (loaded)
            RemoveFontMemResourceEx(loaded);
    }
    int Width(const std::string& text, int size) override
    {
        const std::wstring wide = WideFromUtf8(text);
        OCGdiObject made(MakeFont(size));
        // Declared after the font so that it is destroyed first: GDI does not delete a font that
        // is still selected in a DC.
        OCSelection chosen(dc.Get(), made.Get());
        SIZE extent = {};
        GetTextExtentPoint32W(dc.Get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
        return extent.cx;
    }
    int LineHeight(int size) override
    {
        OCGdiObject made(MakeFont(size));
        OCSelection chosen(dc.Get(), made.Get());
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc.Get(), &metrics);
        return metrics.tmHeight;
    }
    void Draw(picture::RgbPicture& canvas, const std::string& text, int size, int x, int y,
              const uint8_t rgb[3], const Box& box) override
    {
        const std::wstring wide = WideFromUtf8(text);
        // Two spare columns leave room for strokes that reach past the measured extent. Both
        // measurements come before the bitmap and font below are selected.
        const int width = Width(text, size) + 2, height = LineHeight(size);
        if (width <= 0 || height <= 0)
            return;
        // White on black into a DIB: the green channel is the coverage.
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from top to bottom, as the picture's do.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, so row * width + col finds a pixel.
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        OCGdiObject bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap.Get() || !bits)
            throw std::runtime_error("no memory to draw a button's name");
        OCSelection chosenBitmap(dc.Get(), bitmap.Get());
        OCGdiObject made(MakeFont(size));
        OCSelection chosenFont(dc.Get(), made.Get());
        SetBkColor(dc.Get(), RGB(0, 0, 0));
        SetTextColor(dc.Get(), RGB(255, 255, 255));
        SetBkMode(dc.Get(), OPAQUE);
        TextOutW(dc.Get(), 0, 0, wide.c_str(), static_cast<int>(wide.size()));
        // GDI may batch its calls; the text must have reached the bitmap before its memory is read
        // directly.
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                const int px = x + col, py = y + row;
                if (px < box.left || px >= box.right || py < box.top || py >= box.bottom ||
                    px < 0 || py < 0 || px >= canvas.width || py >= canvas.height)
                    continue;
                // A pixel is 0x00RRGGBB: 0x00808080 shifted by 8 and masked gives 0x80, a coverage
                // of 128.
                const unsigned coverage = (pixels[row * width + col] >> 8) & 0xFF;
                if (coverage)
                    BlendPixel(canvas, px, py, rgb, coverage);
            }
        }
    }
    std::string Font() const override { return described; }

private:
    HFONT MakeFont(int size)
    {
        LOGFONTW sized = font;
        // A negative height asks for the em height instead of the cell height, the same measure
        // FreeType's pixel size uses.
        sized.lfHeight = -size;
        sized.lfWidth = 0;
        return CreateFontIndirectW(&sized);
    }
    OCMemoryDC dc;
    LOGFONTW font = {};
    HANDLE loaded = nullptr;
    std::string described = "the system's GUI font";
};

} // namespace

std::unique_ptr<TextRaster> OpenTextRaster()
{
    return std::make_unique<GdiRaster>();
}

std::unique_ptr<TextRaster> OpenWordsRaster(const std::string& fontBytes, const std::string& name,
                                            bool bold)
{
    return std::make_unique<GdiRaster>(fontBytes, name, bold);
}

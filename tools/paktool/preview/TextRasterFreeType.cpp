#include "preview/TextRaster.h"

#include "core/CodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

// Proportional Gothic first (the menu's own face is MS P Gothic), Japanese included.
const char* const kFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::vector<uint32_t> CodePoints(const std::string& text)
{
    std::vector<uint32_t> points;
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const size_t n = core::Utf8Length(text, at, &c);
        if (!n) {
            points.push_back(0xFFFD);
            ++at;
            continue;
        }
        points.push_back(c);
        at += n;
    }
    return points;
}

class FreeTypeRaster : public TextRaster {
public:
    FreeTypeRaster()
    {
        if (FT_Init_FreeType(&library))
            throw std::runtime_error("FreeType could not start");
        for (const char* path : kFonts) {
            if (std::filesystem::exists(path) && !FT_New_Face(library, path, 0, &face)) {
                font = path;
                return;
            }
        }
        FT_Done_FreeType(library);
        throw std::runtime_error("no font to draw the buttons' names with: install "
                                 "fonts-ipafont-gothic (or fonts-dejavu-core)");
    }
    ~FreeTypeRaster() override
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    int Width(const std::string& text, int size) override
    {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        long width = 0;
        for (const uint32_t c : CodePoints(text)) {
            if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT))
                width += face->glyph->advance.x;
        }
        return static_cast<int>((width + 63) >> 6);
    }
    int LineHeight(int size) override
    {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        return static_cast<int>((face->size->metrics.height + 63) >> 6);
    }
    void Draw(picture::RgbPicture& canvas, const std::string& text, int size, int x, int y,
              const uint8_t rgb[3], const Box& box) override
    {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        const int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
        long pen = static_cast<long>(x) << 6;
        for (const uint32_t c : CodePoints(text)) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER))
                continue;
            const FT_GlyphSlot g = face->glyph;
            const int left = static_cast<int>(pen >> 6) + g->bitmap_left;
            const int top = baseline - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                    if (px < box.left || px >= box.right || py < box.top || py >= box.bottom ||
                        px < 0 || py < 0 || px >= canvas.width || py >= canvas.height)
                        continue;
                    const unsigned coverage = g->bitmap.buffer[row * g->bitmap.pitch + col];
                    if (coverage)
                        BlendPixel(canvas, px, py, rgb, coverage);
                }
            }
            pen += g->advance.x;
        }
    }
    std::string Font() const override { return font; }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string font;
};

} // namespace

std::unique_ptr<TextRaster> OpenTextRaster()
{
    return std::make_unique<FreeTypeRaster>();
}

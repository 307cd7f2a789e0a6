/*
 * Measures and draws UTF-8 text with FreeType, blending each glyph's grey coverage into an RGB
 * picture inside a clip box. One library and one face live as long as the raster. Width,
 * LineHeight and Draw each set the pixel size on that shared face first, then Width and Draw load
 * glyphs one by one into its single slot, so a raster must not be used by two threads at once. The
 * factories at the end pick the face: packed bytes win over a system name, and an empty name falls
 * back to the first font list.
 */
#include "preview/TextRaster.h"

#include "core/CodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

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

// Where Utf8Length returns 0, one byte becomes U+FFFD and the scan moves on by one, so bad input
// costs a replacement mark and the loop still ends.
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

// What stands in for a system font by name: the machine's sans serif, bold where asked.
const char* const kStandIns[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
};
// The second entry is a regular face; it stays usable here because the raster thickens a face that
// does not call itself bold.
const char* const kBoldStandIns[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

class FreeTypeRaster : public TextRaster {
public:
    // A font of the machine, the first of paths there.
    template <size_t N>
    explicit FreeTypeRaster(const char* const (&paths)[N], bool embolden = false) : bold(embolden)
    {
        if (FT_Init_FreeType(&library))
            throw std::runtime_error("FreeType could not start");
        for (const char* path : paths) {
            // A file that exists but that FreeType cannot open is passed over like a missing one,
            // and the next path is tried.
            if (std::filesystem::exists(path) && !FT_New_Face(library, path, 0, &face)) {
                font = path;
                // A face that is bold by design must not be thickened again: DejaVuSans-Bold
                // clears the flag, DejaVuSans leaves it as asked.
                if (face->style_flags & FT_STYLE_FLAG_BOLD)
                    bold = false;
                return;
            }
        }
        // The destructor does not run for a constructor that throws, so the library is released by
        // hand.
        FT_Done_FreeType(library);
        throw std::runtime_error("no font to draw the buttons' names with: install "
                                 "fonts-ipafont-gothic (or fonts-dejavu-core)");
    }
    // A packed font, from its bytes; bold made as the system makes it for a font without.
    FreeTypeRaster(const std::string& fontBytes, bool embolden) : bytes(fontBytes), bold(embolden)
    {
        if (FT_Init_FreeType(&library))
            throw std::runtime_error("FreeType could not start");
        // The member's bytes are passed, not the caller's string, which may be gone when a later
        // glyph is loaded.
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face)) {
            FT_Done_FreeType(library);
            throw std::runtime_error("FreeType cannot read the packed font");
        }
        font = std::string("the packed font ") + (face->family_name ? face->family_name : "");
    }
    ~FreeTypeRaster() override
    {
        // The face goes first, because closing the library would discard it and leave this pointer
        // dangling.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    int Width(const std::string& text, int size) override
    {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        long width = 0;
        for (const uint32_t c : CodePoints(text)) {
            if (Load(c))
                width += face->glyph->advance.x;
        }
        // Advances are in 1/64 pixel and the sum is rounded up: 130 gives (130 + 63) >> 6 = 3
        // pixels.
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
        // y is the top of the line, while glyphs are placed from the baseline, one ascender lower.
        const int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
        long pen = static_cast<long>(x) << 6;
        for (const uint32_t c : CodePoints(text)) {
            // A glyph that fails to load or render is skipped without moving the pen.
            if (!Load(c) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
                continue;
            const FT_GlyphSlot g = face->glyph;
            const int left = static_cast<int>(pen >> 6) + g->bitmap_left;
            // bitmap_top counts upwards from the baseline and picture rows count downwards, hence
            // the subtraction.
            const int top = baseline - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                    // The box's right and bottom edges are exclusive. The canvas is tested as
                    // well, since a box may reach beyond it.
                    if (px < box.left || px >= box.right || py < box.top || py >= box.bottom ||
                        px < 0 || py < 0 || px >= canvas.width || py >= canvas.height)
                        continue;
                    // Rows are pitch bytes apart, which can be more than the bitmap's width.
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
    bool Load(uint32_t c)
    {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT))
            return false;
        // Thickening also widens the advance. Width and Draw both load through here, so measured
        // and drawn text agree.
        if (bold)
            FT_GlyphSlot_Embolden(face->glyph);
        return true;
    }
    std::string bytes; // a packed font's, which FreeType reads from while the face lives
    bool bold = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string font;
};

} // namespace

std::unique_ptr<TextRaster> OpenTextRaster()
{
    return std::make_unique<FreeTypeRaster>(kFonts);
}

std::unique_ptr<TextRaster> OpenWordsRaster(const std::string& fontBytes, const std::string& name,
                                            bool bold)
{
    if (!fontBytes.empty())
        return std::make_unique<FreeTypeRaster>(fontBytes, bold);
    if (name.empty()) // the menu's dialog font, as for the high-contrast names
        return std::make_unique<FreeTypeRaster>(kFonts, bold);
    if (bold)
        return std::make_unique<FreeTypeRaster>(kBoldStandIns, true);
    return std::make_unique<FreeTypeRaster>(kStandIns);
}

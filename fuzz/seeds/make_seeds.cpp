// Writes the fuzz targets' seed corpora with the project's own writer and the tests'
// picture fixtures:
// make_seeds OUT_FOLDER makes OUT_FOLDER/{pak,ini,picture,string,text,lang}.
#include "core/PakWriter.h"
#include "core/RgbPicture.h"

#include "PictureFixtures.h"
#include "SoundFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Creates the missing folders on the way, so several seeds can share a target's folder, and
// replaces a file left by an earlier run. Binary mode keeps \r\n and bare \n exactly as given;
// text mode on Windows would change them.
void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Fills rows from the top, three bytes a pixel: in the 8 by 6 picture the last pixel (7, 5) gets
// 112, 80, 2. From 16 pixels on, x * 16 and y * 16 wrap to a byte.
picture::RgbPicture Gradient(int w, int h)
{
    picture::RgbPicture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.rgb.insert(p.rgb.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(x ^ y)});
    return p;
}

std::string U32(uint32_t v)
{
    std::string s;
    pak::PutU32(s, v);
    return s;
}

// A bottom-up BMP with the given bit count (8: a 256-entry grey table) and compression.
std::string Bmp(int w, int h, int bits, uint32_t compression)
{
    // The header below gives 0 as its number of colours, which for 8 bits means the full table of
    // 256.
    const uint32_t colors = bits <= 8 ? 256 : 0;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 of pixels.
    const uint32_t pitch = ((w * bits + 31) / 32) * 4;
    // 14 bytes of file header and 40 of info header come first, so the pixels start at 54 for 24
    // bits, 1078 with the grey table and 66 with the three masks.
    const uint32_t offBits = 54 + 4 * colors + (compression == 3 ? 12 : 0);
    std::string b = "BM" + U32(offBits + pitch * h) + U32(0) + U32(offBits);
    // The explicit length 2 keeps the zero byte of the plane count, at which a plain literal would
    // end. A positive height is what makes the rows bottom-up.
    b += U32(40) + U32(w) + U32(h) + std::string("\x01\x00", 2) + char(bits) + '\0' +
         U32(compression) + U32(pitch * h) + U32(0) + U32(0) + U32(0) + U32(0);
    // Compression 3 takes its channel masks from here: 5 bits red, 6 green, 5 blue.
    if (compression == 3)
        b += U32(0xF800) + U32(0x07E0) + U32(0x001F);
    for (uint32_t i = 0; i < colors; ++i)
        b += std::string{char(i), char(i), char(i), 0};
    // Fills the padding too. Nothing is run-length encoded: with compression 1 these same bytes
    // (0, 7, 14 and so on) stand where the codes are read.
    for (uint32_t i = 0; i < pitch * h; ++i)
        b += char(i * 7);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUT_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string ini =
        "[install]\r\nName=Demo\r\nBrand=OC\r\nTitle=\x83\x66\x83\x82\r\nVersion=1.0\r\n"
        "GUID={1234}\r\ninstall=setup.exe\r\nuninstall=\"uninst.exe\" /s\r\n'comment\r\n"
        "\tKey\\tx=a\\nb\r\n[rename]\r\nnul=C:\\X\r\n";
    const picture::RgbPicture small = Gradient(8, 6);
    const std::string png = picture::EncodePng(small);

    Write(out / "ini" / "settings", ini);
    Write(out / "ini" / "headers", "Name=top\r\n[a]\r\nx=[b\r\n[install\r\nName=y\r\n");
    Write(out / "string" / "text", "abcd" + ini);
    // The literal is split after \xB6 because the f of the next word is a hex digit and would be
    // drawn into the escape.
    Write(out / "lang" / "german", "\xEF\xBB\xBF; Deutsch\r\nTitle=Demo-Abenteuer\r\n"
                                   "TitleFormat=%s \xE2\x80\x93 Installation\r\n"
                                   "CannotOpen=Die Datei %s kann nicht ge\xC3\xB6"
                                   "ffnet werden.\r\n"
                                   "ErrorBox=Fehler.\\nCode 0x%x: %s\r\nExitButton=Beenden\r\n");
    // A PE32 header with a certificate table entry (a signed program's shape), and one
    // without.
    {
        std::string pe(0x200, '\0');
        pe[0] = 'M';
        pe[1] = 'Z';
        // The field at 0x3C holds the offset of the PE signature.
        pe[0x3C] = 0x40;
        pe.replace(0x40, 4, std::string("PE\0\0", 4));
        // 0xE0 is 224: 96 bytes of fixed PE32 fields and sixteen directories of 8 bytes.
        pe[0x40 + 20] = static_cast<char>(0xE0); // the optional header's size
        pe[0x58] = 0x0B;                         // PE32 magic 0x10B
        pe[0x59] = 0x01;
        pe[0x58 + 92] = 16; // sixteen data directories
        // The optional header starts at 0x58, after the 4-byte signature and the 20-byte file
        // header; the certificate table is directory 4.
        const size_t certificate = 0x58 + 96 + 4 * 8;
        pe[certificate] = 0x80; // at 0x180
        pe[certificate + 1] = 0x01;
        // The table ends at 0x180 + 0x40 = 0x1C0, inside the 0x200 bytes of the file.
        pe[certificate + 4] = 0x40; // 64 bytes
        Write(out / "pe" / "signed", pe);
        // Only the size is cleared; the offset 0x180 stays.
        pe[certificate + 4] = 0;
        Write(out / "pe" / "unsigned", pe);
    }
    Write(out / "sums" / "list", std::string(64, 'a') + " *install.exe\n" + std::string(64, '0') +
                                     "  directX/dxsetup.exe\r\n");
    Write(out / "wav" / "mono8", MakeWav(1, 8, 8000, 100));
    // The LIST chunk has an odd size, 3, so a pad byte follows it: 4 + 4 + 3 + 1 = 12.
    Write(out / "wav" / "stereo16-list",
          MakeWav(2, 16, 44100, 33, std::string("LIST\3\0\0\0abc\0", 12)));
    Write(out / "sha256" / "blocks", std::string("\x07\x00", 2) + std::string(200, 'q'));
    Write(out / "lang" / "formats", "de-AT\nErrorBox=%s %x\nCannotOpen=%%s %5.2ls\nx\n=y\n");
    Write(out / "text" / "utf8",
          "[install]\r\nTitle=\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 Caf\xC3\xA9\r\n");
    // Little-endian with its byte order mark, ending in a surrogate pair (D83D DE00), one
    // character in two units.
    Write(out / "text" / "utf16", std::string("\xFF\xFE[\0i\0n\0s\0=\0\x3D\xD8\x00\xDE", 16));
    Write(out / "text" / "device-name", "COM1 .txt");
    // The second bytes of these code page 932 characters are 0x5C, a backslash, and 0x5B, an
    // opening bracket: a reader going byte by byte would mistake them for syntax.
    Write(out / "string" / "double-byte",
          std::string("\x01\x02\x03\x04") + "\x95\x5C\\n\x83\x5B\r\n\r\nb=1");

    Write(out / "picture" / "png", png);
    {
        // See-through: an alpha channel, and a palette with tRNS.
        PngFixture rgba;
        rgba.width = 4;
        rgba.height = 3;
        rgba.colorType = 6;
        // Alpha climbs from 0 to 253 over the twelve pixels, so none of the values wraps.
        for (int i = 0; i < 12; ++i)
            rgba.rows.insert(rgba.rows.end(), {uint8_t(20 * i), 90, 200, uint8_t(i * 23)});
        Write(out / "picture" / "png-alpha", MakePng(rgba));
        PngFixture palette;
        palette.colorType = 3;
        palette.paletteRgb = {0, 0, 0, 255, 255, 255, 10, 200, 30};
        // Shorter than the palette: a colour without a tRNS entry, here the third, is opaque.
        palette.transparency = {0, 128};
        palette.rows = {0, 1, 2, 1};
        Write(out / "picture" / "png-palette-trns", MakePng(palette));
    }
    Write(out / "picture" / "jpeg", MakeJpeg(small.width, small.height, 3, small.rgb));
    Write(out / "picture" / "jpeg-progressive",
          MakeJpeg(small.width, small.height, 3, small.rgb, true, true));
    Write(out / "picture" / "jpeg-gray", MakeJpeg(small.width, small.height, 1, small.rgb));
    Write(out / "picture" / "bmp8", Bmp(5, 3, 8, 0));
    Write(out / "picture" / "bmp24", Bmp(5, 3, 24, 0));
    Write(out / "picture" / "bmp16-bitfields", Bmp(5, 3, 16, 3));
    Write(out / "picture" / "bmp8-rle", Bmp(4, 2, 8, 1));

    const std::vector<pak::WriterEntry> entries = {
        {"install.ini", ini, true}, {"back.png", png, false}, {"exit_01.png", png, true}};
    for (uint32_t version = 0; version <= 2; ++version)
        Write(out / "pak" / ("v" + std::to_string(version)),
              pak::WriteArchive(entries, version, version != 0).bytes);
    return 0;
}

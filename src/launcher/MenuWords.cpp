#include "MenuWords.h"

#include "base/SystemFunctions.h"
#include "base/Unicode.h"
#include "core/FontFile.h"

#include <cstring>

namespace {

COLORREF Rgb(unsigned rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The family's name in the ANSI code page, as CreateFontIndirectA takes it; "" where it has no
// such form.
std::string AnsiName(const std::string& utf8)
{
    std::string out;
    if (!NarrowTo(WideFromUtf8(utf8), CP_ACP, out) || out.size() >= LF_FACESIZE)
        return "";
    return out;
}

} // namespace

OCMenuWords::~OCMenuWords()
{
    if (loaded && Gdi32Functions().removeFontMemResourceEx)
        Gdi32Functions().removeFontMemResourceEx(loaded);
}

void OCMenuWords::Load(const words::Style& wanted, HFONT dialogFont, OCOpenPrompt* prompt)
{
    style = wanted;
    if (!dialogFont || !GetObjectA(dialogFont, sizeof(base), &base))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(base), &base);
    base.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    base.lfQuality = ANTIALIASED_QUALITY;
    base.lfWidth = 0;
    family = base.lfFaceName;
    if (style.font.empty())
        return;
    if (!style.fontFile) {
        // A font of the system, by its name: the system picks its character set.
        if (style.font.size() < LF_FACESIZE) {
            std::memcpy(base.lfFaceName, style.font.c_str(), style.font.size() + 1);
            base.lfCharSet = DEFAULT_CHARSET;
            family = style.font;
        }
        return;
    }
    const auto add = Gdi32Functions().addFontMemResourceEx;
    if (!add)
        return; // Windows 98 and Me: the dialog's own font
    OCFile file;
    if (!file.Open(words::FontEntry(style.font).c_str(), OCFileMode::Read, prompt))
        return;
    const DWORD size = file.GetSize();
    if (size == 0 || size > font::kMaxBytes)
        return;
    bytes.resize(size);
    if (file.Read(bytes.data(), size) != size)
        return;
    font::Info info;
    if (!font::ReadFont(bytes.data(), bytes.size(), info).empty())
        return;
    const std::string name = AnsiName(info.family);
    DWORD fonts = 0;
    if (name.empty() || !(loaded = add(bytes.data(), size, nullptr, &fonts)))
        return;
    std::memcpy(base.lfFaceName, name.c_str(), name.size() + 1);
    // Asked with a character set it has: a private font is not matched by DEFAULT_CHARSET.
    base.lfCharSet = static_cast<BYTE>(font::CharsetFor(info.codePages, GetACP()));
    family = name;
    packedLoaded = true;
}

const OCButtonWords& OCMenuWords::At(int percent)
{
    look.font = base;
    look.font.lfHeight = -style.Pixels(percent);
    look.normal = Rgb(style.color);
    look.highlighted = Rgb(style.hoverColor);
    look.pressed = Rgb(style.pressedColor);
    look.align = style.align;
    return look;
}

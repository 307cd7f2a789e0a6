// preview: the menu's client area drawn without Windows.
#include "Arguments.h"
#include "Common.h"
#include "pak/Disc.h"
#include "preview/Render.h"
#include "core/ContrastButton.h"
#include "preview/TextRaster.h"
#include "core/CodePage.h"
#include "core/Collection.h"
#include "core/ExtraButtons.h"
#include "core/Settings.h"
#include "core/IniText.h"
#include "core/LanguagePack.h"
#include "core/MenuLayout.h"
#include "core/RgbPicture.h"
#include "core/Words.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Windows' High Contrast Black: what a player in that mode sees, documented in the help.
const uint8_t kWindow[3] = {0, 0, 0};
const uint8_t kFace[3] = {0, 0, 0};
const uint8_t kText[3] = {255, 255, 255};
const uint8_t kHighlight[3] = {0x1A, 0xEB, 0xFF};
const uint8_t kHighlightText[3] = {0, 0, 0};

// Takes right and bottom as exclusive and clips the box to the canvas, so a button placed partly
// or wholly outside the picture writes nothing beyond the buffer. An inverted or empty box draws
// nothing.
void Fill(picture::RgbPicture& canvas, int left, int top, int right, int bottom,
          const uint8_t rgb[3])
{
    for (int y = std::max(top, 0); y < std::min(bottom, canvas.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, canvas.width); ++x)
            std::memcpy(&canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3], rgb, 3);
}

// The four one-pixel edges lie inside the box, since right and bottom are exclusive here as in
// Fill.
void Frame(picture::RgbPicture& canvas, int left, int top, int right, int bottom,
           const uint8_t rgb[3])
{
    Fill(canvas, left, top, right, top + 1, rgb);
    Fill(canvas, left, bottom - 1, right, bottom, rgb);
    Fill(canvas, left, top, left + 1, bottom, rgb);
    Fill(canvas, right - 1, top, right, bottom, rgb);
}

// What cannot be drawn, marked where it would be: grey hatched in the studio's warning red, a
// frame around it, so that no picture of a publisher's looks like it.
const uint8_t kPlaceholderFace[3] = {0xE0, 0xE0, 0xE0};
const uint8_t kPlaceholderMark[3] = {0xD0, 0x20, 0x20};

void Placeholder(picture::RgbPicture& canvas, int left, int top, int width, int height)
{
    Fill(canvas, left, top, left + width, top + height, kPlaceholderFace);
    // Each row starts its marks at y % 8, one pixel further right than the row above, which gives
    // diagonal stripes: row 0 marks x = 0, 8, 16, row 3 marks x = 3, 11, 19. Each mark is two
    // pixels wide.
    for (int y = 0; y < height; ++y)
        for (int x = (y % 8); x < width; x += 8)
            Fill(canvas, left + x, top + y, left + x + 2, top + y + 1, kPlaceholderMark);
    Frame(canvas, left, top, left + width, top + height, kPlaceholderMark);
    // A second frame, one pixel further in, makes the border two pixels thick.
    Frame(canvas, left + 1, top + 1, left + width - 1, top + height - 1, kPlaceholderMark);
}

// Text fitted into the box by the menu's rule, in the colour.
void DrawFitted(picture::RgbPicture& canvas, TextRaster& raster, const std::string& text,
                const TextRaster::Box& box, int full, const uint8_t rgb[3], fit::Align align)
{
    // The raster serves as the measure as well as the pen, so the size and line places that
    // FitText chooses hold for the font that draws them. Line places are relative to the box,
    // hence the offsets below.
    const fit::Fitted fitted =
        fit::FitText(text, box.right - box.left, box.bottom - box.top, full, raster, align);
    for (const fit::Line& line : fitted.lines)
        raster.Draw(canvas, line.text, fitted.size, box.left + line.x, box.top + line.y, rgb, box);
}

// Draws a high-contrast button from its name alone. The layout comes in the button's own
// coordinates and is moved by left and top; pressed counts only when the button is also focused.
void DrawNamedButton(picture::RgbPicture& canvas, TextRaster& raster, const std::string& name,
                     int left, int top, int width, int height, bool focused, bool pressed,
                     int percent)
{
    // The menu's own geometry and colours' roles, in High Contrast Black's colours.
    const contrast::Layout l =
        contrast::LayOut(width, height,
                         focused ? (pressed ? contrast::Face::Pressed : contrast::Face::Highlighted)
                                 : contrast::Face::Normal,
                         focused);
    // Indexed by the numeric value of the layout's colour roles, so the order must stay in step
    // with that enumeration. White stands in it twice because two roles share it.
    const uint8_t* const colors[] = {kFace, kText, kHighlight, kHighlightText, kText};
    const uint8_t* back = colors[static_cast<int>(l.back)];
    const uint8_t* fore = colors[static_cast<int>(l.fore)];
    const int right = left + width, bottom = top + height;
    Fill(canvas, left, top, right, bottom, back);
    Frame(canvas, left, top, right, bottom, fore);
    if (l.focusRectangle) {
        for (const contrast::Rect& r : l.focus)
            Frame(canvas, left + r.left, top + r.top, left + r.right, top + r.bottom, fore);
    }
    const TextRaster::Box box = {left + l.text.left, top + l.text.top, left + l.text.right,
                                 top + l.text.bottom};
    // The menu's dialog font: 9 points, 12 pixels at 100 %.
    DrawFitted(canvas, raster, name, box, std::max(12 * percent / 100, 1), fore,
               fit::Align::Center);
}

} // namespace

namespace {

// A picture as the menu takes it: in the order of lang::PictureSources, drawn at the scale.
std::optional<picture::RgbPicture> ScaledPicture(const Disc& disc, const RenderOptions& o,
                                                 const std::string& name)
{
    int pictureScale = 100;
    std::optional<picture::RgbPicture> p;
    // The first source that decodes wins, and its scale is kept with it. The flag asks for the
    // larger forms only above 100 %, so at 100 % or less a picture is not taken from them.
    for (const lang::PictureSource& source :
         lang::PictureSources(o.language, name, o.percent > 100)) {
        if ((p = DecodeFromDisc(disc, source.entry))) {
            pictureScale = source.scale;
            break;
        }
    }
    // A picture already made for the wanted scale is used pixel for pixel. Otherwise its size is
    // scaled by percent over the source's own scale, half a pixel rounding up: 55 wide at 150 %
    // gives (8250 + 50) / 100 = 83, and a double-size source 110 wide gives (16500 + 100) / 200 =
    // 83 too.
    if (!p || !p->drawn || o.percent == pictureScale)
        return p;
    // Rounded as the menu's MulDiv rounds.
    return picture::Resized(*p, (p->width * o.percent + pictureScale / 2) / pictureScale,
                            (p->height * o.percent + pictureScale / 2) / pictureScale);
}

// back.png, else (placeholders) a marked one of the size discs have.
picture::RgbPicture Background(const Disc& disc, const RenderOptions& o)
{
    const auto background = ScaledPicture(disc, o, "back.png");
    if (background && background->drawn)
        return *background;
    // Without placeholders there is no canvas to draw on, so this ends the whole rendering, while
    // a button that cannot be drawn is merely left out.
    if (!o.placeholders)
        throw std::runtime_error("back.png cannot be drawn from " + disc.Folder() +
                                 " (paktool check says why)");
    picture::RgbPicture canvas;
    canvas.width = (kPlaceholderBackWidth * o.percent + 50) / 100;
    canvas.height = (kPlaceholderBackHeight * o.percent + 50) / 100;
    // The buffer must have its full size before Placeholder runs, because Fill writes straight
    // into it. The grey given here is then painted over by the placeholder's face.
    canvas.rgb.assign(static_cast<size_t>(canvas.width) * canvas.height * 3, 0x40);
    Placeholder(canvas, 0, 0, canvas.width, canvas.height);
    return canvas;
}

// A button's size where its first picture cannot be drawn: another face's, else the
// placeholder's (placeholders only).
std::optional<picture::RgbPicture> ButtonSize(const Disc& disc, const RenderOptions& o,
                                              const std::vector<std::string>& faces)
{
    // A face counts as soon as it decodes, even if it is not drawable, because callers use only
    // its width and height.
    for (const std::string& face : faces)
        if (auto p = ScaledPicture(disc, o, face))
            return p;
    if (!o.placeholders)
        return std::nullopt;
    picture::RgbPicture p;
    p.width = (kPlaceholderWidth * o.percent + 50) / 100;
    p.height = (kPlaceholderHeight * o.percent + 50) / 100;
    // The result carries a size but no pixels; the mark keeps it from being taken for a picture
    // that can be drawn.
    p.drawn = false;
    return p;
}

} // namespace

std::unique_ptr<TextRaster> OpenWordsFor(const Disc& disc, const words::Style& style)
{
    // Empty bytes tell OpenWordsRaster to go by the font's name instead of packed data.
    if (!style.fontFile)
        return OpenWordsRaster("", style.font, style.bold);
    // A packed font is looked up on the disc like any other entry. Without its bytes this throws
    // rather than falling back to a system font, so the picture never shows the words in a font
    // the settings did not ask for.
    const FoundFile found = disc.Find(words::FontEntry(style.font));
    if (found.status != FoundFile::Found)
        throw std::runtime_error("[Words] Font=" + style.font + ": the disc has no " +
                                 words::FontEntry(style.font) + " (paktool check says more)");
    return OpenWordsRaster(found.bytes, style.font, style.bold);
}

namespace {

// The products' states as preview is told them; no registry key, value or file is there.
class ToldStates : public extra::Machine {
public:
    // Keeps a reference, not a copy: the options must outlive this object. RenderMenu makes it as
    // a local beside the options it was passed.
    explicit ToldStates(const RenderOptions& o) : o(o) {}
    bool Installed(int product) override
    {
        // Product 1 is the main game and has its own flag; the range test keeps the index inside
        // the nine slots of others, and a number outside 1 to 8 counts as not installed.
        return product == 1 ? o.installed : product >= 2 && product <= 8 && o.others[product];
    }
    bool Holds(const collection::Condition&) override { return false; }

private:
    const RenderOptions& o;
};

} // namespace

// Paints in layers: the background, then the menu's own buttons, then the publisher's, so a later
// button covers an earlier one where they overlap. The entries in placed follow the same order.
picture::RgbPicture RenderMenu(const Disc& disc, const RenderOptions& o)
{
    ToldStates states(o);
    const auto picture = [&](const std::string& name) { return ScaledPicture(disc, o, name); };
    const auto sizeOf = [&](const std::vector<std::string>& faces) {
        return ButtonSize(disc, o, faces);
    };
    // Needed in high contrast too, where the picture is painted over: its size is the size of the
    // canvas. A missing background therefore throws in that mode as well, unless placeholders are
    // on.
    picture::RgbPicture canvas = Background(disc, o);
    const bool installed = o.installed;
    const FoundFile settings = disc.Find("install.ini");
    // High contrast: the names a screen reader says, from the player's pack, else the
    // settings, else the buttons' own words; no picture behind them.
    const bool contrast = o.contrast;
    std::unique_ptr<TextRaster> raster;
    lang::Pack pack;
    if (!o.language.empty()) {
        const FoundFile found = disc.Find(lang::PackEntryName(o.language));
        if (found.status == FoundFile::Found) {
            // A damaged pack throws before the assignment, so pack stays empty and the names fall
            // back to the settings. Pictures are still looked up under the language's tag.
            try {
                pack = lang::ParsePack(found.bytes.data(), found.bytes.size());
            } catch (const lang::Damaged&) {
            }
        }
    }
    if (contrast) {
        raster = OpenTextRaster();
        Fill(canvas, 0, 0, canvas.width, canvas.height, kWindow);
    }
    // [Words]: each button's name over its face, in the words' font.
    const std::string settingsText = settings.status == FoundFile::Found ? settings.bytes : "";
    const words::Style style = words::ReadStyle(settingsText, ini::Cp932Rules());
    std::unique_ptr<TextRaster> wordsRaster;
    // In high contrast the names already are the buttons' faces, so no words raster is opened and
    // writeWords returns at once. The reported font then stays as the caller set it.
    if (style.on && !contrast) {
        wordsRaster = OpenWordsFor(disc, style);
        if (o.wordsFont)
            *o.wordsFont = wordsRaster->Font();
    }
    const auto writeWords = [&](int slot, const std::string& name, int left, int top, int width,
                                int height, bool hovered) {
        if (!wordsRaster || !style.Writes(slot) || name.empty())
            return;
        const words::Box b = words::TextBox(width, height);
        // The colour is one number with red in the high byte: 0x1AEBFF splits below into 0x1A,
        // 0xEB and 0xFF. The pressed colour applies only to the hovered button.
        const unsigned rgb =
            hovered ? (o.pressed ? style.pressedColor : style.hoverColor) : style.color;
        const uint8_t color[3] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                  static_cast<uint8_t>(rgb)};
        DrawFitted(canvas, *wordsRaster, name,
                   {left + b.left, top + b.top, left + b.right, top + b.bottom},
                   style.Pixels(o.percent), color, style.align);
    };
    auto nameOf = [&](const std::string& packKey, const std::string& setting932,
                      const std::string& own) {
        // An empty word in the pack counts as absent, so the setting gets its turn. The setting is
        // in code page 932 and is converted to UTF-8; where that conversion fails, the button's
        // own word is used.
        if (const std::string* words = pack.Find(packKey); words && !words->empty())
            return *words;
        if (!setting932.empty())
            return core::Cp932ToUtf8(setting932).value_or(own);
        return own;
    };
    // Without readable settings the layout is read from an empty text, so the menu's own buttons
    // still go through the loop below.
    const menu::Layout layout = menu::ReadLayout(
        settings.status == FoundFile::Found ? settings.bytes : "", ini::Cp932Rules());
    for (int n = 0; n < menu::kButtonCount; ++n) {
        const menu::Button& row = menu::kButtons[n];
        if (!menu::IsShown(layout, n, installed))
            continue;
        // The pictures are ordered normal, hovered, pressed. The hover name must match the key
        // exactly; Preview lowers its case beforehand, and another caller must pass it in the
        // key's own form.
        const std::string file = row.pictures[o.hover == row.key ? (o.pressed ? 2 : 1) : 0];
        const int left = (layout.x[n] * o.percent + 50) / 100,
                  top = (layout.y[n] * o.percent + 50) / 100;
        std::string setting;
        // The setting stays empty when the key is missing, and nameOf then falls back to the
        // button's key in capitals, such as INSTALL.
        ini::FindValue(settingsText.data(), settingsText.size(), "install", row.nameSetting,
                       ini::Cp932Rules(), setting);
        const std::string name = nameOf(row.nameSetting, setting, core::UpperAscii(row.key));
        // The size comes from the first picture whatever face is shown, so hovering or pressing
        // does not change a button's extent. Other faces are asked for a size only with
        // placeholders on; without them, a button lacking its first picture is left out.
        auto sizePicture = picture(row.pictures[0]);
        if (!sizePicture && o.placeholders)
            sizePicture = sizeOf({row.pictures[1], row.pictures[2]});
        if (sizePicture && o.placed)
            o.placed->push_back({row.key, left, top, sizePicture->width, sizePicture->height});
        if (contrast && sizePicture) {
            DrawNamedButton(canvas, *raster, name, left, top, sizePicture->width,
                            sizePicture->height, o.hover == row.key, o.pressed, o.percent);
            continue;
        }
        auto p = picture(file);
        // Must come before the test below, which skips a face that cannot be drawn; here it is
        // marked at the button's size instead.
        if (o.placeholders && sizePicture && (!p || !p->drawn)) {
            Placeholder(canvas, left, top, sizePicture->width, sizePicture->height);
            continue;
        }
        if (!p || !sizePicture || !p->drawn)
            continue;
        // The control has the first picture's size; the picture is cut to it and to the window.
        picture::DrawOver(canvas, *p, left, top, sizePicture->width, sizePicture->height);
        writeWords(n, name, left, top, sizePicture->width, sizePicture->height, o.hover == row.key);
    }
    // The publisher's own buttons, in their first pictures (the second under the pointer).
    if (settings.status == FoundFile::Found) {
        for (const extra::Button& button : extra::ReadButtons(settings.bytes, ini::Cp932Rules())) {
            if (!extra::IsShown(button, states))
                continue;
            // The same form, button1 and so on, serves the hover option and the keys in placed, so
            // a caller can hand a placed key back as the hover.
            const bool hovered = o.hover == "button" + std::to_string(button.number);
            // The size search decodes pictures again, so it runs only when the caller wants the
            // places.
            if (o.placed) {
                if (const auto size =
                        sizeOf({button.Picture(1), button.Picture(2), button.Picture(3)}))
                    o.placed->push_back({"button" + std::to_string(button.number),
                                         (button.x * o.percent + 50) / 100,
                                         (button.y * o.percent + 50) / 100, size->width,
                                         size->height});
            }
            if (contrast) {
                if (auto first = picture(button.Picture(1)))
                    DrawNamedButton(
                        canvas, *raster, nameOf(button.NameKey(), button.name, button.pictures),
                        (button.x * o.percent + 50) / 100, (button.y * o.percent + 50) / 100,
                        first->width, first->height, hovered, o.pressed, o.percent);
                continue;
            }
            // These pictures are numbered from 1: first normal, second hovered, third pressed.
            auto p = picture(button.Picture(hovered ? (o.pressed ? 3 : 2) : 1));
            if (p && p->drawn) {
                const int left = (button.x * o.percent + 50) / 100,
                          top = (button.y * o.percent + 50) / 100;
                // Unlike the menu's own buttons, the picture being shown gives the size here, not
                // the first one.
                picture::DrawOver(canvas, *p, left, top, p->width, p->height);
                // The publisher's buttons take the word slots after the menu's own: button1 has
                // slot kButtonCount, button2 the next.
                writeWords(menu::kButtonCount + button.number - 1,
                           nameOf(button.NameKey(), button.name, button.pictures), left, top,
                           p->width, p->height, hovered);
            } else if (o.placeholders) {
                // With placeholders on, ButtonSize falls back to a fixed size and so returns a
                // value in each case; that is why size is used without a test.
                const auto size = sizeOf({button.Picture(1), button.Picture(2), button.Picture(3)});
                Placeholder(canvas, (button.x * o.percent + 50) / 100,
                            (button.y * o.percent + 50) / 100, size->width, size->height);
            }
        }
    }
    return canvas;
}

namespace {

struct PreviewArgs {
    std::string state, out, hover, lang, scale;
    // The given flags tell an option left out from one given with an empty value: an empty --scale
    // is a usage error, while no --scale means 100 %.
    bool langGiven = false, scaleGiven = false, contrast = false, places = false;
};

// One list serves both the parsing in Preview and the options in the command's row, so an option
// added here reaches both. It is static because a reference to it is returned.
const std::vector<Bound<PreviewArgs>>& PreviewOptions()
{
    static const std::vector<Bound<PreviewArgs>> options = {
        Text("--state", &PreviewArgs::state, "installed|not-installed|1=installed,2=...", true),
        Text("-o", &PreviewArgs::out, "menu.png", true),
        Text("--hover", &PreviewArgs::hover, "BUTTON"),
        Text("--lang", &PreviewArgs::lang, "TAG", false, &PreviewArgs::langGiven),
        Text("--scale", &PreviewArgs::scale, "FACTOR", false, &PreviewArgs::scaleGiven),
        Flag("--high-contrast", &PreviewArgs::contrast),
        Flag("--places", &PreviewArgs::places)};
    return options;
}

} // namespace

// Checks the arguments first, then opens the disc, renders, writes the PNG and prints what was
// drawn. Bad usage throws UsageError; a folder or disc that cannot serve throws
// std::runtime_error.
int Preview(const ParsedArguments& parsed)
{
    PreviewArgs args;
    BindTo(args, parsed, PreviewOptions());
    if (parsed.positional.size() > 1)
        throw UsageError("unexpected argument " + parsed.positional[1]);
    const std::string folder = parsed.positional.empty() ? "" : parsed.positional[0];
    const std::string state = args.state, output = args.out;
    std::string hover = args.hover;
    // --state installed, or each product's: 1=installed,2=not-installed (unnamed: not).
    bool states[9] = {};
    bool statesRead = state == "installed" || state == "not-installed";
    states[1] = state == "installed";
    // Reads the form for collections: 1=installed,2=not-installed sets states[1] to true and
    // states[2] to false. Once an item is wrong, statesRead stays false and the whole option is
    // refused. The range 1 to 8 also keeps n inside the array.
    if (!statesRead && !state.empty()) {
        statesRead = true;
        for (const std::string& item : settings::ListItems(state)) {
            const size_t eq = item.find('=');
            int n = 0;
            const std::string what = eq == std::string::npos ? "" : item.substr(eq + 1);
            if (eq == std::string::npos || !settings::ReadNumber(item.substr(0, eq), n, 1, 8) ||
                (what != "installed" && what != "not-installed"))
                statesRead = false;
            else
                states[n] = what == "installed";
        }
    }
    // An empty state leaves statesRead false, so a missing --state ends here as well.
    if (folder.empty() || output.empty() || !statesRead)
        throw UsageError(
            "preview needs a disc folder, --state installed|not-installed (or each product's: "
            "1=installed,2=not-installed) and -o FILE");
    if (!fs::is_directory(folder))
        throw std::runtime_error(folder + " is not a folder");
    hover = core::LowerAscii(hover);
    // The five by name, the publisher's own as button1 .. button8.
    const bool ownButton = hover.size() == 7 && hover.compare(0, 6, "button") == 0 &&
                           hover[6] >= '1' && hover[6] < '1' + extra::kMaxButtons;
    // The length test above admits a single digit only: button10 has eight characters, so it is
    // not taken for button1 but refused here.
    if (!hover.empty() && !ownButton &&
        std::none_of(std::begin(menu::kButtons), std::end(menu::kButtons),
                     [&](const menu::Button& b) { return hover == b.key; }))
        throw UsageError(
            "--hover takes gamestart, install, directx, uninstall, exit or button1 .. button8");

    // The screen's scale in percent: "2", "1.5" or "150%".
    int percent = 100;
    if (args.scaleGiven) {
        std::string text = args.scale;
        const bool given = !text.empty() && text.back() == '%';
        if (given)
            text.pop_back();
        char* end = nullptr;
        // Text left after the number makes *end non-zero and is refused. The test is written as
        // !(value > 0) so that NaN fails it along with zero and negative numbers.
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end || !(value > 0))
            throw UsageError("--scale takes the screen's scale, such as 1.5, 2 or 150%");
        // Adding a half before the cut rounds to the nearest percent: 1.5 and 150% both become
        // 150. A plain 150 without the sign means 150 times, or 15000 %, and fails the range test.
        percent = static_cast<int>(given ? value + 0.5 : value * 100 + 0.5);
        if (percent < 50 || percent > 500)
            throw UsageError("--scale takes a scale from 0.5 to 5 (50% to 500%)");
    }
    // Uses the default view, the disc as read after the menu's relaunch, so loose settings and
    // pictures in the folder do not count.
    Disc disc(folder);
    // A player of the language sees the pack's own pictures where it brings them (the pack
    // of the exact tag, else of the language alone; else none, as the menu chooses).
    std::string language;
    if (args.langGiven) {
        const std::vector<std::string> candidates = lang::Candidates(args.lang);
        if (candidates.empty())
            throw UsageError("--lang takes a language tag, such as de or pt-BR");
        const std::vector<std::string> onDisc = disc.LanguageTags();
        // Candidates run from the exact tag to the language alone, and the test for an empty
        // language keeps the first one found. For pt-BR, a disc with only a pt pack gives pt.
        for (const std::string& tag : candidates) {
            if (language.empty() && std::find(onDisc.begin(), onDisc.end(), tag) != onDisc.end())
                language = tag;
        }
        // Not an error: the language stays empty and the default pictures are drawn, as such a
        // player would see them.
        if (language.empty())
            std::printf("no pack for %s on the disc: its players see the default pictures\n",
                        candidates[0].c_str());
    }
    RenderOptions o;
    o.installed = states[1];
    for (int n = 2; n <= 8; ++n)
        o.others[n] = states[n];
    o.hover = hover;
    o.language = language;
    o.percent = percent;
    o.contrast = args.contrast;
    std::vector<PlacedButton> placed;
    // RenderMenu fills placed and wordsFont through these pointers, so both must live until it
    // returns.
    o.placed = &placed;
    std::string wordsFont;
    o.wordsFont = &wordsFont;
    const picture::RgbPicture canvas = RenderMenu(disc, o);
    const bool contrast = o.contrast;
    // Written only after the rendering has succeeded, so a disc that cannot be drawn leaves an
    // existing output file untouched.
    WriteFile(output, picture::EncodePng(canvas));
    // The joined strings are temporaries that live until the end of this whole statement, so their
    // c_str pointers hold for the call. They could not be stored in a pointer first and printed
    // afterwards.
    std::printf("%s: %d x %d, %s%s%s%s%s\n", output.c_str(), canvas.width, canvas.height,
                state.c_str(), contrast ? ", high contrast" : "",
                hover.empty() ? "" : (", " + hover + " highlighted").c_str(),
                language.empty() ? "" : (", language " + language).c_str(),
                percent == 100 ? "" : (", scale " + std::to_string(percent) + "%").c_str());
    for (const PlacedButton& b : placed) {
        if (args.places)
            std::printf("%s at %d,%d, %d x %d\n", b.key.c_str(), b.left, b.top, b.width, b.height);
    }
    // Empty when no words raster was opened, that is, with [Words] off or in high contrast; then
    // no font is reported.
    if (!wordsFont.empty()) {
        const FoundFile settings = disc.Find("install.ini");
        const words::Style style = words::ReadStyle(
            settings.status == FoundFile::Found ? settings.bytes : "", ini::Cp932Rules());
        const std::string& font = wordsFont;
        if (style.fontFile || font == style.font)
            std::printf("words in %s\n", font.c_str());
        else
            std::printf("words in %s, standing in for %s\n", font.c_str(),
                        style.font.empty() ? "the menu's dialog font" : style.font.c_str());
    }
    return 0;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& PreviewCommandRow()
{
    // Built once, on the first call, and returned by reference, so the row stays valid for the
    // rest of the program.
    static const Command row = {
        "preview", Preview, "DISC_DIR", RowOptions(PreviewOptions()),
        R"(Draws the menu's client area as the menu draws it: the background and the buttons
      shown in that state, each in its first picture, or its second for the hovered one.
      BUTTON is one of gamestart, install, directx, uninstall, exit, or button1 .. button8
      for the publisher's own ([Button1] .. in install.ini). --lang draws what a
      player of that language sees (the pack's own pictures where it has them). --scale
      draws it at a screen's scale (2, 1.5 or 150%), with the 2x pictures where the disc
      has them. --high-contrast draws what a player in Windows' high-contrast mode sees:
      no background picture, each button as its name, in the colours of Windows' High
      Contrast Black scheme (window and buttons black, names white, the hovered button
      cyan #1AEBFF with a black name and a focus rectangle). With [Words] in install.ini
      the buttons' names are written over their faces, in the packed font (natively, a
      system font's name is drawn in a font of this machine, named in the output).
      --places prints each shown button's place and size at the scale. For a collection
      ([Product2] ..) --state takes each product's state: 1=installed,2=not-installed
      (products not named are not installed; conditions on registry keys, values and files
      hold nothing here).
      Example: paktool preview disc --state not-installed --hover install -o menu.png)"};
    return row;
}

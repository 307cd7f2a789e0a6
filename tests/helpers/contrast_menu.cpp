// The menu of the disc in the current folder, drawn as in Windows' high-contrast mode, for the
// demo's screenshots: Wine cannot turn the mode on, so the question is answered here and the
// colours are those of Windows' "High Contrast Black" scheme, set for the run and put back.
#include "launcher/Language.h"
#include "launcher/Menu.h"

#include <iterator>

namespace {

bool On()
{
    return true;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const int elements[] = {COLOR_WINDOW,    COLOR_BTNFACE,       COLOR_BTNTEXT,
                            COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    const COLORREF scheme[] = {RGB(0, 0, 0),      RGB(0, 0, 0), RGB(255, 255, 255),
                               RGB(26, 235, 255), RGB(0, 0, 0), RGB(63, 242, 63)};
    COLORREF saved[std::size(elements)];
    for (size_t i = 0; i < std::size(elements); ++i)
        saved[i] = GetSysColor(elements[i]);
    SetSysColors(static_cast<int>(std::size(elements)), elements, scheme);
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const OCTexts texts = ChooseTextsForThisDisc();
    OCMenu menu(folder, texts);
    menu.highContrastQuery = On;
    const INT_PTR result = menu.Run();
    SetSysColors(static_cast<int>(std::size(elements)), elements, saved);
    return static_cast<int>(result);
}

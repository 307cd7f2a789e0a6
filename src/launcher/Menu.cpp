#include "Menu.h"

#include "CheckWindow.h"
#include "Prerequisites.h"
#include "Language.h"
#include "StartProgram.h"
#include "archive/OCIniFile.h"
#include "base/Handles.h"
#include "base/OCPath.h"
#include "base/SystemFunctions.h"
#include "base/Unicode.h"
#include "ui/DisplayText.h"

#include <shellapi.h>

#include <cstdlib>

using namespace menu;

namespace {

const UINT kDpiChanged = 0x02E0; // WM_DPICHANGED, Windows 8.1 and later
const UINT kOpened = WM_APP + 1; // posted when it opens: behind the dialog's first focus

// The screen's scale in percent: 100 at 96 dots per inch.
int ScreenScale(HWND window)
{
    UINT dpi = 0;
    // The function is looked up at run time and may be absent. dpi then stays 0 and the window's
    // device context is asked instead.
    if (const auto dpiForWindow = User32Functions().getDpiForWindow)
        dpi = dpiForWindow(window);
    if (dpi == 0) {
        OCWindowDC dc(window);
        dpi = static_cast<UINT>(GetDeviceCaps(dc.Get(), LOGPIXELSX));
    }
    // For example, 144 dots per inch gives 144 * 100 / 96 = 150 percent.
    return dpi ? MulDiv(static_cast<int>(dpi), 100, 96) : 100;
}

// A path of the settings with '/' read as '\\', over whole characters.
OCString WithBackslashes(const std::string& path)
{
    OCString out;
    out.Assign(path.c_str());
    // The pointer is tested as well as the character, so a string that holds no text at all ends
    // the loop at once.
    for (char* p = out.text; p && *p; p = CharNextA(p)) {
        if (*p == '/')
            *p = '\\';
    }
    return out;
}

// A publisher's button's target on the disc itself, wherever the menu's copy runs from: its
// path, and whether it is there as the kind the button opens (a folder for Folder=, a file
// for the rest).
bool TargetOnDisc(const OCString& sourceFolder, const extra::Button& row, OCString& path)
{
    path.Assign(sourceFolder);
    if (!EndsWithBackslash(path.GetText()))
        path.Append("\\");
    path.Append(WithBackslashes(row.target).GetText());
    const DWORD attributes = GetFileAttributesA(path.GetText());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return attributes != INVALID_FILE_ATTRIBUTES && folder == (row.action == extra::Action::Folder);
}

// The products' states asked once for one showing of the buttons: two buttons of one product
// do not open its registry keys twice. The main product's state is the one just asked.
class StatesOnce : public extra::Machine {
public:
    StatesOnce(extra::Machine& machine, bool mainInstalled) : machine(machine)
    {
        known.push_back({1, mainInstalled});
    }
    bool Installed(int product) override
    {
        for (const auto& state : known) {
            if (state.first == product)
                return state.second;
        }
        known.push_back({product, machine.Installed(product)});
        return known.back().second;
    }
    bool Holds(const collection::Condition& condition) override { return machine.Holds(condition); }

private:
    extra::Machine& machine;
    std::vector<std::pair<int, bool>> known;
};

} // namespace

bool SystemHighContrast()
{
    HIGHCONTRASTA contrast = {};
    // The system call needs the structure's size filled in beforehand. If the call fails, the
    // answer is that high contrast is off.
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

OCMenu::OCMenu(const char* folder, const OCTexts& texts)
    : OCDialog(kMenuTemplate, nullptr, Procedure), texts(texts), filePrompt(texts)
{
    sourceFolder.Assign(folder ? folder : "");
}

std::string OCMenu::ScaledPicture(const char* name, int& pictureScale, bool larger) const
{
    for (const lang::PictureSource& source : lang::PictureSources(texts.tag, name, larger)) {
        // The plain name comes last: it is the answer whether or not it is found, so it is
        // not opened twice (each open lists and reads the archives afresh).
        if (source.scale == 100 && source.entry == name)
            break;
        OCFile file;
        if (file.OpenQuietly(source.entry.c_str())) {
            pictureScale = source.scale;
            return source.entry;
        }
    }
    // Found nowhere: the name itself, which the file prompt then asks for.
    pictureScale = 100;
    return name;
}

// Prefers the larger set as soon as the screen is above 100 percent. This reads scale, which must
// therefore be set before any picture is chosen.
std::string OCMenu::ScaledPicture(const char* name, int& pictureScale) const
{
    return ScaledPicture(name, pictureScale, scale > 100);
}

// Converts from the picture's own scale to the screen's: a background 1280 wide from a 200 percent
// set, on a 150 percent screen, gives 1280 * 150 / 200 = 960. Both scales must belong to the
// background now loaded.
int OCMenu::ClientWidth() const
{
    return MulDiv(background.GetWidth(), scale, backgroundScale);
}

int OCMenu::ClientHeight() const
{
    // A bitmap stored from the top row down has a negative height, hence the absolute value.
    return MulDiv(std::abs(background.GetHeight()), scale, backgroundScale);
}

// Depends on product.extraButtons, so it is complete only after Open has read the settings.
int OCMenu::ButtonCount() const
{
    return kMenuButtonCount + static_cast<int>(product.extraButtons.size());
}

void OCMenu::SizeToBackground(bool centred)
{
    const int w = ClientWidth();
    const int h = ClientHeight();
    backdrop = {&background, w, h};
    const int outerWidth = w + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int outerHeight =
        h + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    if (centred)
        CenterOverParent(outerWidth, outerHeight);
    else
        MoveWindow(window, 0, 0, outerWidth, outerHeight, FALSE);
}

OCMenu::ButtonPictures OCMenu::ChoosePictures(int n) const
{
    const bool fixed = n < kMenuButtonCount;
    const extra::Button* row = fixed ? nullptr : &product.extraButtons[n - kMenuButtonCount];
    const std::string names[3] = {fixed ? kButtons[n].pictures[0] : row->Picture(1),
                                  fixed ? kButtons[n].pictures[1] : row->Picture(2),
                                  fixed ? kButtons[n].pictures[2] : row->Picture(3)};
    ButtonPictures chosen;
    chosen.x = fixed ? product.layout.x[n] : row->x;
    chosen.y = fixed ? product.layout.y[n] : row->y;
    // The set of the normal picture serves all three states. The other two are looked up when
    // first drawn, in the same order (the language's, then the common one; the 2x form first
    // in a 2x set), which ends with the plain name.
    chosen.names[0] = ScaledPicture(names[0].c_str(), chosen.scale);
    for (int state = 1; state < 3; ++state) {
        chosen.names[state] = names[state];
        for (const lang::PictureSource& source :
             lang::PictureSources(texts.tag, names[state], chosen.scale == 200))
            chosen.places[state].push_back(source.entry);
    }
    return chosen;
}

void OCMenu::AttachButton(int n, int id, OCSkinButtonGroup group)
{
    const ButtonPictures chosen = ChoosePictures(n);
    OCSkinButton& button = buttons[n];
    button.backdrop = &backdrop;
    const int slot = n < kMenuButtonCount
                         ? n
                         : kMenuButtonCount + product.extraButtons[n - kMenuButtonCount].number - 1;
    button.words = product.words.Writes(slot) ? &words.At(scale) : nullptr;
    button.Attach(window, id, chosen.names[0].c_str(), chosen.names[1].c_str(),
                  chosen.names[2].c_str(), chosen.x, chosen.y, group, &filePrompt);
    button.highlightPlaces = chosen.places[1];
    button.clickedPlaces = chosen.places[2];
    button.Place(chosen.x, chosen.y, scale, chosen.scale);
}

void OCMenu::ChangeScale(int dpi, const RECT* suggested)
{
    scale = MulDiv(dpi, 100, 96);
    words.At(scale);
    background.Load(ScaledPicture("back.png", backgroundScale).c_str(), &filePrompt);
    SizeToBackground();
    for (int n = 0; n < ButtonCount(); ++n) {
        if (!buttons[n].window)
            continue; // hidden by the layout: it has no pictures
        const ButtonPictures chosen = ChoosePictures(n);
        OCSkinButton& button = buttons[n];
        button.normalPicture.Assign(chosen.names[0].c_str());
        button.highlightPicture.Assign(chosen.names[1].c_str());
        button.clickedPicture.Assign(chosen.names[2].c_str());
        button.highlightPlaces = chosen.places[1];
        button.clickedPlaces = chosen.places[2];
        // A button sizes itself from the picture it holds: the normal one, whichever it drew
        // last (a highlighted picture may be of another size, or of the other set).
        button.normalHeld = button.image.Load(button.normalPicture.GetText(), &filePrompt);
        button.Place(chosen.x, chosen.y, scale, chosen.scale);
    }
    if (suggested)
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

void OCMenu::Busy()
{
    // A disabled window takes no mouse or keyboard input, so no second command can start while one
    // is at work. Each Busy needs a Back, unless the menu ends.
    EnableWindow(window, FALSE);
}

// Pass true only after the window was hidden, as RunHidden does. The window is enabled before it
// is brought forward, so that it can take input again.
void OCMenu::Back(bool show)
{
    EnableWindow(window, TRUE);
    if (show)
        ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

// The buttons that fit the install state show, the others hide.
void OCMenu::ShowButtonsFor(bool installed)
{
    for (int n = 0; n < kButtonCount; ++n)
        ShowWindow(GetDlgItem(window, kButtons[n].id),
                   IsShown(product.layout, n, installed) ? SW_SHOW : SW_HIDE);
    // The publisher's by the products' states and their conditions, asked anew each time.
    StatesOnce states(product, installed);
    for (size_t n = 0; n < product.extraButtons.size(); ++n)
        ShowWindow(buttons[kMenuButtonCount + n].window,
                   extra::IsShown(product.extraButtons[n], states) ? SW_SHOW : SW_HIDE);
}

BOOL OCMenu::Open()
{
    product.ReadSettings(&filePrompt);
    product.ownerWindow = window;
    textSubclass = SubclassWindow(window, TextProcedure);
    if (texts.RightToLeft())
        SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_RTLREADING);
    SetWindowWideText(window,
                      WindowTitleFor(texts, product.title.GetText(), product.version.GetText()));
    const bool installed = product.IsInstalled();

    scale = ScreenScale(window);
    background.Load(ScaledPicture("back.png", backgroundScale).c_str(), &filePrompt);
    // Sized and centred in one move (a move of the hidden window costs a millisecond under
    // Wine): nothing before the window shows depends on where it stands.
    SizeToBackground(true);
    SetForegroundWindow(window);

    if (product.words.on)
        words.Load(product.words, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)),
                   &filePrompt);
    PostMessageA(window, kOpened, 0, 0);
    if (product.sounds)
        SetTimer(window, kSoundsTimer, USER_TIMER_MINIMUM, nullptr);
    const OCSkinButtonGroup group = {buttons, ButtonCount(), this};
    for (int n = 0; n < kMenuButtonCount; ++n) {
        // A button the layout hides never shows: its pictures are neither asked for nor read.
        if (product.layout.hidden[n])
            continue;
        AttachButton(n, kButtons[n].id, group);
        NameButton(buttons[n], texts.buttonNames[n], product.buttonNames[n].GetText());
    }
    AddExtraButtons(group);
    highContrast = highContrastQuery && highContrastQuery();
    for (int n = 0; n < ButtonCount(); ++n)
        buttons[n].contrast = highContrast;
    ShowButtonsFor(installed);
    // The buttons show their focus as picture 2. Without this, a dialog used only with the
    // mouse hides focus cues, and some systems then report no ODS_FOCUS to owner-drawn
    // buttons, so hovering would never highlight.
    SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return TRUE;
}

BOOL OCMenu::DrawItem(const DRAWITEMSTRUCT* item)
{
    OCSkinButton::Face face;
    if (item->itemAction & ODA_SELECT) {
        face = (item->itemState & ODS_SELECTED) ? OCSkinButton::Face::Highlighted
                                                : OCSkinButton::Face::Normal;
    } else if (item->itemState & ODS_FOCUS) {
        face = OCSkinButton::Face::Highlighted;
    } else if (item->itemState & ODS_DISABLED) {
        return FALSE;
    } else {
        face = OCSkinButton::Face::Normal;
    }
    int number = static_cast<int>(item->CtlID) - kGameStart;
    if (number < 0 || number >= kMenuButtonCount) {
        number = kMenuButtonCount + static_cast<int>(item->CtlID) - extra::kFirstControlId;
        if (number < kMenuButtonCount || number >= ButtonCount())
            return FALSE;
    }
    if (!buttons[number].window)
        return FALSE;
    buttons[number].Draw(item->hDC, face);
    return TRUE;
}

// Shows an OCErrorException in a box and then returns normally, so the caller's next lines, such
// as Back, still run. Any other exception passes through to Procedure.
template <typename Action>
void OCMenu::Reporting(Action action)
{
    try {
        action();
    } catch (const OCErrorException& error) {
        ShowError(window, error, texts);
    }
}

void OCMenu::RunHidden(OCSkinButton& button, const OCString& program, DWORD* failure)
{
    button.DrawClicked();
    Busy();
    ShowWindow(window, SW_HIDE);
    Reporting([&] {
        const bool started = RunFromSource(sourceFolder.GetText(), program.GetText());
        if (failure)
            *failure = started ? 0 : (GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND);
    });
    Back(true);
    // INSTALL shows only while the product is not installed, UNINSTALL only while it is: the
    // buttons follow whatever the program left.
    ShowButtonsFor(product.IsInstalled());
}

// Sets the control's text and keeps the same name in button.name as wide text. The control's own
// text is read into 64 bytes, so a longer one is cut.
void OCMenu::NameButton(OCSkinButton& button, const std::wstring& wide, const std::string& cp932)
{
    // What a screen reader says: the pack's name, else the settings', else the control's own.
    if (!wide.empty()) {
        SetWindowWideText(button.window, wide);
        button.name = wide;
    } else if (!cp932.empty()) {
        SetWindowTextFrom932(button.window, cp932.c_str());
        button.name = WideFrom(cp932, 932);
    } else {
        char own[64] = {};
        GetWindowTextA(button.window, own, sizeof(own));
        button.name = WideFromAnsi(own);
    }
}

void OCMenu::FollowContrast(bool colorsChanged)
{
    const bool now = highContrastQuery && highContrastQuery();
    if (now == highContrast && !(now && colorsChanged))
        return;
    highContrast = now;
    for (int n = 0; n < ButtonCount(); ++n) {
        buttons[n].contrast = now;
        if (buttons[n].window)
            InvalidateRect(buttons[n].window, nullptr, FALSE);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void OCMenu::AddExtraButtons(OCSkinButtonGroup group)
{
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    for (size_t n = 0; n < product.extraButtons.size(); ++n) {
        const extra::Button& row = product.extraButtons[n];
        const int id = extra::kFirstControlId + static_cast<int>(n);
        // Like the five: owner-drawn, in the keyboard ring behind them, its face the picture.
        CreateWindowExA(0, "BUTTON", row.pictures.c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, row.x, row.y, 1, 1,
                        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                        nullptr);
        AttachButton(kMenuButtonCount + static_cast<int>(n), id, group);
        // Rows are numbered from 1 and the pack's names from 0: row number 3 takes extraNames[2].
        // The number is the row's own, not its position n.
        NameButton(buttons[kMenuButtonCount + n], texts.extraNames[row.number - 1], row.name);
    }
}

void OCMenu::Install(OCSkinButton& button, const OCString& program,
                     const std::vector<const collection::Prerequisite*>& runtimes)
{
    bool restart = false;
    if (!runtimes.empty()) {
        // Hidden as for the installer; a small window names each runtime meanwhile.
        button.DrawClicked();
        Busy();
        ShowWindow(window, SW_HIDE);
        bool goOn = true;
        Reporting([&] {
            goOn =
                RunPrerequisites(window, sourceFolder.GetText(), runtimes, product, texts, restart);
        });
        if (!goOn) {
            Back(true);
            ShowButtonsFor(product.IsInstalled());
            return;
        }
    }
    RunHidden(button, program);
    // A runtime that asked for a restart: offered once, now that the installer is done.
    product.OfferRestart(restart, texts);
}

void OCMenu::ProductButton(int index)
{
    const extra::Button& row = product.extraButtons[index];
    OCSkinButton& button = buttons[kMenuButtonCount + index];
    const collection::Product* other = product.Product(row.product);
    OCString program;
    std::vector<const collection::Prerequisite*> runtimes;
    if (row.productAction == extra::ProductAction::Play) {
        button.DrawClicked();
        Busy();
        bool started = false;
        if (product.Installed(row.product))
            Reporting([&] { started = product.StartGame(row.product); });
        if (started) {
            End(0);
            return;
        }
        Back(false);
        return;
    }
    const bool install = row.productAction == extra::ProductAction::Install;
    if (row.product == 1) {
        program.Assign(install ? product.installProgram : product.uninstallProgram);
        if (install)
            for (const collection::Prerequisite& p : product.prerequisites)
                runtimes.push_back(&p);
    } else if (other) {
        program.Assign((install ? other->install : other->uninstall).c_str());
        for (const int n : install ? other->prerequisites : std::vector<int>()) {
            for (const collection::Prerequisite& p : product.prerequisites)
                if (p.number == n)
                    runtimes.push_back(&p);
        }
    }
    if (program.IsEmpty()) {
        // A product the disc does not describe, or one without that program: said, not run.
        button.DrawClicked();
        Busy();
        ShowErrorText(window, 0,
                      texts.Format(texts::Text::ExtraMissing,
                                   {std::wstring(L"[Product") +
                                    static_cast<wchar_t>(L'0' + row.product) + L"]"}),
                      texts);
        Back(false);
        return;
    }
    if (install)
        Install(button, program, runtimes);
    else
        RunHidden(button, program);
}

void OCMenu::OpenExtra(int index)
{
    using texts::Text;
    const extra::Button& row = product.extraButtons[index];
    if (row.action == extra::Action::Run) {
        RunExtra(index);
        return;
    }
    if (row.action == extra::Action::Product) {
        ProductButton(index);
        return;
    }
    buttons[kMenuButtonCount + index].DrawClicked();
    Busy();
    const std::wstring shown = WideFromAnsi(row.target.c_str());
    auto refuse = [&](Text text) { ShowErrorText(window, 0, texts.Format(text, {shown}), texts); };
    OCString path;
    if (!extra::TargetProblem(row, SystemRules().isLead).empty()) {
        refuse(Text::ExtraRefused);
    } else if (row.action == extra::Action::Web) {
        path.Assign(row.target.c_str());
    } else {
        if (!TargetOnDisc(sourceFolder, row, path)) {
            refuse(Text::ExtraMissing);
            path.Empty();
        }
    }
    if (!path.IsEmpty()) {
        const auto execute = Shell32Functions().shellExecuteA;
        const HINSTANCE opened =
            execute ? execute(window, "open", path.GetText(), nullptr, sourceFolder.GetText(),
                              SW_SHOWNORMAL)
                    : reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
        const INT_PTR code = reinterpret_cast<INT_PTR>(opened);
        if (code == SE_ERR_NOASSOC || code == SE_ERR_ASSOCINCOMPLETE)
            OfferOpenWith(path, shown);
        else if (code <= 32)
            ShowErrorText(window, static_cast<DWORD>(code),
                          texts.Format(Text::ExtraCannotOpen, {shown}), texts);
    }
    Back(false);
}

void OCMenu::OfferOpenWith(const OCString& path, const std::wstring& shown)
{
    using texts::Text;
    // A code tells a player nothing here: what is missing is a program for the kind of file.
    const auto openWith = Shell32Functions().openWithDialog;
    const auto noProgram = [&] {
        ShowMessage(window, texts.Format(Text::ExtraNoProgram, {shown}), L"",
                    MB_OK | MB_ICONINFORMATION, texts);
    };
    if (!openWith)
        return noProgram();
    if (ShowMessage(window, texts.Format(Text::ExtraChooseProgram, {shown}), L"",
                    MB_YESNO | MB_ICONQUESTION, texts) != IDYES)
        return;
    const std::wstring file = WideFromAnsi(path.GetText());
    const ShellFunctions::OpenAsInfo info = {file.c_str(), nullptr, 1 | 4};
    const HRESULT result = openWith(window, &info);
    if (FAILED(result) && result != HRESULT_FROM_WIN32(ERROR_CANCELLED))
        noProgram();
}

void OCMenu::RunExtra(int index)
{
    using texts::Text;
    const extra::Button& row = product.extraButtons[index];
    OCSkinButton& button = buttons[kMenuButtonCount + index];
    const std::wstring shown = WideFromAnsi(row.target.c_str());
    // Every press ends in something the player sees: the program's run, or a box that says
    // why there is none.
    auto say = [&](Text text, DWORD code) {
        button.DrawClicked();
        Busy();
        ShowErrorText(window, code, texts.Format(text, {shown}), texts);
        Back(false);
    };
    if (!extra::TargetProblem(row, SystemRules().isLead).empty())
        return say(Text::ExtraNotRun, 0);
    OCString path;
    if (!TargetOnDisc(sourceFolder, row, path))
        return say(Text::ExtraMissing, 0);
    // As INSTALL: hidden while it runs, and the buttons follow the state it leaves.
    OCString program;
    AppendQuotedArgument(program, WithBackslashes(row.target).GetText());
    DWORD failure = 0;
    RunHidden(button, program, &failure);
    if (failure)
        ShowErrorText(window, failure, texts.Format(Text::ExtraCannotRun, {shown}), texts);
}

void OCMenu::Entered(OCSkinButton& button)
{
    if (!soundsReady || button.window == entered)
        return;
    entered = button.window;
    ReadSounds();
    sounds.Hover();
}

void OCMenu::ReadSounds()
{
    if (soundsRead)
        return;
    soundsRead = true;
    if (product.sounds)
        sounds.Load(texts.tag);
}

bool OCMenu::KeyPressed(OCSkinButton&, WPARAM key)
{
    if (key != 'M')
        return false;
    sounds.Mute();
    return true;
}

void OCMenu::Command(int command)
{
    if (command != IDCANCEL && command != IDCLOSE) {
        ReadSounds();
        sounds.Click();
    }
    switch (command) {
    case kGameStart: {
        buttons[0].DrawClicked();
        Busy();
        bool started = false;
        if (product.IsInstalled())
            Reporting([&] { started = product.StartGame(); });
        if (started) {
            End(0);
            break;
        }
        Back(false);
        break;
    }
    case kInstall:
        if (product.checkDisc) {
            buttons[1].DrawClicked();
            Busy();
            bool install = false;
            Reporting([&] { install = CheckBeforeInstall(window, sourceFolder.GetText(), texts); });
            Back(false);
            if (!install)
                break;
        }
        {
            std::vector<const collection::Prerequisite*> runtimes;
            for (const collection::Prerequisite& p : product.prerequisites)
                runtimes.push_back(&p);
            Install(buttons[1], product.installProgram, runtimes);
        }
        break;
    case kDirectX: {
        buttons[2].DrawClicked();
        Busy();
        const bool needed = product.InstallDirectX(sourceFolder.GetText(), texts);
        product.OfferRestart(needed, texts);
        Back(false);
        break;
    }
    case kUninstall:
        RunHidden(buttons[3], product.uninstallProgram);
        break;
    case kExit:
        buttons[4].DrawClicked();
        End(0);
        break;
    case IDCANCEL:
    case IDCLOSE:
        End(0);
        break;
    default:
        if (command >= extra::kFirstControlId &&
            command < extra::kFirstControlId + ButtonCount() - kMenuButtonCount)
            OpenExtra(command - extra::kFirstControlId);
        break;
    }
}

LRESULT CALLBACK OCMenu::TextProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* menu = static_cast<OCMenu*>(OCDialog::FromWindow(window));
    if (!menu)
        return DefWindowProcA(window, message, wParam, lParam);
    // When the window was subclassed as a wide one, its text is read straight from the wide
    // default procedure, past the previous one. Other messages go down the usual chain.
    if (menu->textSubclass.unicode && (message == WM_GETTEXT || message == WM_GETTEXTLENGTH))
        return User32Functions().defWindowProcW(window, message, wParam, lParam);
    return CallPreviousProc(menu->textSubclass, window, message, wParam, lParam);
}

INT_PTR CALLBACK OCMenu::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* menu = static_cast<OCMenu*>(message == WM_INITDIALOG ? OCDialog::Attach(window, lParam)
                                                               : OCDialog::FromWindow(window));
    if (!menu)
        return FALSE;
    // Exceptions never cross the system's dialog loop: the menu ends and Run raises them again.
    try {
        switch (message) {
        case WM_INITDIALOG:
            return menu->Open();
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            menu->FollowContrast(message == WM_SYSCOLORCHANGE);
            return FALSE;
        case WM_ERASEBKGND:
            if (menu->highContrast) {
                // No picture behind the buttons' names: the window's own colour.
                RECT all;
                GetClientRect(window, &all);
                FillRect(reinterpret_cast<HDC>(wParam), &all, GetSysColorBrush(COLOR_WINDOW));
                return TRUE;
            }
            menu->background.Draw(reinterpret_cast<HDC>(wParam), menu->ClientWidth(),
                                  menu->ClientHeight());
            return TRUE;
        case kDpiChanged:
            // Moved to a monitor of another scale (per-monitor awareness).
            menu->ChangeScale(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            return menu->DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_COMMAND:
            menu->Command(LOWORD(wParam));
            return FALSE;
        case WM_MOUSEMOVE:
            for (OCSkinButton& button : menu->buttons) {
                if (button.highlighted) {
                    SetFocus(button.window);
                    button.highlighted = false;
                    // Off the button: coming back onto it is a new entry.
                    menu->entered = nullptr;
                }
            }
            return FALSE;
        case WM_TIMER:
            if (wParam != kSoundsTimer)
                return FALSE;
            KillTimer(window, kSoundsTimer);
            menu->ReadSounds();
            return TRUE;
        case kOpened:
            // The pointer entering the button that holds the first focus is an entry.
            menu->entered = nullptr;
            menu->soundsReady = true;
            return TRUE;
        default:
            return FALSE;
        }
    } catch (...) {
        menu->Defer();
        return FALSE;
    }
}

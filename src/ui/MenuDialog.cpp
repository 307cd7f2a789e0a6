/*
 * Shows the launcher's menu of picture buttons and carries out what the player picks.
 * RunMenuDialog runs the dialog; MenuDialogProc hands its messages to InitMenu for the set-up, to
 * DrawItem for the faces and to Command for the clicks. The product's settings, the background and
 * the buttons are globals shared by these steps, and InitMenu has to fill them before anything is
 * drawn or clicked. An exception caught in MenuDialogProc waits in g_deferred until the dialog's
 * loop has returned.
 */
#include "MenuDialog.h"

#include "OCSkinButton.h"
#include "base/DisplayText.h"
#include "base/OCException.h"
#include "core/MenuLayout.h"
#include "launcher/OCProductInfo.h"

#include <exception>

OCDialog* g_menuDialog = nullptr;

namespace {

using namespace menu;

// The first exception caught while the menu ran; empty at other times.
std::exception_ptr g_deferred;

// Keeps the menu from taking clicks and keys while a command runs. Back has to follow, unless the
// dialog ends.
void Busy(HWND dialog)
{
    EnableWindow(dialog, FALSE);
}

void Back(HWND dialog, bool show)
{
    // Enabled before it comes to the front, because a disabled window cannot take the keyboard
    // focus.
    EnableWindow(dialog, TRUE);
    if (show)
        ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
}

// The buttons that fit the install state show, the others hide.
void ShowButtonsFor(HWND dialog, bool installed)
{
    for (const Button& button : kButtons)
        ShowWindow(GetDlgItem(dialog, button.id), IsVisible(button, installed) ? SW_SHOW : SW_HIDE);
}

BOOL InitMenu(HWND dialog, OCDialog* menu)
{
    menu->window = dialog;
    g_menuDialog = menu;
    // The title, the install state and the button names below are used only after the settings are
    // read.
    g_productInfo.ReadSettings();
    g_productInfo.ownerWindow = dialog;
    SetWindowTextFrom932(dialog, g_productInfo.windowTitle.GetText());
    const bool installed = g_productInfo.IsInstalled();

    g_background.Load("back.png");
    const int w = g_background.GetWidth();
    const int h = g_background.GetHeight();
    // The frame and caption are added around the picture: 640 by 480 with 3 pixel frames and a 19
    // pixel caption gives 646 by 505. CenterOverParent reads this size later, so it is set first.
    MoveWindow(dialog, 0, 0, w + 2 * GetSystemMetrics(SM_CXDLGFRAME),
               h + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME), FALSE);
    SetForegroundWindow(dialog);

    // One index serves kButtons, g_menuButtons and buttonNames, so the three must keep the same
    // order. Command also counts on it: 0 starts the game, 1 installs, 2 is DirectX, 3 uninstalls
    // and 4 exits.
    for (int n = 0; n < kMenuButtonCount; ++n) {
        const Button& row = kButtons[n];
        g_menuButtons[n].Attach(dialog, row.id, row.pictures[0], row.pictures[1], row.pictures[2],
                                row.x, row.y);
        // What a screen reader says; the face stays the picture.
        if (!g_productInfo.buttonNames[n].IsEmpty())
            SetWindowTextFrom932(g_menuButtons[n].window, g_productInfo.buttonNames[n].GetText());
    }
    ShowButtonsFor(dialog, installed);
    menu->CenterOverParent();
    // The buttons show their focus as picture 2. Without this, a dialog used only with the
    // mouse hides focus cues, and some systems then report no ODS_FOCUS to owner-drawn
    // buttons, so hovering would never highlight.
    SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return TRUE;
}

BOOL DrawItem(const DRAWITEMSTRUCT* item)
{
    int state;
    // A change of the pressed state decides alone, before focus is looked at: a released button
    // gets state 0 even while it holds the focus.
    if (item->itemAction & ODA_SELECT) {
        state = (item->itemState & ODS_SELECTED) ? 1 : 0;
    } else if (item->itemState & ODS_FOCUS) {
        state = 1;
    } else if (item->itemState & ODS_DISABLED) {
        return FALSE;
    } else {
        state = 0;
    }
    // The ids must run on from kGameStart in the order of g_menuButtons. Any other id falls back
    // to button 0, which keeps the index inside the array.
    int number = static_cast<int>(item->CtlID) - kGameStart;
    if (number < 0 || number >= kMenuButtonCount)
        number = 0;
    g_menuButtons[number].Draw(item->hDC, state);
    return TRUE;
}

// A program that could not start: the player hears why, and the menu comes back.
template <typename Action>
void Reporting(HWND dialog, Action action)
{
    // After an OCErrorException is shown, control returns normally, so Command still reaches Back.
    // Other exceptions pass through to MenuDialogProc, which ends the menu.
    try {
        action();
    } catch (const OCErrorException& error) {
        error.Show(dialog);
    }
}

void Command(HWND dialog, int command)
{
    switch (command) {
    case kGameStart: {
        g_menuButtons[0].DrawClicked();
        Busy(dialog);
        // Stays false when the game is not installed or its start raised an error; the menu closes
        // only after a successful start.
        bool started = false;
        if (g_productInfo.IsInstalled())
            Reporting(dialog, [&] { started = g_productInfo.StartGame(); });
        if (started) {
            EndDialog(dialog, 0);
            break;
        }
        Back(dialog, false);
        break;
    }
    case kInstall:
        g_menuButtons[1].DrawClicked();
        Busy(dialog);
        ShowWindow(dialog, SW_HIDE);
        Reporting(dialog, [] { RunFromSource(g_productInfo.installProgram.GetText()); });
        Back(dialog, true);
        // The state is asked again instead of taken from the installer, so a cancelled
        // installation leaves the buttons as they were.
        if (g_productInfo.IsInstalled())
            ShowButtonsFor(dialog, true);
        break;
    case kDirectX: {
        g_menuButtons[2].DrawClicked();
        Busy(dialog);
        const int needed = g_productInfo.InstallDirectX();
        // The menu is still disabled while a restart is offered; Back comes after the answer.
        g_productInfo.OfferRestart(needed);
        Back(dialog, false);
        break;
    }
    case kUninstall:
        g_menuButtons[3].DrawClicked();
        Busy(dialog);
        ShowWindow(dialog, SW_HIDE);
        Reporting(dialog, [] { RunFromSource(g_productInfo.uninstallProgram.GetText()); });
        Back(dialog, true);
        if (!g_productInfo.IsInstalled())
            ShowButtonsFor(dialog, false);
        break;
    case kExit:
        g_menuButtons[4].DrawClicked();
        EndDialog(dialog, 0);
        break;
    case IDCANCEL:
    case IDCLOSE:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
}

} // namespace

// Must be called inside a catch block, since it takes the current exception. A later exception
// does not replace the first, but still ends the dialog. The window passed in is used only when no
// menu window is recorded.
void DeferException(HWND window)
{
    if (!g_deferred)
        g_deferred = std::current_exception();
    HWND dialog = g_menuDialog && g_menuDialog->window ? g_menuDialog->window : window;
    if (dialog)
        EndDialog(dialog, 0);
}

INT_PTR CALLBACK MenuDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Exceptions never cross the system's dialog loop: the menu ends and RunMenuDialog
    // raises them again.
    try {
        switch (message) {
        case WM_INITDIALOG:
            return InitMenu(window, reinterpret_cast<OCDialog*>(lParam));
        case WM_ERASEBKGND:
            g_background.Draw(reinterpret_cast<HDC>(wParam));
            // TRUE marks the message as handled, so the default erasing does not paint over the
            // picture.
            return TRUE;
        case WM_DRAWITEM:
            return DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_COMMAND:
            Command(window, LOWORD(wParam));
            return FALSE;
        // Moves over an enabled button go to that button's own window, so this one means the
        // pointer is on the background. Clearing the flag lets the next WM_PAINT show the normal
        // face.
        case WM_MOUSEMOVE:
            for (OCSkinButton& button : g_menuButtons) {
                if (button.highlighted) {
                    SetFocus(button.window);
                    button.highlighted = 0;
                }
            }
            return FALSE;
        default:
            return FALSE;
        }
    } catch (...) {
        DeferException(window);
        return FALSE;
    }
}

INT_PTR RunMenuDialog()
{
    OCDialog menu(kMenuTemplate, nullptr, MenuDialogProc);
    const INT_PTR result = menu.Run();
    g_menuDialog = nullptr;
    if (g_deferred) {
        // The global is emptied before the exception is raised, so that the next run does not
        // raise it again; the local copy keeps it alive.
        std::exception_ptr error = g_deferred;
        g_deferred = nullptr;
        std::rethrow_exception(error);
    }
    return result;
}

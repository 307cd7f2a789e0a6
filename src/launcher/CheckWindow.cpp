/*
 * Runs the disc check behind a modal window and turns its result into a yes or no for the
 * installer. CheckBeforeInstall starts the workers and then runs the window, whose timer polls
 * their progress until they end or a cancelled check has had its grace time. The window's thread
 * does no reading or hashing; it shares only the DiscCheck object with the workers. The check must
 * be started before the window runs, because an unstarted one never reports that it has finished.
 * Findings are read after Wait, which is what builds them.
 */
#include "CheckWindow.h"

#include "base/Unicode.h"
#include "core/SumsList.h"
#include "ui/DisplayText.h"
#include "ui/Prompts.h"

using texts::Text;

namespace {

const UINT_PTR kTimer = 1;
// After Cancel the window waits this long for the workers; a read that takes longer is left
// to end on its own.
const DWORD kCancelGrace = 1000;
const size_t kListedFindings = 8;

// Decimal digits, put in from the last to the first: 305 grows as "5", "05", "305". The loop tests
// at its end so that 0 still gives "0".
std::wstring Number(uint64_t value)
{
    std::wstring text;
    do {
        text.insert(text.begin(), static_cast<wchar_t>(L'0' + value % 10));
        value /= 10;
    } while (value);
    return text;
}

// A listed path as a Windows dialog names a file: backslashes between folders.
std::wstring ShownPath(const std::string& utf8)
{
    std::wstring path = WideFromUtf8(utf8);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// Rounds up to whole units of 2^20 bytes: 0 stays 0, 1 byte shows as 1, and 1048577 bytes show as
// 2.
std::wstring Megabytes(uint64_t bytes)
{
    return Number((bytes + (1u << 20) - 1) >> 20);
}

} // namespace

// The texts are kept by reference and must outlive the window. The check is created here but not
// started.
OCCheckWindow::OCCheckWindow(HWND owner, const char* folder, const OCTexts& texts,
                             const disccheck::Options& options)
    : OCDialog(kCheckTemplate, owner, Procedure),
      check(*new disccheck::DiscCheck(folder, options)),
      texts(texts)
{
}

OCCheckWindow::~OCCheckWindow()
{
    // Asks the workers to stop and drops this window's reference; whoever drops the last one
    // deletes the check. Deleting it here directly would pull it from under a worker that is still
    // in a read.
    disccheck::DiscCheck::Abandon(&check);
}

void OCCheckWindow::Open()
{
    SetWindowWideText(window, texts.Get(Text::CheckCaption));
    SetWindowWideText(GetDlgItem(window, IDCANCEL), texts.Get(Text::CheckCancel));
    if (texts.RightToLeft())
        SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_RTLREADING);
    // Fills the texts at once instead of leaving them blank until the first tick.
    Update();
    CenterOverParent();
    SetTimer(window, kTimer, 100, nullptr);
}

void OCCheckWindow::Update()
{
    // One copy, taken under the check's lock, so that the numbers and the file name belong
    // together.
    const disccheck::Progress now = check.Current();
    // Once cancelling, the text set by the Cancel command has to stay.
    if (!cancelling)
        SetWindowWideText(
            GetDlgItem(window, kCheckProgressText),
            texts.Format(Text::CheckProgress, {Megabytes(now.done), Megabytes(now.total)}));
    if (now.file != shown.file)
        SetWindowWideText(GetDlgItem(window, kCheckFileText), ShownPath(now.file));
    // No erase is asked for, because DrawBar paints the whole rectangle itself.
    if (now.done != shown.done || now.total != shown.total)
        InvalidateRect(GetDlgItem(window, kCheckBar), nullptr, FALSE);
    shown = now;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x2E8 it
    // is 1000, just enough to end the wait.
    if (check.Finished() || (cancelling && GetTickCount() - cancelledAt >= kCancelGrace)) {
        KillTimer(window, kTimer);
        End(check.Cancelled() ? Cancelled : Finished);
    }
}

// Paints from shown, the last copy Update took. The total stays 0 until the reader has added up
// the sizes, and the bar is empty until then. With a width of 200, 30 bytes of 120 fill 50 pixels.
void OCCheckWindow::DrawBar(const DRAWITEMSTRUCT* item)
{
    RECT all = item->rcItem;
    RECT filled = all;
    const int width = all.right - all.left;
    filled.right = all.left + (shown.total ? static_cast<int>(static_cast<double>(width) *
                                                              static_cast<double>(shown.done) /
                                                              static_cast<double>(shown.total))
                                           : 0);
    // More bytes can be read than were counted beforehand, for instance if a file grew meanwhile.
    if (filled.right > all.right)
        filled.right = all.right;
    RECT rest = all;
    rest.left = filled.right;
    FillRect(item->hDC, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
    FillRect(item->hDC, &rest, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(item->hDC, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
}

INT_PTR CALLBACK OCCheckWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<OCCheckWindow*>(
        message == WM_INITDIALOG ? OCDialog::Attach(window, lParam) : OCDialog::FromWindow(window));
    // Messages that arrive before WM_INITDIALOG has tied the object to the window find none.
    if (!self)
        return FALSE;
    // No exception may travel back through the system code that calls this procedure.
    try {
        switch (message) {
        case WM_INITDIALOG:
            self->Open();
            return TRUE;
        case WM_TIMER:
            self->Update();
            return TRUE;
        case WM_DRAWITEM:
            self->DrawBar(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND:
            // A second IDCANCEL, which the Esc key can also send, must not restart the grace time.
            if (LOWORD(wParam) == IDCANCEL && !self->cancelling) {
                // The workers stop after the piece at hand; the timer ends the window then.
                self->cancelling = true;
                self->cancelledAt = GetTickCount();
                self->check.Cancel();
                EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
                SetWindowWideText(GetDlgItem(window, kCheckProgressText),
                                  self->texts.Get(Text::CheckCancelling));
            }
            return TRUE;
        default:
            return FALSE;
        }
    } catch (...) {
        self->check.Cancel();
        self->Defer();
        return FALSE;
    }
}

std::wstring DescribeFindings(const std::vector<disccheck::Finding>& findings, const OCTexts& texts)
{
    std::wstring list;
    for (size_t i = 0; i < findings.size() && i < kListedFindings; ++i) {
        // Indexed by the numeric value of the problem, so the order here must match that
        // enumeration.
        static const Text kProblemTexts[] = {Text::CheckDamaged, Text::CheckUnreadable,
                                             Text::CheckMissing, Text::CheckNameUnusable};
        if (!list.empty())
            list += L'\n';
        list += texts.Format(kProblemTexts[static_cast<int>(findings[i].problem)],
                             {ShownPath(findings[i].path)});
    }
    // With 11 findings, 8 are listed and the last line speaks of 3 more; with exactly 8 there is
    // no such line.
    if (findings.size() > kListedFindings)
        list += L'\n' + texts.Format(Text::CheckMore, {Number(findings.size() - kListedFindings)});
    return list;
}

bool CheckBeforeInstall(HWND owner, const char* folder, const OCTexts& texts,
                        const disccheck::Options& options)
{
    // The second button, No, is the default, so that pressing Enter by habit does not start the
    // installer.
    const UINT ask = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
    OCCheckWindow window(owner, folder, texts, options);
    // Without a usable list nothing can be checked, so the player decides at once and no progress
    // window is shown.
    if (!window.check.Start())
        return ShowMessage(owner,
                           texts.Format(Text::CheckListDamaged, {WideFromUtf8(sums::kListName)}),
                           texts.Get(Text::CheckCaption), ask, texts) == IDYES;
    const INT_PTR outcome = window.Run();
    // A window that could not be made leaves the check to end unseen. After Cancel (or an
    // error) the workers are asked to stop, and a read that does not return within a second is
    // abandoned with them: the window's end lets the check go.
    if (outcome != OCCheckWindow::Finished && outcome != -1) {
        window.check.Cancel();
        return false;
    }
    // Needed even when the window saw the workers finish: Wait also sorts what they noted into the
    // findings read next.
    window.check.Wait();
    const std::vector<disccheck::Finding>& findings = window.check.Findings();
    if (findings.empty())
        return true;
    return ShowMessage(owner,
                       texts.Format(Text::CheckProblems, {DescribeFindings(findings, texts)}),
                       texts.Get(Text::CheckCaption), ask, texts) == IDYES;
}

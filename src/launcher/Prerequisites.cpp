#include "Prerequisites.h"

#include "StartProgram.h"
#include "base/Handles.h"
#include "base/OCPath.h"
#include "base/Unicode.h"
#include "ui/DisplayText.h"
#include "ui/Prompts.h"

namespace {

// What the player is told is being installed: the pack's name, else the settings', else the
// program's file name.
std::wstring NameOf(const collection::Prerequisite& p, const OCTexts& texts)
{
    const std::wstring& packed = texts.prerequisiteNames[p.number - 1];
    if (!packed.empty())
        return packed;
    if (!p.name.empty())
        return WideFrom(p.name, 932);
    OCString program;
    SplitCommandLine(p.run.c_str(), program, nullptr);
    return WideFromAnsi(program.GetText());
}

// A small bordered window with one line, centred where the menu was.
class Notice {
public:
    Notice(HWND menu, const std::wstring& text)
    {
        RECT r = {};
        GetWindowRect(menu, &r);
        const int w = 360, h = 64;
        window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "",
                                 WS_POPUP | WS_BORDER | SS_CENTER | SS_CENTERIMAGE,
                                 (r.left + r.right - w) / 2, (r.top + r.bottom - h) / 2, w, h,
                                 nullptr, nullptr, nullptr, nullptr);
        if (!window)
            return;
        SendMessageA(window, WM_SETFONT, SendMessageA(menu, WM_GETFONT, 0, 0), FALSE);
        SetWindowWideText(window, text);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;
    ~Notice()
    {
        if (window)
            DestroyWindow(window);
    }

private:
    HWND window = nullptr;
};

} // namespace

bool RunForExitCode(const char* sourceFolder, const char* setting, DWORD& exitCode)
{
    OCHandle process;
    if (!StartFromSource(sourceFolder, setting, process))
        return false;
    WaitAnsweringSentMessages(process.Get());
    exitCode = 0;
    if (!GetExitCodeProcess(process.Get(), &exitCode))
        exitCode = static_cast<DWORD>(-1);
    return true;
}

bool RunPrerequisites(HWND menu, const char* sourceFolder,
                      const std::vector<const collection::Prerequisite*>& list,
                      OCProductInfo& machine, const OCTexts& texts, bool& restartNeeded)
{
    using texts::Text;
    for (const collection::Prerequisite* p : list) {
        // Its own detection: nothing runs where the runtime is there already.
        if (p->hasUnless && extra::Holds(machine, p->unless))
            continue;
        const std::wstring name = NameOf(*p, texts);
        DWORD code = 0;
        bool started = false;
        {
            const Notice notice(menu, texts.Format(Text::PrerequisiteRunning, {name}));
            started = RunForExitCode(sourceFolder, p->run.c_str(), code);
        }
        const collection::Outcome outcome =
            started ? collection::Classify(*p, code) : collection::Outcome::Failed;
        if (outcome == collection::Outcome::RestartNeeded)
            restartNeeded = true;
        if (outcome != collection::Outcome::Failed)
            continue;
        if (ShowMessage(menu, texts.Format(Text::PrerequisiteFailed, {name}), L"",
                        MB_YESNO | MB_ICONWARNING, texts) != IDYES)
            return false;
    }
    return true;
}

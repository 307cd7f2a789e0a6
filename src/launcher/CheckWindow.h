#pragma once

#include "DiscCheck.h"
#include "ui/OCDialog.h"
#include "ui/OCTexts.h"

#include <string>
#include <vector>

const int kCheckTemplate = 113;
const int kCheckProgressText = 1100;
const int kCheckFileText = 1101;
const int kCheckBar = 1102;

// The disc check's window: the bytes checked of all, the file being read, a bar and Cancel.
// It only shows what the workers report (a timer asks them ten times a second), so the menu's
// thread stays free to draw and answer.
class OCCheckWindow : public OCDialog {
public:
    enum Outcome { Finished = 1, Cancelled = 2 };
    OCCheckWindow(HWND owner, const char* folder, const OCTexts& texts,
                  const disccheck::Options& options = disccheck::Options());
    ~OCCheckWindow();
    OCCheckWindow(const OCCheckWindow&) = delete;
    OCCheckWindow& operator=(const OCCheckWindow&) = delete;

    // Made with new and abandoned at the end: a worker stuck in a read keeps it alive, and
    // the window and the menu go on without waiting for it.
    disccheck::DiscCheck& check;
    const OCTexts& texts;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Open();
    void Update();
    void DrawBar(const DRAWITEMSTRUCT* item);
    bool cancelling = false;
    DWORD cancelledAt = 0;
    disccheck::Progress shown;
};

// The box's list of what is wrong: the first few files, each with its problem, then how many
// more.
std::wstring DescribeFindings(const std::vector<disccheck::Finding>& findings,
                              const OCTexts& texts);

// The step before the installer: checks the disc folder against its list with the window, then
// asks the player when something is wrong. True when the installer is to start: all good, or
// the player chose to install anyway; false after Cancel or No.
bool CheckBeforeInstall(HWND owner, const char* folder, const OCTexts& texts,
                        const disccheck::Options& options = disccheck::Options());

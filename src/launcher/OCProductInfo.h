#pragma once

#include "archive/OCFile.h"
#include "base/Handles.h"
#include "base/OCString.h"
#include "core/Collection.h"
#include "core/ExtraButtons.h"
#include "core/MenuLayout.h"
#include "core/Words.h"
#include "ui/OCTexts.h"

#include <vector>

// The product the disc serves, from section "install" of install.ini: the menu's title,
// whether the product is installed, and the start of the installed game. A collection's other
// products ([Product2] ..) and the runtimes before an installer ([Prerequisite1] ..) come with
// it; as the machine the buttons are shown by, it answers each product's state and the
// publisher's conditions from the registry.
class OCProductInfo : public extra::Machine {
public:
    ~OCProductInfo() override = default;

    // A settings file that cannot be opened goes to the prompt.
    void ReadSettings(OCOpenPrompt* prompt = nullptr);
    // True while the product's key under the system's uninstall list exists: under
    // HKEY_LOCAL_MACHINE (either view), else under HKEY_CURRENT_USER (installed for one user).
    bool IsInstalled();
    // Product 1 (the main game) or one of [Product2] ..; false for one the disc lacks.
    bool Installed(int product) override;
    // A registry key or value, or a file in the main game's folder (its execute's program's).
    bool Holds(const collection::Condition& condition) override;
    // [Product<n>] of the disc, null for 1 and for one it lacks.
    const collection::Product* Product(int number) const;
    // Starts a product's installed game as StartGame does the main one's.
    bool StartGame(int product);
    // Starts the game from the command line its installer left in the registry, without
    // waiting. True when the product's key could be opened and the game started (or the key
    // names no command); throws OCErrorException naming the command when it cannot start.
    bool StartGame();
    // The DirectX action of the menu, with its questions and failures told to the player:
    // true when a restart is needed. The set-up files are looked for in the source folder too.
    bool InstallDirectX(const char* sourceFolder, const OCTexts& texts);
    // The restart prompt, when needed: the system's own, else the program's question.
    void OfferRestart(bool needed, const OCTexts& texts);

    HWND ownerWindow = nullptr;
    // The settings' title in the program's Japanese words (paktool's check shows the same).
    OCString windowTitle;
    OCString name;
    OCString title;
    OCString brand;
    OCString guid;
    OCString installProgram;
    OCString uninstallProgram;
    OCString version;
    // The buttons' names for screen readers; empty keeps the dialog template's words.
    OCString buttonNames[menu::kButtonCount];
    // CheckDisc=1: INSTALL first checks the disc against its list of sums.
    bool checkDisc = false;
    // Sounds=0: the menu plays none of its sounds.
    bool sounds = true;
    // The publisher's own buttons (sections [Button1] .. [Button8]).
    std::vector<extra::Button> extraButtons;
    // The five buttons' places and the hidden DirectX button ([Layout]).
    menu::Layout layout = menu::ReadLayout("", ini::Cp932Rules());
    words::Style words;                        // [Words]: the buttons' words, drawn by the menu
    std::vector<collection::Product> products; // [Product2] .. [Product8]
    std::vector<collection::Prerequisite> prerequisites; // [Prerequisite1] .. [Prerequisite8]
};

extern const char* const kSettingsFile;

// The folder of the program that a command line starts: the game's working directory.
void GetCommandFolder(const char* commandLine, OCString& folder);

// Runs a program of the source folder and waits for its end. The setting may carry arguments
// behind the file name; a file name with blanks is given in double quotes. A path too long
// for the ANSI calls is used in its short form. False, with the system's error, when it cannot
// be started (INSTALL says nothing then, as it always has; a publisher's Run button does).
bool RunFromSource(const char* sourceFolder, const char* fileName);
// Its start alone: the program of the source folder started in its own folder, as above.
bool StartFromSource(const char* sourceFolder, const char* fileName, OCHandle& process);
// Waits for the process to end while answering the messages other programs send to this
// thread's windows.
void WaitAnsweringSentMessages(HANDLE process);

#pragma once

#include "MenuSounds.h"
#include "MenuWords.h"
#include "OCProductInfo.h"
#include "core/ExtraButtons.h"
#include "core/MenuLayout.h"
#include "graphics/OCImage.h"
#include "ui/OCDialog.h"
#include "ui/OCSkinButton.h"
#include "ui/Prompts.h"

#include <string>

const int kMenuTemplate = 112;
// The timer that reads the sounds once the window has shown and painted.
const UINT_PTR kSoundsTimer = 1;

// Whether Windows' high-contrast mode is on (SPI_GETHIGHCONTRAST).
bool SystemHighContrast();
const int kMenuButtonCount = menu::kButtonCount;

// The menu: the product it serves, its background and five buttons, the source folder the
// installer and uninstaller are started from, and (in OCDialog) an exception held until the
// dialog has returned. Menu mode owns it; the dialog procedure finds it through its window.
class OCMenu : public OCDialog, private OCButtonListener {
public:
    // The texts stay the caller's, and must outlive the menu.
    OCMenu(const char* sourceFolder, const OCTexts& texts);

    // 0 however the menu is closed, -1 when the dialog cannot be made. An exception raised
    // inside the menu's window procedures ends the menu and is raised again from here.
    INT_PTR Run() { return OCDialog::Run(); }

    OCString sourceFolder;
    const OCTexts& texts;
    OCProductInfo product;
    OCDibImage background;
    OCBackdrop backdrop; // the background as drawn, under see-through buttons
    OCMenuWords words;   // the buttons' words, where install.ini has [Words]
    // The five, then the publisher's own (ButtonCount() in all).
    OCSkinButton buttons[kMenuButtonCount + extra::kMaxButtons];
    int ButtonCount() const;
    OCFileBoxPrompt filePrompt;
    // The picture for the screen's scale as lang::PictureSources orders them (the language's
    // own first, 2x forms only on a screen scaled up): its name, and in pictureScale its own
    // scale (200 for a 2x form, else 100).
    std::string ScaledPicture(const char* name, int& pictureScale) const;
    // The same with 2x forms or without.
    std::string ScaledPicture(const char* name, int& pictureScale, bool larger) const;

    // High contrast: asked when the menu opens and again when the settings or the system's
    // colours change. The question goes through here (tests answer it: Wine's answer is
    // always off).
    bool (*highContrastQuery)() = SystemHighContrast;
    bool highContrast = false;

    // Read once the window has painted (a timer's message comes after every paint), or at the
    // first entry or press if that comes first; never before the first picture: the question
    // for devices starts the system's sound side. Unless install.ini says Sounds=0. M mutes
    // them.
    OCMenuSounds sounds;

    int scale = 100; // the screen's, in percent of 96 dots per inch
    int backgroundScale = 100;
    // The client area: the background at the screen's scale.
    int ClientWidth() const;
    int ClientHeight() const;

private:
    void Entered(OCSkinButton& button) override;
    bool KeyPressed(OCSkinButton& button, WPARAM key) override;
    // The button the pointer or focus entered last (null: none, or the pointer left it), and
    // whether the menu is open: the first focus the dialog gives is no player's move.
    HWND entered = nullptr;
    bool soundsReady = false;
    bool soundsRead = false;
    void ReadSounds();
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The dialog's own text answered in UTF-16, as screen readers and other programs ask.
    static LRESULT CALLBACK TextProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    WindowSubclass textSubclass;
    BOOL Open();
    BOOL DrawItem(const DRAWITEMSTRUCT* item);
    void Command(int command);
    void ShowButtonsFor(bool installed);
    // Asks the question again and redraws everything when the answer or the colours changed.
    void FollowContrast(bool colorsChanged);
    // A button's name: the window's text for screen readers, and its face in high contrast.
    void NameButton(OCSkinButton& button, const std::wstring& wide, const std::string& cp932);
    void Busy();
    void Back(bool show);
    // The installer or uninstaller, with the menu hidden until it ends.
    // failure, when given, gets the system's error code when the program could not start.
    void RunHidden(OCSkinButton& button, const OCString& program, DWORD* failure = nullptr);
    void AddExtraButtons(OCSkinButtonGroup group);
    // A button's pictures for the screen's scale (looked up once) and its place.
    struct ButtonPictures {
        std::string names[3];
        // The highlighted and clicked pictures' places, looked up when first drawn.
        std::vector<std::string> places[3];
        int scale = 100; // the pictures' own: 200 for a 2x set
        int x = 0, y = 0;
    };
    ButtonPictures ChoosePictures(int n) const;
    void AttachButton(int n, int id, OCSkinButtonGroup group);
    // The window at the current scale: at the screen's top left, or centred.
    void SizeToBackground(bool centred = false);
    void ChangeScale(int dpi, const RECT* suggested);
    // A publisher's button pressed: its document, folder or address through the shell.
    void OpenExtra(int index);
    // A publisher's Product= button: its product's installer (after its runtimes), its game or
    // its uninstaller, as the five buttons do for the main game.
    void ProductButton(int index);
    // The runtimes, then the installer; a restart a runtime asked for offered once after it.
    void Install(OCSkinButton& button, const OCString& program,
                 const std::vector<const collection::Prerequisite*>& runtimes);
    // A document no program on this computer opens: said so, and where Windows has its
    // "Open with" dialog, offered.
    void OfferOpenWith(const OCString& path, const std::wstring& shown);
    void RunExtra(int index);
    // A program that could not start: the player hears why, and the menu comes back.
    template <typename Action>
    void Reporting(Action action);
};

#include "OCProductInfo.h"

#include "core/MenuLayout.h"
#include "core/Settings.h"

#include "StartProgram.h"
#include "archive/OCFile.h"
#include "archive/OCIniFile.h"
#include "base/AnsiPaths.h"
#include "base/Handles.h"
#include "base/OCException.h"
#include "base/OCPath.h"
#include "base/OCRegKey.h"
#include "directx/DirectXSetup.h"
#include "directx/DirectXVersion.h"
#include "ui/DisplayText.h"
#include "ui/Prompts.h"

const char* const kSettingsFile = "install.ini";

namespace {

const char* const kCannotStart = "プログラムを起動できませんでした。\n%s";

const char* const kDirectXCaption = "DirectX インストールエラー";

const char* const kUninstallList = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Opens the key in the first registry view that has it: HKEY_LOCAL_MACHINE's views, then
// (where asked) HKEY_CURRENT_USER's, where an installer for one user writes.
bool OpenInAnyView(OCRegKey& key, const char* subkey, bool currentUserToo = true)
{
    REGSAM views[2];
    const int count = RegistryViews(views);
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (int i = 0; i < count; ++i) {
            if (key.Open(root, subkey, views[i]))
                return true;
        }
        if (!currentUserToo)
            break;
    }
    return false;
}

// A key of one root in either view (64-bit Windows keeps two): either one has it.
bool OpenUnder(OCRegKey& key, HKEY root, const char* subkey)
{
    REGSAM views[2];
    const int count = RegistryViews(views);
    for (int i = 0; i < count; ++i) {
        if (key.Open(root, subkey, views[i]))
            return true;
    }
    return false;
}

bool StartFromKey(const char* brand, const char* name);

} // namespace

void OCProductInfo::ReadSettings(OCOpenPrompt* prompt)
{
    // In this order; the names are the settings' (core/Settings.h).
    using settings::Id;
    using settings::Key;
    const char* const section = settings::SectionName(settings::Section::Install);
    const struct {
        Id id;
        OCString& field;
    } reads[] = {{Id::Name, name},
                 {Id::Brand, brand},
                 {Id::Title, title},
                 {Id::Version, version},
                 {Id::Guid, guid},
                 {Id::Install, installProgram},
                 {Id::Uninstall, uninstallProgram}};
    // Read once when it opens (each open lists and reads the archives afresh). Missing, each
    // read asks with its prompt, as the menu has always read them.
    OCIniFile ini;
    OCString content;
    const auto readQuietly = [&content] {
        OCFile file;
        if (!file.OpenQuietly(kSettingsFile))
            return false;
        ReadAll(content, file);
        return true;
    };
    const bool found = readQuietly();
    for (const auto& read : reads) {
        if (found)
            ini.FindValue(section, Key(read.id), read.field, content);
        else
            ini.ReadValue(section, Key(read.id), read.field, kSettingsFile, prompt);
    }
    // Optional words that came later: after the prompts, one more read and no more prompts.
    if (found || readQuietly()) {
        for (int n = 0; n < menu::kButtonCount; ++n)
            ini.FindValue(section, menu::kButtons[n].nameSetting, buttonNames[n], content);
        OCString check;
        ini.FindValue(section, Key(Id::CheckDisc), check, content);
        checkDisc = ini::IsSwitchOn(check.GetText());
        OCString soundSetting;
        ini.FindValue(section, Key(Id::Sounds), soundSetting, content);
        sounds = ini::IsSwitchOn(soundSetting.GetText(), nullptr, true);
        extraButtons = extra::ReadButtons(content.GetText(), SystemRules());
        layout = menu::ReadLayout(content.GetText(), SystemRules());
        words = words::ReadStyle(content.GetText(), SystemRules());
        products = collection::ReadProducts(content.GetText(), SystemRules());
        prerequisites = collection::ReadPrerequisites(content.GetText(), SystemRules());
    }
    if (guid.IsEmpty())
        guid.Assign(brand);
    windowTitle.Assign(menu::WindowTitle(title.GetText(), version.GetText()).c_str());
}

bool OCProductInfo::IsInstalled()
{
    OCString path;
    path.Format("%s\\%s", kUninstallList, guid.GetText());
    OCRegKey key;
    return OpenInAnyView(key, path.GetText());
}

const collection::Product* OCProductInfo::Product(int number) const
{
    for (const collection::Product& p : products) {
        if (p.number == number)
            return &p;
    }
    return nullptr;
}

bool OCProductInfo::Installed(int product)
{
    if (product == 1)
        return IsInstalled();
    const collection::Product* p = Product(product);
    if (!p)
        return false;
    OCString path;
    path.Format("%s\\%s", kUninstallList, p->UninstallKey().c_str());
    OCRegKey key;
    return OpenInAnyView(key, path.GetText());
}

bool OCProductInfo::Holds(const collection::Condition& condition)
{
    using Kind = collection::Condition::Kind;
    if (condition.kind == Kind::Installed || condition.kind == Kind::NotInstalled)
        return Installed(condition.product) == (condition.kind == Kind::Installed);
    OCRegKey key;
    if (condition.kind == Kind::Key || condition.kind == Kind::Value) {
        const HKEY root = condition.root == collection::Root::CurrentUser ? HKEY_CURRENT_USER
                                                                          : HKEY_LOCAL_MACHINE;
        // Both views are asked: a key in either one is there.
        if (condition.kind == Kind::Key)
            return OpenUnder(key, root, condition.key.c_str());
        REGSAM views[2];
        const int count = RegistryViews(views);
        for (int i = 0; i < count; ++i) {
            if (key.Open(root, condition.key.c_str(), views[i]) &&
                key.HasValue(condition.valueName.c_str()))
                return true;
        }
        return false;
    }
    // file: inside the main game's folder, the folder of the program its execute names.
    OCString path;
    path.Format("SOFTWARE\\%s\\%s", brand.GetText(), name.GetText());
    OCString commandLine, folder;
    if (!OpenInAnyView(key, path.GetText()) || !key.QueryText("execute", commandLine))
        return false;
    GetCommandFolder(commandLine.GetText(), folder);
    if (folder.IsEmpty())
        return false;
    if (!EndsWithBackslash(folder.GetText()))
        folder.Append("\\");
    folder.Append(condition.file.c_str());
    const DWORD attributes = GetFileAttributesA(folder.GetText());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool OCProductInfo::StartGame(int product)
{
    if (product == 1)
        return StartGame();
    const collection::Product* p = Product(product);
    return p && StartFromKey(p->brand.c_str(), p->name.c_str());
}

bool OCProductInfo::StartGame()
{
    return StartFromKey(brand.GetText(), name.GetText());
}

namespace {

bool StartFromKey(const char* brand, const char* name)
{
    OCString path;
    path.Format("SOFTWARE\\%s\\%s", brand, name);
    OCRegKey key;
    if (!OpenInAnyView(key, path.GetText()))
        return false;
    // Any length, and REG_EXPAND_SZ as Windows expands it ("%ProgramFiles%\\Game\\game.exe").
    OCString commandLine;
    key.QueryText("execute", commandLine);
    key.Close();
    if (commandLine.IsEmpty())
        return true;

    OCString folder;
    GetCommandFolder(commandLine.GetText(), folder);
    // A folder that is gone (the game moved away) would stop the start as well: the error
    // names the command either way.
    if (!FitAnsiPath(folder) ||
        !StartProgram(commandLine.GetText(), folder.IsEmpty() ? nullptr : folder.GetText(),
                      nullptr)) {
        throw OCErrorException(texts::Text::CannotStart, commandLine.GetText());
    }
    return true;
}

} // namespace

void GetCommandFolder(const char* commandLine, OCString& folder)
{
    // The text before the last backslash of the whole value would take in any backslash of
    // the arguments and name no folder at all.
    OCString program;
    if (!FindCommandProgram(commandLine, program, nullptr))
        program.Assign(commandLine);
    OCPath path;
    path.Assign(program.GetText());
    path.GetDirectory(folder);
}

bool StartFromSource(const char* sourceFolder, const char* fileName, OCHandle& process)
{
    OCString program;
    OCString arguments;
    SplitCommandLine(fileName, program, &arguments);

    OCString fullPath;
    fullPath.Assign(sourceFolder);
    if (!EndsWithBackslash(fullPath.GetText()))
        fullPath.Append("\\");
    fullPath.Append(program.GetText());

    OCPath path;
    path.Assign(fullPath.GetText());
    OCString folder;
    path.GetDirectory(folder);

    // Quoted, so that a source folder such as "D:\Game Setup" starts its own setup.exe.
    OCString commandLine;
    AppendQuotedArgument(commandLine, fullPath.GetText());
    commandLine.Append(arguments.GetText());

    return StartProgram(commandLine.GetText(), folder.GetText(), &process);
}

bool RunFromSource(const char* sourceFolder, const char* fileName)
{
    OCHandle process;
    if (!StartFromSource(sourceFolder, fileName, process))
        return false;
    WaitAnsweringSentMessages(process.Get());
    return true;
}

void WaitAnsweringSentMessages(HANDLE process)
{
    // An installer that sends a message to every top-level window (WM_SETTINGCHANGE, a DDE
    // conversation for program icons) waits for the menu's window too: messages sent to this
    // thread are answered while it waits. Posted messages and input stay queued, and the
    // menu stays disabled, so no click reaches it before the program ends.
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1)
            return;
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
}

bool OCProductInfo::InstallDirectX(const char* sourceFolder, const OCTexts& texts)
{
    using texts::Text;
    if (ShowWideText(nullptr, texts.Get(Text::DirectXQuestion),
                     texts.Get(Text::DirectXQuestionCaption),
                     MB_TASKMODAL | MB_YESNO | texts.BoxFlags()) != IDYES)
        return false;

    DirectXSetupLibrary setup;
    if (!setup.Load()) {
        ShowMessage(ownerWindow, texts.Get(Text::DirectXMissing),
                    texts.Get(Text::DirectXErrorCaption), MB_TASKMODAL | MB_ICONHAND, texts);
        return false;
    }
    OCString folder;
    FindSetupFolder(sourceFolder, folder);

    const bool install = GetDirectXVersion() <= 0x800 ||
                         ShowWideText(nullptr, texts.Get(Text::DirectXAlreadyThere),
                                      texts.Get(Text::DirectXQuestionCaption),
                                      MB_TASKMODAL | MB_YESNO | texts.BoxFlags()) == IDYES;
    const int result = install ? setup.Run(ownerWindow, folder.GetText()) : 0;
    if (result == 0)
        return false;
    if (result == 1)
        return true;
    // -1 is the setup's "Windows version not supported": an error, never a reason to restart.
    Text message;
    if (DirectXSetupMessage(result, message))
        ShowMessage(ownerWindow, texts.Get(message), texts.Get(Text::DirectXErrorCaption),
                    MB_TASKMODAL | MB_ICONHAND, texts);
    return false;
}

void OCProductInfo::OfferRestart(bool needed, const OCTexts& texts)
{
    using texts::Text;
    if (!needed || ShowSystemRestartPrompt(ownerWindow, texts.Get(Text::RestartReason)))
        return;
    if (ShowMessage(ownerWindow, texts.Get(Text::RestartQuestion), texts.Get(Text::RestartCaption),
                    MB_TASKMODAL | MB_YESNO, texts) == IDYES)
        ExitWindowsEx(EWX_REBOOT, 0);
}

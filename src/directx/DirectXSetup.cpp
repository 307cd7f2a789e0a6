#include "DirectXSetup.h"

#include "DirectXVersion.h"
#include "base/DisplayText.h"
#include "base/FileQueries.h"
#include "base/OCPath.h"
#include "base/OCSystemInfo.h"
#include "launcher/OCProductInfo.h"
#include "launcher/StartProgram.h"

#include <cstring>

const char* const kDirectXSetupMissing =
    "DirectX のセットアップファイル (DSETUP.dll) が見つかりません。\n"
    "ディスクの内容を確認してください。";

namespace {

const char* const kErrorCaption = "DirectX インストールエラー";
const char* const kRestartText = "インストールが終了しました。\n";
const DWORD kSetupFlags = 0x10018;  // core run-time, display and sound drivers

using DirectXSetupFunction = int(WINAPI*)(HWND, LPSTR, DWORD);
using RestartDialogFunction = int(WINAPI*)(HWND, const void*, DWORD);

// DSETUP.dll is bound at run time from the program's own folder: a disc without it still
// shows its menu.
HMODULE LoadSetupLibrary()
{
    OCString library;
    GetModuleFolder(library, nullptr);
    library.Append("\\DSETUP.dll");
    // Its companion dsetup32.dll lies beside it.
    return LoadLibraryExA(library.GetText(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

const char* DirectXSetupMessage(int result)
{
    switch (result) {
    case -1:
        return "DirectX ではサポートされない Windows です。";
    case -6:
        return "ディスク領域が足りません。";
    case -9:
        return "内部エラーが発生した。";
    case -11:
        return "サポートされていないバージョンのオペレーティング システムです。";
    case -15:
        return "ユーザーが管理者権限を持っておりません。セットアップの際には管理者権限が必要です。 ";
    case -16:
        return "サポートされていない CPU です。DirectX 8 では、Pentium または K6 互換プロセッサおよびこれら以降のプロセッサのみのサポートになっております。";
    default:
        return nullptr;
    }
}

int RestartPromptText(int platform, BYTE* buffer, int size)
{
    const int ansiBytes = lstrlenA(kRestartText) + 1;
    if (platform == 1) {
        if (ansiBytes > size)
            return 0;
        std::memcpy(buffer, kRestartText, ansiBytes);
        return ansiBytes;
    }
    // The text is code page 932 whatever the system's ANSI code page.
    int units = MultiByteToWideChar(932, 0, kRestartText, -1, reinterpret_cast<LPWSTR>(buffer),
                                    size / 2);
    if (units == 0)
        units = MultiByteToWideChar(CP_ACP, 0, kRestartText, -1,
                                    reinterpret_cast<LPWSTR>(buffer), size / 2);
    return units * 2;
}

void FindSetupFolder(OCString& folder)
{
    folder.Assign("directX");
    if (FileExists(folder.GetText()))
        return;
    // In menu mode the current folder is the temporary one: the disc's own files lie in the
    // source folder, wherever the disc was copied to (a hard disk, a share, a download).
    if (!g_sourceFolder.IsEmpty()) {
        folder.Assign(g_sourceFolder);
        if (!EndsWithBackslash(folder.GetText()))
            folder.Append("\\");
        folder.Append("directX");
        if (FileExists(folder.GetText()))
            return;
    }
    // Empty drives fail quietly instead of bringing up the system's "no disk" box.
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    folder.Assign("directX");
    for (int drive = FindDrive(DRIVE_CDROM, -1, nullptr, nullptr); drive != -1;
         drive = FindDrive(DRIVE_CDROM, drive, nullptr, nullptr)) {
        folder.Format("%c:\\%s", 'A' + drive, "directX");
        if (FileExists(folder.GetText()))
            break;
    }
    SetErrorMode(errorMode);
}

int OCProductInfo::InstallDirectX()
{
    if (ShowText(nullptr, "DirectXをインストールしますか？", "install",
                    MB_TASKMODAL | MB_YESNO) != IDYES)
        return 0;

    HMODULE library = LoadSetupLibrary();
    auto setup = library ? reinterpret_cast<DirectXSetupFunction>(reinterpret_cast<void*>(
                               GetProcAddress(library, MAKEINTRESOURCEA(5))))
                         : nullptr;
    if (!setup) {
        if (library)
            FreeLibrary(library);
        OCString text;
        text.Assign(kDirectXSetupMissing);
        text.ShowMessage(ownerWindow, kErrorCaption, MB_TASKMODAL | MB_ICONHAND);
        return 0;
    }

    OCString folder;
    FindSetupFolder(folder);

    const bool install =
        GetDirectXVersion() <= 0x800 ||
        ShowText(nullptr,
                    "すでにDirectX8.1以降がインストールされています。\nDirectX8.1をインストールしますか？",
                    "install", MB_TASKMODAL | MB_YESNO) == IDYES;
    const int result = install ? setup(ownerWindow, folder.text, kSetupFlags) : 0;
    FreeLibrary(library);

    if (result == 0)
        return 0;
    if (result == 1)
        return 1;
    // -1 is the setup's "Windows version not supported": an error, never a reason to restart.
    if (const char* message = DirectXSetupMessage(result)) {
        OCString text;
        text.Assign(message);
        text.ShowMessage(ownerWindow, kErrorCaption, MB_TASKMODAL | MB_ICONHAND);
    }
    return 0;
}

void OCProductInfo::OfferRestart(int needed)
{
    if (!needed)
        return;
    HMODULE shell = LoadLibraryA("SHELL32.DLL");
    if (!shell)
        return;
    OCSystemInfo info;
    const int platform = info.GetPlatform();
    auto restart = reinterpret_cast<RestartDialogFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEA(59))));
    if (restart) {
        BYTE text[256];
        RestartPromptText(platform, text, sizeof(text));
        restart(ownerWindow, text, EWX_REBOOT);
    }
    FreeLibrary(shell);
    if (!restart) {
        OCString question;
        question.Assign("再起動が必要ですが、今再起動しますか？");
        if (question.ShowMessage(ownerWindow, "確認", MB_TASKMODAL | MB_YESNO) == IDYES)
            ExitWindowsEx(EWX_REBOOT, 0);
    }
}

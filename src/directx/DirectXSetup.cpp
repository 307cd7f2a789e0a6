#include "DirectXSetup.h"

#include "base/AnsiPaths.h"
#include "base/FileQueries.h"
#include "base/OCPath.h"
#include "base/SystemFunctions.h"

#include <cstring>

const char* const kDirectXSetupMissing =
    "DirectX のセットアップファイル (DSETUP.dll) が見つかりません。\n"
    "ディスクの内容を確認してください。";

namespace {

const char* const kRestartText = "インストールが終了しました。\n";
const DWORD kSetupFlags = 0x10018;  // core run-time, display and sound drivers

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

bool DirectXSetupLibrary::Load()
{
    OCString path;
    GetModuleFolder(path, nullptr);
    path.Append("\\DSETUP.dll");
    // Its companion dsetup32.dll lies beside it.
    library.Reset(LoadLibraryExA(path.GetText(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    setup = FetchFunction<decltype(setup)>(library.Get(), MAKEINTRESOURCEA(5));
    if (!setup)
        library.Reset();
    return setup != nullptr;
}

int DirectXSetupLibrary::Run(HWND owner, const char* setupFolder)
{
    OCString folder;
    folder.Assign(setupFolder);
    return setup ? setup(owner, folder.text, kSetupFlags) : 0;
}

void FindSetupFolder(const char* sourceFolder, OCString& folder)
{
    folder.Assign("directX");
    if (FileExists(folder.GetText()))
        return;
    // In menu mode the current folder is the temporary one: the disc's own files lie in the
    // source folder, wherever the disc was copied to (a hard disk, a share, a download).
    if (sourceFolder && *sourceFolder) {
        folder.Assign(sourceFolder);
        if (!EndsWithBackslash(folder.GetText()))
            folder.Append("\\");
        folder.Append("directX");
        if (FileExists(folder.GetText()))
            return;
    }
    // Empty drives fail quietly instead of bringing up the system's "no disk" box.
    OCErrorMode quiet(SEM_FAILCRITICALERRORS);
    folder.Assign("directX");
    for (int drive = FindDrive(DRIVE_CDROM, -1, nullptr, nullptr); drive != -1;
         drive = FindDrive(DRIVE_CDROM, drive, nullptr, nullptr)) {
        folder.Format("%c:\\%s", 'A' + drive, "directX");
        if (FileExists(folder.GetText()))
            break;
    }
}

int RestartPromptText(Platform platform, BYTE* buffer, int size)
{
    const int ansiBytes = lstrlenA(kRestartText) + 1;
    if (platform == Platform::Windows9x) {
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

bool ShowSystemRestartPrompt(HWND owner)
{
    const auto restart = Shell32Functions().restartDialog;
    if (!restart)
        return false;
    OCSystemInfo info;
    BYTE text[256];
    RestartPromptText(info.GetPlatform(), text, sizeof(text));
    restart(owner, text, EWX_REBOOT);
    return true;
}

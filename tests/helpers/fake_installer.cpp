// A stand-in installer: "installs" the game by copying game.exe from its own folder into a
// folder of the product, then writes the product's uninstall key and the game's command line
// ("execute") as a real installer does. FAKE_INSTALL_NOTHING, or the word "nothing" in the
// file named by FAKE_INSTALL_CONTROL, makes it end without installing; "gated" there makes it
// wait until the test opens its gate, the named event kInstallerGate (a test changes that file
// while the menu that starts it runs, and opens the gate once it has seen the menu hidden);
// "broadcast" makes it first tell every top-level window of a changed environment, with a
// plain SendMessage as installers that change PATH do. --section=Product2 installs that product
// of a collection; --runtime=KEY plays a runtime's installer: it creates HKEY_CURRENT_USER\KEY
// and ends with --exit=CODE (0 without it), installing nothing else.
#include "FakeProduct.h"
#include "InstallerGate.h"
#include "Record.h"

#include <string>

namespace {

std::string ControlWords()
{
    const char* path = std::getenv("FAKE_INSTALL_CONTROL");
    std::string words;
    if (FILE* in = path ? std::fopen(path, "rb") : nullptr) {
        char buffer[256] = {};
        words.assign(buffer, std::fread(buffer, 1, sizeof(buffer) - 1, in));
        std::fclose(in);
    }
    return words;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::string control = ControlWords();
    if (control.find("gated") != std::string::npos) {
        // Never for ever: a test that failed before opening the gate still ends.
        if (HANDLE gate = OpenEventA(SYNCHRONIZE, FALSE, kInstallerGate)) {
            WaitForSingleObject(gate, 60000);
            CloseHandle(gate);
        }
    }
    if (control.find("broadcast") != std::string::npos)
        SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"));
    RecordInvocation();
    const std::string runtime = CommandOption("runtime");
    if (!runtime.empty()) {
        const std::string code = CommandOption("exit");
        HKEY made = nullptr;
        if (code.empty() || code == "0" || code == "3010") {
            if (RegCreateKeyExA(HKEY_CURRENT_USER, runtime.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &made, nullptr) == ERROR_SUCCESS)
                RegCloseKey(made);
        }
        return code.empty() ? 0 : std::atoi(code.c_str());
    }
    if (std::getenv("FAKE_INSTALL_NOTHING") || control.find("nothing") != std::string::npos)
        return 0;
    FakeProduct product;

    std::string gameFolder;
    if (const char* folder = std::getenv("FAKE_GAME_DIR")) {
        gameFolder = folder;
    } else {
        char programs[MAX_PATH] = "C:\\Program Files";
        GetEnvironmentVariableA("ProgramFiles", programs, MAX_PATH);
        gameFolder =
            std::string(programs) + "\\" + product.brand.GetText() + "\\" + product.name.GetText();
    }
    for (size_t i = 0; (i = gameFolder.find('\\', i + 1)) != std::string::npos;)
        CreateDirectoryA(gameFolder.substr(0, i).c_str(), nullptr);
    CreateDirectoryA(gameFolder.c_str(), nullptr);
    char own[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string source(own);
    source = source.substr(0, source.find_last_of('\\')) + "\\game.exe";
    CopyFileA(source.c_str(), (gameFolder + "\\game.exe").c_str(), FALSE);

    HKEY key = nullptr;
    const std::string display = product.name.GetText();
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, product.UninstallKey().c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, "DisplayName", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(display.c_str()),
                       static_cast<DWORD>(display.size() + 1));
        RegCloseKey(key);
    }
    const std::string execute = "\"" + gameFolder + "\\game.exe\" -full";
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, product.ProductKey().c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, "execute", 0, REG_SZ, reinterpret_cast<const BYTE*>(execute.c_str()),
                       static_cast<DWORD>(execute.size() + 1));
        RegCloseKey(key);
    }
    return 0;
}

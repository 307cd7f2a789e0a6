// paktool: packs, lists and extracts the menu's .pak archives, checks a disc folder as the
// menu will read it, and draws a preview of the menu.

#include "Disc.h"
#include "archive/PakReader.h"
#include "archive/PakWriter.h"
#include "graphics/PictureCodec.h"
#include "graphics/RgbPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <iconv.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const char* const kUsage = R"(paktool: make and check the archives of an install.exe disc

  paktool pack OUT.pak DIR|FILE... [--version 0|1|2] [--store]
      Packs files into an archive. A folder adds every file below it, named by its path
      inside the folder with backslashes (pictures\back.png); a file is named by its own
      name. Entries are compressed when that makes them smaller (version 1 and 2; --store
      stores all). The archive is written to a temporary file and renamed at the end, so a
      failed run never leaves a half-written archive or touches an existing one.
      Example: paktool pack disc/install.pak build/pictures build/install.ini

  paktool list X.pak
      Prints the archive's version and each entry: name, offset, size, how it is stored and
      its packed size.  Example: paktool list disc/install.pak

  paktool extract X.pak DIR
      Writes every entry into DIR. Names that would leave DIR (absolute paths, drive
      letters, "..") are refused.  Example: paktool extract disc/install.pak unpacked

  paktool check DISC_DIR
      Reads the disc folder as the menu will (loose files first, then the .pak archives in
      name order, the first entry that begins with a name) and reports every problem it
      finds: settings, the sixteen pictures, their places and sizes, the installer and
      uninstaller, the DirectX files. Exits with 1 when it found an error.
      Example: paktool check disc

  paktool preview DISC_DIR --state installed|not-installed [--hover BUTTON] -o menu.png
      Draws the menu's client area as the menu draws it: the background and the buttons
      shown in that state, each in its first picture, or its second for the hovered one.
      BUTTON is one of gamestart, install, directx, uninstall, exit.
      Example: paktool preview disc --state not-installed --hover install -o menu.png
)";

struct ButtonRow {
    const char* key;
    const char* prefix;
    int x, y;
};
const ButtonRow kButtons[5] = {{"gamestart", "gamestart", 238, 147},
                               {"install", "gameinst", 245, 173},
                               {"directx", "directX", 257, 199},
                               {"uninstall", "uninst", 268, 225},
                               {"exit", "exit", 279, 251}};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read " + path.string());
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Settings and entry names are code page 932 bytes; a terminal outside Windows wants UTF-8.
std::string Display(const std::string& text)
{
#ifdef _WIN32
    return text;
#else
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return text;
    std::string out(text.size() * 3 + 1, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outAt = &out[0];
    size_t outLeft = out.size();
    const size_t result = iconv(convert, &in, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    if (result == static_cast<size_t>(-1))
        return text;
    out.resize(out.size() - outLeft);
    return out;
#endif
}

// Replaces an existing archive in one step.
void Replace(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    if (!MoveFileExA(from.string().c_str(), to.string().c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error("cannot write " + to.string());
#else
    fs::rename(from, to);
#endif
}

// --- pack ----------------------------------------------------------------------------------

int Pack(const std::vector<std::string>& args)
{
    uint32_t version = 2;
    bool store = false;
    std::vector<std::string> inputs;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--store") {
            store = true;
        } else if (args[i] == "--version") {
            if (i + 1 >= args.size() || (args[i + 1] != "0" && args[i + 1] != "1" && args[i + 1] != "2"))
                throw UsageError("--version takes 0, 1 or 2");
            version = static_cast<uint32_t>(std::stoi(args[++i]));
        } else {
            inputs.push_back(args[i]);
        }
    }
    if (inputs.size() < 2)
        throw UsageError("pack needs the archive and at least one folder or file");
    const fs::path out = inputs[0];

    std::vector<std::pair<std::string, fs::path>> files;  // entry name, path
    for (size_t i = 1; i < inputs.size(); ++i) {
        const fs::path input = inputs[i];
        if (fs::is_directory(input)) {
            std::vector<fs::path> found;
            for (const auto& item : fs::recursive_directory_iterator(input)) {
                if (item.is_regular_file())
                    found.push_back(item.path());
            }
            std::sort(found.begin(), found.end());
            for (const fs::path& path : found) {
                std::string name = fs::relative(path, input).generic_string();
                std::replace(name.begin(), name.end(), '/', '\\');
                files.emplace_back(name, path);
            }
        } else if (fs::is_regular_file(input)) {
            files.emplace_back(input.filename().string(), input);
        } else {
            throw std::runtime_error(input.string() + " is neither a file nor a folder");
        }
    }

    uint64_t total = 0;
    for (const auto& file : files)
        total += fs::file_size(file.second);
    const bool progress = total > (8u << 20) && isatty(fileno(stderr));
    std::vector<pak::WriterEntry> entries;
    for (size_t i = 0; i < files.size(); ++i) {
        entries.push_back({files[i].first, ReadFile(files[i].second), !store && version != 0});
        if (progress)
            std::fprintf(stderr, "\rreading %zu of %zu files", i + 1, files.size());
    }
    if (progress)
        std::fprintf(stderr, "\rcompressing and writing %s...            \n", out.string().c_str());
    const pak::WriteResult result = pak::WriteArchive(entries, version);

    // Written beside the target and renamed at the end: a failure leaves nothing behind.
    const fs::path temporary = out.string() + ".part";
    try {
        WriteFile(temporary, result.bytes);
        Replace(temporary, out);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    size_t compressed = 0;
    for (const auto& e : result.entries)
        compressed += e.compressed ? 1 : 0;
    std::printf("%s: version %u, %zu entries (%zu compressed), %zu bytes\n", out.string().c_str(),
                version, result.entries.size(), compressed, result.bytes.size());
    return 0;
}

// --- list and extract ----------------------------------------------------------------------

int List(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError("list needs one archive");
    const pak::Archive archive = pak::ReadArchive(args[1]);
    std::printf("%s: version %u, %zu entries\n", args[1].c_str(), archive.version,
                archive.entries.size());
    std::printf("%-32s %10s %10s %-10s %10s\n", "name", "offset", "size", "stored", "packed");
    for (const pak::Entry& e : archive.entries) {
        std::printf("%-32s %10u %10u %-10s %10u\n", Display(e.name).c_str(), e.offset, e.size,
                    e.compressed ? "compressed" : "stored", e.compressed ? e.packedSize : e.size);
    }
    return 0;
}

// A name may only lead below the folder it is extracted into.
bool SafeEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    std::string part;
    std::istringstream parts(name);
    while (std::getline(parts, part, '\\')) {
        std::istringstream sub(part);
        std::string piece;
        while (std::getline(sub, piece, '/')) {
            if (piece == "..")
                return false;
        }
    }
    return true;
}

int Extract(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        throw UsageError("extract needs the archive and a folder");
    const pak::Archive archive = pak::ReadArchive(args[1]);
    const fs::path folder = args[2];
    int refused = 0;
    for (const pak::Entry& e : archive.entries) {
        if (!SafeEntryName(e.name)) {
            std::fprintf(stderr, "refused: %s would be written outside %s\n", e.name.c_str(),
                         folder.string().c_str());
            ++refused;
            continue;
        }
        std::string relative = e.name;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const fs::path target = folder / fs::path(relative);
        fs::create_directories(target.parent_path());
        WriteFile(target, pak::ReadEntryData(archive, e));
        std::printf("%s\n", target.string().c_str());
    }
    return refused ? 1 : 0;
}

// --- check -----------------------------------------------------------------------------------

struct Report {
    int errors = 0;
    int warnings = 0;
    void Error(const std::string& text)
    {
        ++errors;
        std::printf("error: %s\n", Display(text).c_str());
    }
    void Warning(const std::string& text)
    {
        ++warnings;
        std::printf("warning: %s\n", Display(text).c_str());
    }
    void Info(const std::string& text) { std::printf("  %s\n", Display(text).c_str()); }
};

std::string ProgramOf(const std::string& setting)
{
    if (!setting.empty() && setting[0] == '"')
        return setting.substr(1, setting.find('"', 1) - 1);
    return setting.substr(0, setting.find_first_of(" \t"));
}

std::optional<picture::RgbPicture> LoadPicture(const Disc& disc, const std::string& name,
                                               Report* report)
{
    const auto found = disc.Find(name);
    if (!found) {
        if (report)
            report->Error(name + " is missing: neither a file in the folder nor an entry in its archives");
        return std::nullopt;
    }
    if (report && found->entryName != name && found->from != "disk") {
        report->Error(name + " is hidden by the entry " + found->entryName + " of " + found->from +
                      ", which begins with the same name and comes first in the directory");
    }
    try {
        picture::RgbPicture p = picture::DecodePicture(found->bytes);
        if (p.format.empty()) {
            if (report)
                report->Error(name + " (" + found->from + ") is not a PNG, BMP or JFIF JPEG picture the menu can read");
            return std::nullopt;
        }
        if (report)
            report->Info(name + ": " + p.format + " " + std::to_string(p.width) + " x " +
                         std::to_string(p.height) + " (" + found->from + ")");
        return p;
    } catch (const picture::PngError& e) {
        if (report)
            report->Error(name + " is a broken PNG: " + e.text.substr(e.text.find(" : ") + 3));
        return std::nullopt;
    }
}

int Check(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError("check needs a disc folder");
    if (!fs::is_directory(args[1]))
        throw std::runtime_error(args[1] + " is not a folder");
    Disc disc(args[1]);
    Report report;
    std::printf("checking %s\n", args[1].c_str());
    for (const std::string& error : disc.ArchiveErrors())
        report.Error("damaged archive, the menu would stop at it: " + error);

    const auto ini = disc.Find("install.ini");
    std::string settings;
    if (!ini) {
        report.Error("install.ini is missing: the menu would ask the player to retry, ignore or abort");
    } else {
        settings = ini->bytes;
        std::printf("settings: install.ini (%s)\n", ini->from.c_str());
        std::istringstream lines(settings);
        std::string line;
        int number = 0;
        bool inInstall = false;
        while (std::getline(lines, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '[') {
                std::string name = line.substr(1, line.find(']') - 1);
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                inInstall = name == "install";
                continue;
            }
            const size_t equals = line.find('=');
            if (inInstall && equals != std::string::npos && equals > 0 &&
                (line[equals - 1] == ' ')) {
                report.Error("install.ini line " + std::to_string(number) + " \"" + line +
                             "\": a blank before '=' becomes part of the key, so the menu never finds it");
            }
        }
    }
    auto value = [&](const char* key) { return FindIniValue(settings, "install", key).value_or(""); };
    const std::string name = value("Name"), brand = value("Brand"), title = value("Title"),
                      version = value("Version"), install = value("install"),
                      uninstall = value("uninstall");
    std::string guid = value("GUID");
    if (guid.empty())
        guid = brand;
    for (const char* key : {"Name", "Brand", "Title", "Version", "GUID", "install", "uninstall"})
        report.Info(std::string(key) + " = " + (value(key).empty() ? "(not set)" : value(key)));
    // The suffix is the menu's own text, in code page 932 like the settings.
    const std::string suffix = "\x20\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x89\x81\x5B";
    report.Info("window title: " + title + suffix + (version.empty() ? "" : " (Ver." + version + ")"));
    report.Info("instance name: " + (name.empty() ? std::string("Installer") : name));
    report.Info("installed while: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + guid);
    report.Info("game command line: HKLM\\SOFTWARE\\" + brand + "\\" + name + ", value execute");
    if (name.empty())
        report.Warning("Name is not set: every disc without a Name shares the instance name Installer");
    if (brand.empty())
        report.Error("Brand is not set: the menu cannot tell whether the game is installed");
    if (title.empty())
        report.Warning("Title is not set: the window title begins with a blank");

    std::printf("pictures:\n");
    const auto background = LoadPicture(disc, "back.png", &report);
    for (const ButtonRow& row : kButtons) {
        std::optional<picture::RgbPicture> first;
        for (int n = 1; n <= 3; ++n) {
            const std::string file = std::string(row.prefix) + "_0" + std::to_string(n) + ".png";
            const auto p = LoadPicture(disc, file, &report);
            if (!p)
                continue;
            if (n == 1) {
                first = p;
                if (background && (row.x + p->width > background->width ||
                                   row.y + p->height > background->height)) {
                    report.Error(file + " at (" + std::to_string(row.x) + ", " + std::to_string(row.y) +
                                 ") reaches outside the " + std::to_string(background->width) + " x " +
                                 std::to_string(background->height) + " background");
                }
            } else if (first && (p->width != first->width || p->height != first->height)) {
                report.Warning(file + " is not the size of " + row.prefix +
                               "_01.png: the button keeps the first picture's size and shows only part of it");
            }
        }
    }

    std::printf("programs and DirectX files:\n");
    for (const auto& [key, setting] : {std::pair<std::string, std::string>{"install", install},
                                       {"uninstall", uninstall}}) {
        if (setting.empty()) {
            report.Error("the setting " + key + " is not set");
        } else if (!disc.Exists(ProgramOf(setting))) {
            report.Error("the " + key + "er " + ProgramOf(setting) + " named by the setting " + key +
                         " is not in the folder");
        } else {
            report.Info(key + ": " + ProgramOf(setting) + " present");
        }
    }
    for (const char* file : {"DSETUP.dll", "dsetup32.dll"}) {
        if (!disc.Exists(file))
            report.Warning(std::string(file) + " is missing: the DIRECTX button will say the setup files are missing");
    }
    if (!disc.Exists("directX"))
        report.Warning("the folder directX is missing: DirectX setup will look for it on the CD-ROM drives");
    if (!disc.Exists("install.exe"))
        report.Warning("install.exe is not in the folder");

    std::printf("%d error(s), %d warning(s)\n", report.errors, report.warnings);
    return report.errors ? 1 : 0;
}

// --- preview ---------------------------------------------------------------------------------

int Preview(const std::vector<std::string>& args)
{
    std::string folder, state, hover, output;
    for (size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == "--state" || args[i] == "--hover" || args[i] == "-o") && i + 1 < args.size()) {
            (args[i] == "--state" ? state : args[i] == "--hover" ? hover : output) = args[i + 1];
            ++i;
        } else if (folder.empty()) {
            folder = args[i];
        } else {
            throw UsageError("unexpected argument " + args[i]);
        }
    }
    if (folder.empty() || output.empty() || (state != "installed" && state != "not-installed"))
        throw UsageError("preview needs a disc folder, --state installed|not-installed and -o FILE");
    if (!fs::is_directory(folder))
        throw std::runtime_error(folder + " is not a folder");
    std::transform(hover.begin(), hover.end(), hover.begin(), ::tolower);
    if (!hover.empty() && std::none_of(std::begin(kButtons), std::end(kButtons),
                                       [&](const ButtonRow& r) { return hover == r.key; }))
        throw UsageError("--hover takes gamestart, install, directx, uninstall or exit");

    Disc disc(folder);
    auto background = LoadPicture(disc, "back.png", nullptr);
    if (!background)
        throw std::runtime_error("back.png cannot be read from " + folder + " (paktool check says why)");
    picture::RgbPicture canvas = *background;
    const bool installed = state == "installed";
    for (const ButtonRow& row : kButtons) {
        const std::string key = row.key;
        const bool visible = key == "directx" || key == "exit" ||
                             (installed ? key != "install" : key == "install");
        if (!visible)
            continue;
        const std::string file = std::string(row.prefix) + (hover == key ? "_02.png" : "_01.png");
        auto sizePicture = LoadPicture(disc, std::string(row.prefix) + "_01.png", nullptr);
        auto p = LoadPicture(disc, file, nullptr);
        if (!p || !sizePicture)
            continue;
        // The control has the first picture's size; the picture is cut to it and to the window.
        for (int y = 0; y < std::min(p->height, sizePicture->height); ++y) {
            for (int x = 0; x < std::min(p->width, sizePicture->width); ++x) {
                const int cx = row.x + x, cy = row.y + y;
                if (cx >= canvas.width || cy >= canvas.height)
                    continue;
                std::memcpy(&canvas.rgb[(static_cast<size_t>(cy) * canvas.width + cx) * 3],
                            &p->rgb[(static_cast<size_t>(y) * p->width + x) * 3], 3);
            }
        }
    }
    WriteFile(output, picture::EncodePng(canvas));
    std::printf("%s: %d x %d, %s%s\n", output.c_str(), canvas.width, canvas.height, state.c_str(),
                hover.empty() ? "" : (", " + hover + " highlighted").c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    try {
        const std::string& command = args[0];
        if (command == "pack")
            return Pack(args);
        if (command == "list")
            return List(args);
        if (command == "extract")
            return Extract(args);
        if (command == "check")
            return Check(args);
        if (command == "preview")
            return Preview(args);
        throw UsageError("unknown command " + command);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "paktool: %s (paktool --help explains the commands)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paktool: %s\n", e.what());
        return 1;
    }
}

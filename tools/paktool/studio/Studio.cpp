/*
 * Serves a local web page that edits a source folder's install.ini, draws the menu it would give
 * and lists what is wrong with it. Handle checks where a request comes from, takes the lock and
 * passes it to Route, whose handlers share the draft of the settings, the stamps and a working
 * pack in a temporary folder. Refresh ties these together: it compares the folder and the draft
 * with what was last built and calls Build when either differs, so handlers that depend on them
 * call it first. Set and Button change the draft through Edit or Transformed and then call Edited,
 * which works out whether it is unsaved and rebuilds. The source's own install.ini is replaced in
 * Save alone.
 */
#include "studio/Studio.h"

#include "Json.h"

#include "pak/Disc.h"
#include "disc/Source.h"
#include "preview/Render.h"
#include "check/Check.h"
#include "studio/Page.h"
#include "Tree.h"
#include "core/ExtraButtons.h"
#include "core/IniText.h"
#include "core/LanguagePack.h"
#include "core/MenuLayout.h"
#include "core/PakWriter.h"
#include "core/RgbPicture.h"
#include "core/Settings.h"
#include "core/Sha256.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace studio {

namespace {

// Finds the key by counting n places on from LayoutGameStart, so the layout ids must stay
// consecutive and in the order of menu::kButtons, whose index State passes here. With n = 0 the
// result is the key of LayoutGameStart itself.
const char* LayoutKeyOf(int n)
{
    return settings::Get(
               static_cast<settings::Id>(static_cast<int>(settings::Id::LayoutGameStart) + n))
        .key;
}

// The description as the page reads it: a row per setting.
std::string DescriptionJson()
{
    std::string json = "[";
    for (const settings::Setting& s : settings::kSettings) {
        // Indexed by the numeric value of settings::Kind, so the words must stand in the enum's
        // order. The assertion below compares the counts alone: two words swapped would still
        // compile and give the page the wrong kinds.
        static const char* const kinds[] = {"text",   "path",  "switch",  "number",    "place",
                                            "choice", "color", "buttons", "condition", "numbers"};
        static_assert(sizeof(kinds) / sizeof(kinds[0]) ==
                          static_cast<size_t>(settings::Kind::Numbers) + 1,
                      "a word for each kind");
        // The text starts as "[", one character long, so a size above 1 means a row is already
        // there and a comma is due.
        json += std::string(json.size() > 1 ? "," : "") +
                "{\"section\":" + JsonString(settings::SectionName(s.section)) +
                ",\"key\":" + JsonString(s.key) +
                ",\"kind\":" + JsonString(kinds[static_cast<int>(s.kind)]) +
                ",\"required\":" + (s.required ? "true" : "false") +
                ",\"choices\":" + JsonString(s.choices) +
                ",\"fallback\":" + JsonString(s.fallback) +
                ",\"meaning\":" + JsonString(s.meaning) + "}";
    }
    return json + "]";
}

// Compares the whole text whatever it finds on the way, so for a guess of the right length the
// time taken does not tell how many leading characters were right.
bool SameSecret(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of each pair of bytes; it is still 0 at the end only if all the
    // pairs were equal.
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

// Puts the byte order mark first and then each character in the order asked for. Transformed uses
// it to give an edited UTF-16 file back in the form it had.
std::string Utf8ToUtf16(const std::string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const size_t n = core::Utf8Length(text, at, &c);
        // A length of 0 marks bytes that are no character. Throwing here also keeps the loop from
        // standing still, since the position would not advance.
        if (!n)
            throw std::runtime_error("the settings are not well-formed UTF-8");
        at += n;
        // Characters past U+FFFF take two units. For U+1F600 the remainder is 0xF600: its upper
        // bits give 0xD800 + 0x3D = 0xD83D, its lower ten bits 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

std::string Number(long value)
{
    return std::to_string(value);
}

// A value of [install] in settings (code page 932) as UTF-8, as the menu reads it.
std::string InstallSetting(const std::string& settings, const char* key)
{
    std::string value;
    ini::FindValue(settings.data(), settings.size(), "install", key, ini::Cp932Rules(), value);
    // Bytes that do not convert are handed on as they are, so a bad value does not stop the whole
    // state from being sent.
    return core::Cp932ToUtf8(value).value_or(value);
}

} // namespace

// Sums up the names, sizes and times of what the folder holds, without opening the files, so it is
// cheap enough to run at each Refresh. A change of content that leaves both size and time as they
// were gives the same stamp. The result is the first 16 hex digits of the digest.
std::string FolderStamp(const fs::path& folder)
{
    core::Sha256 sum;
    std::error_code error;
    size_t count = 0;
    // The error code overload ends the walk instead of throwing: a folder that cannot be opened
    // gives the digest of no entries, and one that fails midway the digest of the part read.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Bounds the work for a very large tree: the first 20000 entries count, and the walk stops
        // at the next one.
        if (++count > 20000)
            break;
        const fs::directory_entry& entry = *it;
        // Kept apart from the walk's own error, so an entry whose size or time cannot be read does
        // not end the loop. Its line then holds the library's failure values.
        std::error_code e;
        const std::string name = entry.path().lexically_relative(folder).string();
        const auto size = entry.is_regular_file(e) ? entry.file_size(e) : 0;
        const auto time = entry.last_write_time(e).time_since_epoch().count();
        // A line for each entry, folders included with size 0, so an empty folder added or renamed
        // changes the stamp too.
        const std::string line =
            name + "|" + std::to_string(size) + "|" + std::to_string(time) + "\n";
        sum.Update(line.data(), line.size());
    }
    return sum.HexDigest().substr(0, 16);
}

Studio::Studio(const fs::path& folder, const std::string& token, int port)
    : source(fs::absolute(folder).lexically_normal()), token(token), port(port)
{
    // Comes before the working folder is made: the destructor does not run when a constructor
    // throws, so a refusal at this point leaves nothing behind to remove.
    RefuseLinkedSettings();
    // The working disc holds the studio's own install.pak alone; check reads the source's
    // files where they are (no links: nothing there is ever written through).
    work = MakePrivateFolder("paktool-studio");
    // Loads the draft and builds the first pack. The stamp is compared with the folder here for
    // the first time.
    Refresh();
}

void Studio::RefuseLinkedSettings() const
{
    // Save replaces install.ini by renaming a new file over it: a link there would be turned
    // into a plain file, or lead the studio to write outside the source folder.
    std::error_code error;
    // With the error code a missing file counts as no link and passes; Build reports that case as
    // a finding. Called at the start and again in Save, because a link can appear while the studio
    // runs.
    if (fs::is_symlink(source / "install.ini", error))
        throw std::runtime_error((source / "install.ini").string() +
                                 " is a link: studio edits only a plain install.ini (copy its "
                                 "target in place of the link)");
}

std::string Studio::ReadSettings() const
{
    // Reads at most up to the limit given. Refresh and Edited both check that the file is a
    // regular one before they come here.
    return ReadFile(source / "install.ini", kMaxSettingsBytes);
}

Studio::~Studio()
{
    // The working folder is the studio's own, made by it in the temporary folder.
    std::error_code error;
    // The overload with an error code, because an exception leaving a destructor would end the
    // program.
    fs::remove_all(work, error);
}

std::string Studio::Address() const
{
    // The parameter t is the one Handle compares with the token, so opening this address is what
    // lets the page in.
    return "http://127.0.0.1:" + std::to_string(port) + "/?t=" + token;
}

// Runs the checks in the order host, origin, token, and reaches Route only when all three pass.
// They read nothing but the request, the port and the token, so they need no lock.
Response Studio::Handle(const Request& request)
{
    Response refused;
    refused.status = 403;
    const std::string own = "127.0.0.1:" + std::to_string(port);
    const std::string ownName = "localhost:" + std::to_string(port);
    // Another page in the same browser, or a name that rebinds to this address, is no one the
    // studio answers.
    if (request.host != own && request.host != ownName) {
        refused.body = "refused: this studio answers only at " + own;
        return refused;
    }
    // An empty origin passes because browsers leave the header out of ordinary GET requests; the
    // token is still asked for below.
    if (!request.origin.empty() && request.origin != "http://" + own &&
        request.origin != "http://" + ownName) {
        refused.body = "refused: a request from another page";
        return refused;
    }
    // The page's script and style hold nothing of the folder's: the page asks for them by name
    // alone. Everything else carries the token.
    const bool pageFile = request.method == "GET" && request.path.size() > 1 &&
                          request.path != "/index.html" && FindPageFile(request.path.substr(1));
    // The index page is not among the exceptions, neither as "/" nor as "/index.html", so opening
    // the page itself takes the token.
    const auto t = request.params.find("t");
    if (!pageFile && (t == request.params.end() || !SameSecret(t->second, token))) {
        refused.body = "refused: the address lacks the studio's token (paktool studio prints it)";
        return refused;
    }
    // Held for the whole of the request, building and drawing included. Route and the methods
    // under it take no lock of their own and change the draft, the caches and the files in the
    // working folder, so a new way in must take it too.
    std::lock_guard<std::mutex> guard(lock);
    try {
        return Route(request);
    } catch (const std::exception& e) {
        // Handlers throw for what they cannot deal with, and the message becomes the body of a
        // 500. This keeps one failed request from ending the studio.
        Response failed;
        failed.status = 500;
        failed.body = std::string("paktool studio: ") + e.what();
        return failed;
    }
}

// Method and path must both match, so a GET of /api/set falls through to the 404 and changes
// nothing.
Response Studio::Route(const Request& request)
{
    Response response;
    if (request.method == "GET" && (request.path == "/" || FindPageFile(request.path.substr(1)))) {
        // For a named file the condition has already shown that the lookup succeeds. For "/" it
        // has not: the pointer is used unchecked, so index.html must stay among the page files.
        const PageFile* file =
            FindPageFile(request.path == "/" ? "index.html" : request.path.substr(1));
        response.type = file->type;
        response.body.assign(reinterpret_cast<const char*>(file->bytes), file->size);
    } else if (request.method == "GET" && request.path == "/api/state") {
        return State();
    } else if (request.method == "GET" && request.path == "/api/settings") {
        response.type = "application/json";
        response.body = DescriptionJson();
    } else if (request.method == "GET" && request.path == "/api/menu.png") {
        return Menu(request);
    } else if (request.method == "GET" && request.path == "/api/stamp") {
        // Asking for the stamp also rebuilds what has changed, so a page that asks again and again
        // learns of edits made in other programs.
        Refresh();
        response.type = "application/json";
        // The first 40 characters are the folder's 16 and the first 24 of the draft's digest, so a
        // change to either shows. State sends the same cut, which makes the two comparable.
        response.body = "{\"stamp\":" + JsonString(builtFrom.substr(0, 40)) +
                        ",\"dirty\":" + (dirty ? "true" : "false") + "}";
    } else if (request.method == "POST" && request.path == "/api/set") {
        return Set(request);
    } else if (request.method == "POST" && request.path == "/api/button") {
        return Button(request);
    } else if (request.method == "POST" && request.path == "/api/save") {
        return Save();
    } else {
        response.status = 404;
        response.body = "no such page";
    }
    return response;
}

// Works in two steps: a new folder stamp drops the cached pictures and may reload the draft, then
// a new pair of folder and draft leads to a build. When neither has changed it costs one walk of
// the folder and one digest.
void Studio::Refresh()
{
    const std::string now = FolderStamp(source);
    if (now != stamp) {
        stamp = now;
        entriesCache.clear();
        // Unsaved edits win over a change on disk: the draft is reloaded only while it holds none.
        // A missing file gives an empty draft.
        if (!dirty) {
            std::error_code error;
            draft =
                fs::is_regular_file(source / "install.ini", error) ? ReadSettings() : std::string();
        }
    }
    // The draft's digest is part of the key because an edit on the page touches no file and so
    // leaves the folder's stamp as it was.
    const std::string key = stamp + core::Sha256Hex(draft.data(), draft.size());
    if (key != builtFrom) {
        // Set before the build, so a source that fails to build is not tried again at each request
        // but only once the folder or the draft changes.
        builtFrom = key;
        Build();
    }
}

// Ends in one of two states: install.pak is in the working folder and buildError is empty, or
// buildError tells why not and the pack is removed. State, Menu and Findings test buildError
// before they open the pack.
void Studio::Build()
{
    // The findings belong to the previous pack. They are worked out again when next asked for, not
    // here, so a request for the picture alone does not wait for the check.
    findingsReady = false;
    std::error_code error;
    try {
        if (!fs::is_regular_file(source / "install.ini", error))
            throw std::runtime_error((source / "install.ini").string() + " is missing");
        fs::path pictures = source / "pictures";
        if (!fs::is_directory(pictures, error))
            pictures.clear();
        std::vector<pak::WriterEntry> entries;
        // An empty cache means the folder changed, the last reading failed or there was nothing
        // but settings to keep. The problems found while reading are cleared in this branch alone,
        // so they last as long as the cached entries do.
        if (entriesCache.empty()) {
            // What disc would refuse is a finding here, the rest drawn all the same.
            buildProblems.clear();
            entries = SourceEntries(source, pictures, true, &draft, &buildProblems);
            // Starts at 1 because the first entry is the settings. They come from the draft, which
            // changes at each edit, so the other branch puts them in front anew.
            for (size_t i = 1; i < entries.size(); ++i)
                entriesCache.emplace_back(entries[i].name, entries[i].data);
        } else {
            // Only the settings changed: the pictures as read when the folder last changed.
            entries.push_back({"install.ini", SettingsIn932(draft, "install.ini"), false});
            for (const auto& [name, data] : entriesCache)
                entries.push_back({name, data, false});
        }
        // Written beside and renamed: the name in the work folder is replaced, never followed.
        WriteFile(work / ".install.pak.new", pak::WriteArchive(entries, 2, false).bytes);
        fs::rename(work / ".install.pak.new", work / "install.pak");
        // Cleared only after the rename, so an empty buildError means that the pack of this very
        // draft is in place.
        buildError.clear();
    } catch (const std::exception& e) {
        buildError = e.what();
        // Without this the pack of an earlier draft would stay and could be taken for the current
        // one. The error code keeps a failed removal from throwing out of the handler.
        fs::remove(work / "install.pak", error);
    }
}

// Works the list out once for each build and then answers from the stored text until Build resets
// findingsReady. It does not refresh by itself; State does so before calling it.
std::string Studio::Findings()
{
    if (findingsReady)
        return findings;
    std::string json = "[";
    auto add = [&](const char* kind, const std::string& text, const std::string& about) {
        json += std::string(json.size() > 1 ? "," : "") + "{\"kind\":" + JsonString(kind) +
                ",\"text\":" + JsonString(text) + ",\"about\":" + JsonString(about) + "}";
    };
    for (const std::string& problem : buildProblems)
        add("error", problem, "");
    // After a failed build there is no pack to check, so the reason for the failure and the
    // problems above are the whole list.
    if (!buildError.empty()) {
        add("error", buildError, "");
    } else {
        // check itself, in process, on the working disc: its findings as data, each with what
        // it is about. What paktool disc adds (install.exe, its signature, the list of sums) is
        // no finding about the source.
        check::Options options;
        options.studio = true;
        std::error_code error;
        // Set only if the folder exists; otherwise the option keeps its default.
        if (fs::is_directory(source / "files", error))
            options.filesFrom = (source / "files").string();
        const check::Report report = check::Run(work, source.string(), options);
        // Lets errors and warnings through and drops other severities, as well as findings about
        // something of kind Made, whatever their severity.
        for (const check::Finding& f : report.Findings()) {
            if ((f.severity != check::Severity::Error && f.severity != check::Severity::Warning) ||
                f.about.kind == check::Subject::Kind::Made)
                continue;
            // The subject is sent as the word for its kind, a colon and its name, or as an empty
            // text when the finding is about nothing in particular.
            add(check::SeverityName(f.severity), f.text,
                f.about.kind == check::Subject::Kind::None
                    ? std::string()
                    : std::string(check::KindName(f.about.kind)) + ":" + f.about.name);
        }
    }
    findings = json + "]";
    findingsReady = true;
    return findings;
}

// Builds one JSON object from the draft, the working pack and the findings. Refresh comes first so
// that all three belong to the same stamp, which is sent along.
Response Studio::State()
{
    Refresh();
    // The draft as the menu reads it, once: text the menu's code page cannot hold reads as
    // nothing (the findings say why).
    std::string settings;
    try {
        settings = SettingsIn932(draft, "install.ini");
    } catch (const std::exception&) {
    }
    std::string json = "{\"source\":" + JsonString(source.string()) +
                       ",\"dirty\":" + (dirty ? "true" : "false") +
                       ",\"stamp\":" + JsonString(builtFrom.substr(0, 40)) + ",\"settings\":{";
    bool first = true;
    for (const settings::Setting& s : settings::kSettings) {
        if (s.section != settings::Section::Install)
            continue;
        json += std::string(first ? "" : ",") + JsonString(s.key) + ":" +
                JsonString(InstallSetting(settings, s.key));
        first = false;
    }
    // A collection's products and runtimes, each section with its values, raw.
    json += "},\"more\":[";
    bool firstSection = true;
    for (const auto& [kind, from] :
         {std::pair<settings::Section, int>{settings::Section::Product, 2},
          {settings::Section::Prerequisite, 1}}) {
        // Products are counted from 2 and prerequisites from 1, both up to 8. A number without a
        // section is skipped and does not end the loop, so with 2 and 4 present both are listed.
        for (int n = from; n <= 8; ++n) {
            const std::string section = settings::SectionName(kind) + std::to_string(n);
            if (!ini::HasSection(settings, section.c_str(), ini::Cp932Rules()))
                continue;
            json += std::string(firstSection ? "" : ",") + "{\"section\":" + JsonString(section) +
                    ",\"kind\":" + JsonString(settings::SectionName(kind)) + ",\"values\":{";
            firstSection = false;
            bool firstValue = true;
            for (const settings::Setting& s : settings::kSettings) {
                if (s.section != kind)
                    continue;
                std::string value;
                // Read in the same raw mode that Edit uses to check what it wrote, so a text the
                // page shows and sends back unchanged compares equal there.
                ini::FindValue(settings.data(), settings.size(), section.c_str(), s.key,
                               ini::Cp932Rules(), value, ini::Escapes::Raw);
                json += std::string(firstValue ? "" : ",") + JsonString(s.key) + ":" +
                        JsonString(core::Cp932ToUtf8(value).value_or(value));
                firstValue = false;
            }
            json += "}}";
        }
    }
    // [Words], raw as the menu reads it.
    json += "],\"words\":{";
    first = true;
    for (const settings::Setting& s : settings::kSettings) {
        if (s.section != settings::Section::Words)
            continue;
        std::string value;
        ini::FindValue(settings.data(), settings.size(), "Words", s.key, ini::Cp932Rules(), value,
                       ini::Escapes::Raw);
        json += std::string(first ? "" : ",") + JsonString(s.key) + ":" +
                JsonString(core::Cp932ToUtf8(value).value_or(value));
        first = false;
    }
    json += "},\"buttons\":[";
    int width = 0, height = 0;
    std::vector<std::string> languages;
    // Without a pack the buttons and languages stay empty and the size 0 by 0, but the settings
    // and findings are still sent, which is what the page needs to get the source mended.
    if (buildError.empty()) {
        const Disc disc(work.string());
        languages = disc.LanguageTags();
        // A button's size as the page draws it: its first picture's, else another face's, else
        // the placeholder's (RenderMenu draws it so).
        auto size = [&](const std::vector<std::string>& faces, int& w, int& h, int placeholderW,
                        int placeholderH) {
            // The order of the names matters: the first picture that decodes gives the size, and
            // one that is absent or unreadable is passed over.
            for (const std::string& name : faces) {
                if (const auto p = DecodeFromDisc(disc, name)) {
                    w = p->width;
                    h = p->height;
                    return;
                }
            }
            w = placeholderW;
            h = placeholderH;
        };
        // The size of the background is sent as the width and height of the whole menu.
        size({"back.png"}, width, height, kPlaceholderBackWidth, kPlaceholderBackHeight);
        const menu::Layout layout = menu::ReadLayout(settings, ini::Cp932Rules());
        first = true;
        // The one index n stands for the button in kButtons, its place and visibility in the
        // layout, and its key in LayoutKeyOf, so these orders must agree.
        for (int n = 0; n < menu::kButtonCount; ++n) {
            const menu::Button& row = menu::kButtons[n];
            int w = 0, h = 0;
            size({row.pictures[0], row.pictures[1], row.pictures[2]}, w, h, kPlaceholderWidth,
                 kPlaceholderHeight);
            const std::string name = InstallSetting(settings, row.nameSetting);
            json += std::string(first ? "" : ",") + "{\"id\":" + JsonString(row.key) +
                    ",\"section\":\"Layout\",\"key\":" + JsonString(LayoutKeyOf(n)) +
                    ",\"x\":" + Number(layout.x[n]) + ",\"y\":" + Number(layout.y[n]) +
                    ",\"w\":" + Number(w) + ",\"h\":" + Number(h) +
                    ",\"hidden\":" + (layout.hidden[n] ? "true" : "false") +
                    ",\"installed\":" + (menu::IsShown(layout, n, true) ? "true" : "false") +
                    ",\"notInstalled\":" + (menu::IsShown(layout, n, false) ? "true" : "false") +
                    ",\"name\":" + JsonString(name.empty() ? core::UpperAscii(row.key) : name) +
                    "}";
            first = false;
        }
        for (const extra::Button& button : extra::ReadButtons(settings, ini::Cp932Rules())) {
            int w = 0, h = 0;
            size({button.Picture(1), button.Picture(2), button.Picture(3)}, w, h, kPlaceholderWidth,
                 kPlaceholderHeight);
            // Indexed by extra::Action and used below as the key in "key=target". The assertion
            // guards the count, not the order.
            const char* actions[] = {"Open", "Folder", "Web", "Run", "Product"};
            static_assert(sizeof(actions) / sizeof(actions[0]) ==
                              static_cast<size_t>(extra::Action::Product) + 1,
                          "a key for each action");
            // Indexed by the button's product action, and read only when the button acts on a
            // product.
            const char* productActions[] = {"install", "play", "uninstall"};
            // A product's button names its product where the others name their target.
            const std::string target =
                button.action == extra::Action::Product
                    ? std::to_string(button.product)
                    : core::Cp932ToUtf8(button.target).value_or(button.target);
            // Taken from the text of the section rather than from the parsed button, so the page
            // can edit the conditions as they were written. Index 0 is ShownIf and 1 is HiddenIf,
            // as the output below expects.
            std::string conditions[2];
            const char* conditionKeys[] = {"ShownIf", "HiddenIf"};
            for (int k = 0; k < 2; ++k) {
                ini::FindValue(settings.data(), settings.size(),
                               ("Button" + std::to_string(button.number)).c_str(), conditionKeys[k],
                               ini::Cp932Rules(), conditions[k], ini::Escapes::Raw);
            }
            const std::string name = core::Cp932ToUtf8(button.name).value_or(button.name);
            // The id, such as "button3", is the form Menu accepts for hover, while "Button3" is
            // the section that edits go to. A button without a name is labelled with its pictures'
            // prefix, and ownName stays empty so that the page can tell the two cases apart.
            json +=
                std::string(first ? "" : ",") + "{\"id\":\"button" + std::to_string(button.number) +
                "\",\"section\":\"Button" + std::to_string(button.number) +
                "\",\"x\":" + Number(button.x) + ",\"y\":" + Number(button.y) +
                ",\"w\":" + Number(w) + ",\"h\":" + Number(h) + ",\"hidden\":false,\"installed\":" +
                (extra::IsShown(button, true) ? "true" : "false") +
                ",\"notInstalled\":" + (extra::IsShown(button, false) ? "true" : "false") +
                ",\"name\":" + JsonString(name.empty() ? button.pictures : name) +
                ",\"ownName\":" + JsonString(name) +
                ",\"pictures\":" + JsonString(button.pictures) + ",\"shown\":" +
                JsonString(button.shown == extra::Shown::Installed      ? "installed"
                           : button.shown == extra::Shown::NotInstalled ? "not-installed"
                                                                        : "always") +
                ",\"target\":" +
                JsonString(std::string(actions[static_cast<int>(button.action)]) + "=" + target) +
                ",\"productAction\":" +
                JsonString(button.action == extra::Action::Product
                               ? productActions[static_cast<int>(button.productAction)]
                               : "") +
                ",\"shownIf\":" + JsonString(conditions[0]) +
                ",\"hiddenIf\":" + JsonString(conditions[1]) + "}";
            first = false;
        }
    }
    json += "],\"maxButtons\":" + Number(extra::kMaxButtons) + ",\"picturePrefixes\":[";
    const std::vector<std::string> prefixes = OwnPicturePrefixes();
    for (size_t i = 0; i < prefixes.size(); ++i)
        json += std::string(i ? "," : "") + JsonString(prefixes[i]);
    json += "],\"languages\":[";
    for (size_t i = 0; i < languages.size(); ++i)
        json += std::string(i ? "," : "") + JsonString(languages[i]);
    // The check runs here if this build has not been checked yet, which can make the first state
    // after an edit slower than the next.
    json += "],\"width\":" + Number(width) + ",\"height\":" + Number(height) +
            ",\"findings\":" + Findings() + "}";
    Response response;
    response.type = "application/json";
    response.body = json;
    return response;
}

// Draws the menu from the working pack as the parameters ask. Values it does not know fall back to
// a default instead of being refused.
Response Studio::Menu(const Request& request)
{
    Refresh();
    Response response;
    // There is no pack to draw from, so the reason is sent as text with a 409 in place of a
    // picture.
    if (!buildError.empty()) {
        response.status = 409;
        response.body = buildError;
        return response;
    }
    auto param = [&](const char* name) {
        const auto it = request.params.find(name);
        return it == request.params.end() ? std::string() : it->second;
    };
    RenderOptions o;
    o.placeholders = true; // the menu is always drawn, what cannot be marked in its place
    o.installed = param("state") == "installed";
    const std::string scale = param("scale");
    // Only the exact texts "150" and "200" count; anything else, a missing parameter included,
    // gives 100.
    o.percent = scale == "150" ? 150 : scale == "200" ? 200 : 100;
    o.contrast = param("hc") == "1";
    const Disc disc(work.string());
    const std::vector<std::string> tags = disc.LanguageTags();
    const std::string language = param("lang");
    // Only a language the pack really holds is passed on; otherwise the option keeps its default.
    if (std::find(tags.begin(), tags.end(), language) != tags.end())
        o.language = language;
    const std::string hover = core::LowerAscii(param("hover"));
    const std::string face = param("face");
    // Either the key of one of the menu's buttons or "button" and one digit. "button3" has 7
    // characters and a last digit of 3, which must not exceed kMaxButtons; "button0" and
    // "button10" are both turned away.
    const bool known = std::any_of(std::begin(menu::kButtons), std::end(menu::kButtons),
                                   [&](const menu::Button& b) { return hover == b.key; }) ||
                       (hover.size() == 7 && hover.compare(0, 6, "button") == 0 &&
                        hover[6] >= '1' && hover[6] - '0' <= extra::kMaxButtons);
    // Both parameters are needed. A pressed button is set as hovered too, with the flag on top,
    // while "hover" leaves the flag off.
    if (known && (face == "hover" || face == "pressed")) {
        o.hover = hover;
        o.pressed = face == "pressed";
    }
    // Starts after the refresh, so the time in X-Render-Ms covers drawing and PNG encoding but not
    // a rebuild.
    const auto started = std::chrono::steady_clock::now();
    const picture::RgbPicture canvas = RenderMenu(disc, o);
    response.body = picture::EncodePng(canvas, true);
    const auto took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    response.type = "image/png";
    response.headers["X-Render-Ms"] = std::to_string(took.count());
    // The same address gives another picture after an edit, so the browser must not keep an old
    // one.
    response.headers["Cache-Control"] = "no-store";
    return response;
}

// Sets one value in the draft and proves it by reading it back. The draft is replaced only on
// success; a value that cannot be written throws and leaves it as it was. The caller must call
// Edited afterwards, and may make several edits first, as Button does.
void Studio::Edit(const std::string& section, const std::string& key, const std::string& value)
{
    const std::optional<std::string> value932 = Utf8To932(value);
    if (!value932)
        throw std::invalid_argument("the menu reads its settings in code page 932, which cannot "
                                    "hold " +
                                    FirstCharacterNot932(value));
    // Each way of writing the file the studio may take, in order; the first that the menu reads
    // back as the value is kept. In the draft's own encoding: the value in UTF-8 there, or in
    // code page 932, the menu's own. But a file of code page 932 bytes that happen to be
    // well-formed UTF-8 is read as UTF-8 (ﾂｰ, C2 B0, would read as °): then the whole file in
    // UTF-8 too, which reads back as it was meant.
    bool in932 = false;
    // The callback learns which encoding Transformed chose by comparing addresses, which works
    // because Cp932Rules gives the same object at each call. The value must match the text around
    // it: code page 932 bytes there, UTF-8 otherwise.
    const std::string edited = Transformed([&](const std::string& text,
                                               const ini::TextRules& rules) {
        in932 = &rules == &ini::Cp932Rules();
        return ini::SetValue(text, section.c_str(), key.c_str(), in932 ? *value932 : value, rules);
    });
    std::vector<std::string> candidates = {edited};
    // A draft that is already Unicode has no second form to try.
    if (in932)
        if (const auto utf8 = core::Cp932ToUtf8(edited))
            candidates.push_back(*utf8);
    for (const std::string& candidate : candidates) {
        std::string settings, read;
        try {
            // Puts the candidate through the same conversion that Build uses for the pack, so what
            // is tested below is what the menu would get. A candidate that does not convert gives
            // way to the next.
            settings = SettingsIn932(candidate, "install.ini");
        } catch (const std::exception&) {
            continue;
        }
        ini::FindValue(settings.data(), settings.size(), section.c_str(), key.c_str(),
                       ini::Cp932Rules(), read, ini::Escapes::Raw);
        // Compared as code page 932 bytes, the form the menu works with, and not as the UTF-8 the
        // page sent.
        if (read == *value932) {
            draft = candidate;
            return;
        }
    }
    throw std::invalid_argument("[" + section + "] " + key +
                                " cannot be written so that the menu reads it back as given (an "
                                "earlier line of the same key holds another value?)");
}

// Refuses in turn a value of the wrong shape, an unknown setting, a value the setting does not
// take and one that cannot be written. Each gives a 400 and leaves the draft alone.
Response Studio::Set(const Request& request)
{
    Response response;
    response.type = "application/json";
    auto param = [&](const char* name) {
        const auto it = request.params.find(name);
        return it == request.params.end() ? std::string() : it->second;
    };
    const std::string section = param("section"), key = param("key"), value = param("value");
    // The length 4 is needed: without it the list would end before its NUL, and a NUL in a value
    // would pass. The limit counts bytes, so 341 characters of three bytes each, 1023 in all,
    // still fit.
    const bool clean = value.size() <= 1024 && IsUtf8(value) &&
                       value.find_first_of(std::string("\r\n\t\0", 4)) == std::string::npos;
    // A setting the page may set: one the description holds, in a section of the file.
    const settings::Setting* setting = settings::Find(section, key);
    if (!setting || !clean) {
        response.status = 400;
        response.type = "text/plain; charset=utf-8";
        response.body = "no setting the studio writes: [" + section + "] " + key +
                        " (or a value with a line break, a tab or more than 1024 bytes)";
        return response;
    }
    // What the menu would not take, the studio does not write.
    const std::string problem = settings::ValueProblem(*setting, value);
    if (!problem.empty()) {
        response.status = 400;
        response.type = "text/plain; charset=utf-8";
        response.body = "[" + section + "] " + key + "=" + value + ": " + problem;
        return response;
    }
    // Brings in changes made on disk before editing. Otherwise the edit would go into an old text,
    // which would then count as unsaved and no longer be reloaded.
    Refresh();
    try {
        // Only invalid_argument means that the value itself is at fault; other exceptions go on to
        // Handle and become a 500.
        Edit(section, key, value); // SetValue refuses a '[', which would start a section
    } catch (const std::invalid_argument& e) {
        response.status = 400;
        response.type = "text/plain; charset=utf-8";
        response.body = e.what();
        return response;
    }
    Edited();
    response.body = std::string("{\"dirty\":") + (dirty ? "true" : "false") + "}";
    return response;
}

void Studio::Edited()
{
    // Unsaved while the draft differs from the file; the working disc follows the draft.
    std::error_code error;
    // Comparing the text instead of just setting the flag means that an edit undone by hand counts
    // as saved again. It must come before Refresh, which would replace the draft with the file if
    // the folder had changed and the flag were still false.
    dirty = !fs::is_regular_file(source / "install.ini", error) || ReadSettings() != draft;
    Refresh();
}

// Finds the draft's encoding, hands the text to the callback as UTF-8 or code page 932 with the
// matching rules, and returns the result in the encoding it came in. The draft itself is not
// touched; the caller decides whether to keep the result.
std::string Studio::Transformed(
    const std::function<std::string(const std::string&, const ini::TextRules&)>& edit) const
{
    // The byte order mark decides, and is tested first because UTF-16 text would make no sense to
    // the byte tests below.
    if (draft.compare(0, 2, "\xFF\xFE") == 0 || draft.compare(0, 2, "\xFE\xFF") == 0) {
        const std::optional<std::string> utf8 = Utf16ToUtf8(draft);
        if (!utf8)
            throw std::runtime_error("install.ini is UTF-16 but not well formed");
        return Utf8ToUtf16(edit(*utf8, ini::Utf8Rules()), draft[0] == '\xFE');
    }
    const bool bom = draft.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // Pure ASCII is also well-formed UTF-8, so it is told apart here and goes to the code page 932
    // rules at the end. An empty draft counts as ASCII too.
    const bool ascii = std::all_of(draft.begin(), draft.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The mark is cut off before the edit and put back after it, so that it is not taken for part
    // of the first line.
    if (bom || (!ascii && IsUtf8(draft)))
        return (bom ? "\xEF\xBB\xBF" : "") + edit(draft.substr(bom ? 3 : 0), ini::Utf8Rules());
    return edit(draft, ini::Cp932Rules());
}

Response Studio::Button(const Request& request)
{
    Response response;
    auto param = [&](const char* name) {
        const auto it = request.params.find(name);
        return it == request.params.end() ? std::string() : it->second;
    };
    const std::string action = param("action");
    // Done before either action, so that the sections are looked up and changed in the current
    // text.
    Refresh();
    std::string section = param("section");
    // Asking for the pictures setting proves that the section is a button's. Any other section
    // fails the test and ends in the 400 below, so this action cannot remove, say, the install
    // section.
    if (action == "remove" &&
        settings::Find(section, settings::Key(settings::Id::ButtonPictures))) {
        draft = Transformed([&](const std::string& text, const ini::TextRules& rules) {
            return ini::RemoveSection(text, section.c_str(), rules);
        });
    } else if (action == "add") {
        // The first free section, with a place, the first pictures of the publisher's own and
        // the first document of the files, all of which the page then edits.
        section.clear();
        // Free: no header of it in the settings as the menu reads them.
        const std::string settings = SettingsIn932(draft, "install.ini");
        // Stops at the first free number, so gaps are filled: with Button1 and Button3 present the
        // new one is Button2.
        for (int n = 1; n <= extra::kMaxButtons && section.empty(); ++n) {
            const std::string candidate = "Button" + std::to_string(n);
            if (!ini::HasSection(settings, candidate.c_str(), ini::Cp932Rules()))
                section = candidate;
        }
        if (section.empty()) {
            response.status = 409;
            response.body = "the disc has all of its " + std::to_string(extra::kMaxButtons) +
                            " buttons of its own";
            return response;
        }
        const std::vector<std::string> prefixes = OwnPicturePrefixes();
        std::string document;
        std::error_code error;
        // If there is no files folder the loop does not run, and the button gets a web address
        // instead.
        for (fs::directory_iterator it(source / "files", error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            // The name must also be UTF-8 and fit code page 932, because Edit would otherwise
            // refuse it as a value. The first match in the folder's own order is kept.
            if (document.empty() && it->is_regular_file(error) && extra::IsDocumentKind(name) &&
                IsUtf8(name) && Utf8To932(name))
                document = name;
        }
        using settings::Id;
        // Each Edit works on the draft the previous one left. With no pictures of the publisher's
        // own the prefix is "button", which need not match a file.
        Edit(section, settings::Key(Id::ButtonPictures),
             prefixes.empty() ? "button" : prefixes.front());
        Edit(section, settings::Key(Id::ButtonX), "10");
        Edit(section, settings::Key(Id::ButtonY), "10");
        // Exactly one of the two targets is written, so the new button starts with a single
        // action.
        if (document.empty())
            Edit(section, settings::Key(Id::ButtonWeb), "https://example.com/");
        else
            Edit(section, settings::Key(Id::ButtonOpen), document);
    } else {
        response.status = 400;
        response.body =
            "a button is added (action=add) or removed (action=remove, section=ButtonN)";
        return response;
    }
    // Called once after all the edits, so adding a button costs one rebuild and not one for each
    // value.
    Edited();
    response.type = "application/json";
    // The section tells the page which number an added button was given.
    response.body = std::string("{\"dirty\":") + (dirty ? "true" : "false") +
                    ",\"section\":" + JsonString(section) + "}";
    return response;
}

std::vector<std::string> Studio::OwnPicturePrefixes() const
{
    // Every NAME_01.png in SOURCE/pictures that is none of the five buttons' pictures.
    std::vector<std::string> prefixes;
    std::error_code error;
    for (fs::directory_iterator it(source / "pictures", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // "_01.png" is 7 characters long, so a name needs at least 8 to leave a prefix:
        // "Map_01.png" gives "Map". The ending is matched in either case, while the prefix keeps
        // its own.
        if (name.size() <= 7 || LowerAscii(name.substr(name.size() - 7)) != "_01.png")
            continue;
        const std::string prefix = name.substr(0, name.size() - 7);
        const bool menus = std::any_of(
            std::begin(menu::kButtons), std::end(menu::kButtons),
            [&](const menu::Button& b) { return LowerAscii(prefix) == LowerAscii(b.prefix); });
        // The prefix goes into the page's JSON and may become a setting's value, and both take
        // UTF-8.
        if (!menus && IsUtf8(prefix))
            prefixes.push_back(prefix);
    }
    // Folders are listed in no fixed order. Sorting keeps the page's list steady and makes the
    // prefix that Button takes from the front predictable.
    std::sort(prefixes.begin(), prefixes.end());
    return prefixes;
}

// Writes the draft over the source's install.ini if it is unsaved, and otherwise writes nothing
// and still answers with success.
Response Studio::Save()
{
    // While there are unsaved edits this keeps the draft, so the draft is what gets written even
    // if the file has changed on disk since. Without them it reloads the file if needed, so the
    // size reported below is current.
    Refresh();
    Response response;
    response.type = "application/json";
    // Remembered here because the flag is cleared before the answer is put together.
    const bool wrote = dirty;
    if (dirty) {
        RefuseLinkedSettings();
        const fs::path target = source / "install.ini";
        // Beside, at a fresh name made exclusively, then renamed into place: install.ini is whole
        // at every moment, and nothing planted beside it is written through.
        const fs::path beside = WriteBeside(target, draft);
        try {
            Replace(beside, target);
        } catch (...) {
            // Removes the new file with an error code of its own, so that a failed removal does
            // not hide the first exception. That one goes on to Handle, and the draft stays
            // unsaved and can be saved again.
            std::error_code error;
            fs::remove(beside, error);
            throw;
        }
        dirty = false;
        // The write changed the folder, so the stamp is taken again; otherwise the next Refresh
        // would drop the cached pictures and read them all anew. builtFrom still holds the old
        // stamp, so one rebuild follows, but from the cache.
        stamp = FolderStamp(source);
    }
    // What was written, for the page to say and keep saying until the next edit.
    response.body = std::string("{\"saved\":true,\"dirty\":false,\"wrote\":") +
                    (wrote ? "true" : "false") +
                    ",\"file\":" + JsonString((source / "install.ini").string()) +
                    ",\"bytes\":" + std::to_string(draft.size()) + "}";
    return response;
}

} // namespace studio

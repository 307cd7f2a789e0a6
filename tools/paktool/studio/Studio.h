#pragma once

// paktool studio: a source folder edited by looking at it. The requests' handling lives here,
// apart from the web server that carries them (StudioCommand.cpp), so that every rule (the
// token, the Host and Origin, the routes, the values) is one function of plain data.

#include "Common.h"

#include "core/IniText.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace studio {

struct Request {
    std::string method;                        // GET or POST
    std::string path;                          // without the query
    std::map<std::string, std::string> params; // the query's, and a form body's
    std::string host;                          // the Host header
    std::string origin;                        // the Origin header, "" when none was sent
};

struct Response {
    int status = 200;
    std::string type = "text/plain; charset=utf-8";
    std::string body;
    std::map<std::string, std::string> headers;
};

// The largest request body taken (a form of one setting).
constexpr size_t kMaxBody = 16 * 1024;
// The largest install.ini the studio reads: far above any menu's, far below what would make
// each request wait.
constexpr uint64_t kMaxSettingsBytes = 1u << 20;

class Studio {
public:
    // port: the one the server listens on, for the Host and Origin checks.
    Studio(const fs::path& source, const std::string& token, int port);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    Response Handle(const Request& request);
    std::string Address() const;

private:
    Response Route(const Request& request);
    Response State();
    Response Menu(const Request& request);
    Response Set(const Request& request);
    Response Save();
    // A publisher's button added (the first free section) or removed (its section).
    Response Button(const Request& request);
    // After an edit of the draft: whether it is unsaved, and the working disc made anew.
    void Edited();
    // The draft with edit applied to its text, in the draft's own encoding.
    std::string Transformed(
        const std::function<std::string(const std::string&, const ini::TextRules&)>& edit) const;
    // The prefixes of the publisher's own pictures in SOURCE/pictures (NAME_01.png).
    std::vector<std::string> OwnPicturePrefixes() const;
    // The draft's settings with one value set, in the file's own encoding.
    void Edit(const std::string& section, const std::string& key, const std::string& value);
    // Reads install.ini again when the folder changed and nothing is waiting to be saved;
    // makes the working disc anew when the folder or the draft changed.
    void Refresh();
    void Build();
    std::string Findings();
    void RefuseLinkedSettings() const;
    std::string ReadSettings() const;

    fs::path source;
    std::string token;
    int port;
    std::mutex lock;       // the server answers on several threads
    fs::path work;         // a disc made from the folder and the draft: install.pak and links
    std::string stamp;     // of the folder's files when last looked at
    std::string draft;     // install.ini's bytes as Save would write them
    bool dirty = false;    // the draft differs from the file
    std::string builtFrom; // the stamp and draft the working disc was made from
    std::string buildError;
    std::vector<std::string> buildProblems; // what disc would refuse, left out of the build
    std::string findings;                   // JSON, for builtFrom
    bool findingsReady = false;
    std::vector<std::pair<std::string, std::string>> entriesCache; // pictures, sounds, packs
};

// A stamp of a folder's files: their names, sizes and times of change.
std::string FolderStamp(const fs::path& folder);

} // namespace studio

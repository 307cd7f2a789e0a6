#pragma once

// check's findings as data: each with its severity, what it is about and its text. paktool
// check prints them as it always has; --json hands them to scripts; the studio reads them in
// process and points each at its button or setting.

#include <cstdio>
#include <string>
#include <vector>

namespace check {

enum class Severity { Heading, Info, Warning, Error };

// What a finding is about.
struct Subject {
    enum class Kind {
        None,
        Setting,  // name: the key of [install] ("Title")
        Button,   // name: a menu button's key ("exit") or a publisher's ("button2")
        File,     // name: the file on the disc
        Language, // name: its tag ("de")
        Picture,  // name: a picture of no button ("back.png")
        Made,     // what paktool disc makes (install.exe, its signature, the list of sums)
    } kind = Kind::None;
    std::string name;
};

struct Finding {
    Severity severity = Severity::Info;
    Subject about;
    std::string text; // UTF-8
};

class Report {
public:
    // The subject of what is reported while it lives (the innermost wins).
    class About {
    public:
        About(Report& report, Subject::Kind kind, const std::string& name);
        ~About();
        About(const About&) = delete;
        About& operator=(const About&) = delete;

    private:
        Report& report;
        Subject previous;
    };

    // Texts in code page 932 (settings, entry names) or UTF-8 (packs, the program's words).
    void Error(const std::string& text932) { Add(Severity::Error, text932, false); }
    void Warning(const std::string& text932) { Add(Severity::Warning, text932, false); }
    void Info(const std::string& text932) { Add(Severity::Info, text932, false); }
    void Heading(const std::string& text932) { Add(Severity::Heading, text932, false); }
    void ErrorUtf8(const std::string& text) { Add(Severity::Error, text, true); }
    void WarningUtf8(const std::string& text) { Add(Severity::Warning, text, true); }
    void InfoUtf8(const std::string& text) { Add(Severity::Info, text, true); }

    const std::vector<Finding>& Findings() const { return findings; }
    int Errors() const { return errors; }
    int Warnings() const { return warnings; }

    // As paktool check has always printed them: headings as they stand, "  " before
    // information, "warning: " and "error: " before the rest; in the terminal's encoding.
    void Print(FILE* to) const;
    // {"errors":N,"warnings":N,"findings":[{"severity":...,"about":{"kind":...,"name":...},
    // "text":...}]} with headings left out.
    std::string Json() const;

    // Where the disc's pictures come from, when paktool disc checks what it made: a missing
    // one is named as the publisher's file.
    std::string picturesFrom;

private:
    void Add(Severity severity, const std::string& text, bool utf8);
    std::vector<Finding> findings;
    Subject current;
    int errors = 0;
    int warnings = 0;
};

const char* SeverityName(Severity severity);
const char* KindName(Subject::Kind kind);

} // namespace check

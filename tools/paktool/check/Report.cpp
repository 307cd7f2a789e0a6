/*
 * Collects findings into one list that can later be printed as text or written as JSON. Findings
 * enter through Add, which counts errors and warnings and stamps the finding with the subject that
 * is current at that moment. An About object sets that subject for its own scope and puts the
 * earlier one back when it ends. The name tables are indexed by the enums' numeric values, so
 * their order has to follow the enums' declarations.
 */
#include "Report.h"

#include "Common.h"
#include "Json.h"

namespace check {

Report::About::About(Report& report, Subject::Kind kind, const std::string& name)
    : report(report), previous(report.current)
{
    report.current = {kind, name};
}

Report::About::~About()
{
    report.current = previous;
}

void Report::Add(Severity severity, const std::string& text, bool utf8)
{
    if (severity == Severity::Error)
        ++errors;
    else if (severity == Severity::Warning)
        ++warnings;
    // Text that cannot be converted is kept as it came, so the finding is not lost.
    findings.push_back({severity, current, utf8 ? text : core::Cp932ToUtf8(text).value_or(text)});
}

void Report::Print(FILE* to) const
{
    static const char* const kHeads[] = {"", "  ", "warning: ", "error: "};
    for (const Finding& f : findings)
        std::fprintf(to, "%s%s\n", kHeads[static_cast<int>(f.severity)],
                     DisplayUtf8(f.text).c_str());
}

std::string Report::Json() const
{
    std::string json = "{\"errors\":" + std::to_string(errors) +
                       ",\"warnings\":" + std::to_string(warnings) + ",\"findings\":[";
    bool first = true;
    for (const Finding& f : findings) {
        // Skipped before the comma is written, so a leading heading leaves `first` true.
        if (f.severity == Severity::Heading)
            continue;
        json += std::string(first ? "" : ",") +
                "{\"severity\":" + JsonString(SeverityName(f.severity)) +
                ",\"about\":{\"kind\":" + JsonString(KindName(f.about.kind)) +
                ",\"name\":" + JsonString(f.about.name) + "},\"text\":" + JsonString(f.text) + "}";
        first = false;
    }
    return json + "]}";
}

const char* SeverityName(Severity severity)
{
    static const char* const kNames[] = {"heading", "info", "warning", "error"};
    return kNames[static_cast<int>(severity)];
}

const char* KindName(Subject::Kind kind)
{
    static const char* const kNames[] = {"",         "setting", "button", "file",
                                         "language", "picture", "made"};
    return kNames[static_cast<int>(kind)];
}

} // namespace check

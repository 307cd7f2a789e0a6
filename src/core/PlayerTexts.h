#pragma once

// Every text the player can see that the program itself brings: its key in a language pack,
// the program's own Japanese words and its built-in English set (both UTF-8 here). The
// program, paktool's check and the fuzz targets share this one table.

#include <cstddef>

namespace texts {

enum class Text {
    TitleFormat,   // the window title: %s is the disc's title
    VersionFormat, // behind it when install.ini names a version: %s is the version
    ErrorBox,      // %x the error's code, %s what went wrong
    CannotOpen,    // %s a file name; Abort, Retry, Ignore
    ReadErrorCaption,
    CouldNotOpen, // %s a file name
    DamagedData,
    WriteFailed,
    PictureFormat,  // the prefix of a picture's error
    CannotStart,    // %s the command line
    UnusableFolder, // %s which folder
    FolderTooLong,  // %s which folder
    SetupFolder,
    DirectXQuestion,
    DirectXQuestionCaption,
    DirectXAlreadyThere,
    DirectXMissing,
    DirectXErrorCaption,
    DirectXUnsupportedWindows, // the set-up's results -1, -6, -9, -11, -15 and -16
    DirectXNoDiskSpace,
    DirectXInternalError,
    DirectXUnsupportedSystem,
    DirectXNeedsAdministrator,
    DirectXUnsupportedCpu,
    RestartReason, // the shell's restart box's reason
    RestartQuestion,
    RestartCaption,
    ExtraMissing,        // %s the document, folder or address of a publisher's button
    ExtraRefused,        // %s the same
    ExtraCannotOpen,     // %s the same
    ExtraNotRun,         // %s the program of a publisher's Run button, refused
    ExtraCannotRun,      // %s the same, on the disc but not started
    ExtraNoProgram,      // %s a document of a kind no program on this computer opens
    ExtraChooseProgram,  // the same, and asks whether to choose one ("Open with")
    PrerequisiteRunning, // %s a runtime run before the installer
    PrerequisiteFailed,  // %s the same; asks whether to go on with the installer
    CheckCaption,        // the disc check's window
    CheckProgress,       // %s megabytes checked, %s of all
    CheckCancel,         // its button
    CheckCancelling,
    CheckProblems,     // %s the files, a line each; asks whether to install anyway
    CheckDamaged,      // %s a file's name
    CheckUnreadable,   // %s the same
    CheckMissing,      // %s the same
    CheckNameUnusable, // %s the same
    CheckMore,         // %s how many files more
    CheckListDamaged,  // %s the list's name; asks whether to install anyway
    Count
};

constexpr size_t kTextCount = static_cast<size_t>(Text::Count);

struct TextEntry {
    Text id;
    const char* key;      // its name in a language pack
    const char* japanese; // the program's own words (UTF-8)
    const char* english;  // the built-in English set (UTF-8)
};

const TextEntry& Entry(Text id);
const TextEntry* FindEntry(const char* key);
extern const TextEntry kTexts[kTextCount];

} // namespace texts

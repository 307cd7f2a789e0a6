#pragma once

// Authenticode signatures for the disc's programs, made by osslsigncode (run as a process with
// its arguments): with a PKCS#12 file or a key in a PKCS#11 token, SHA-256, RFC 3161 time
// stamps. Passwords come from a file or an environment variable, never a command line.

#include "Arguments.h"

struct SignOptions {
    bool given = false; // any way to sign was named
    std::string pkcs12, module, key, cert;
    std::string passwordFile, passwordEnv;
    std::vector<std::string> timestamps; // RFC 3161 addresses
    std::string tsaCert, tsaKey;         // osslsigncode's own time-stamp authority (offline)
    std::string name, url;               // the program's name and address in the signature
    bool replace = false, add = false;   // for a file signed already
    std::string timestampList;           // --timestamp as given: addresses and commas
};

// The options sign takes, which disc --sign takes too.
std::vector<CommandOption> SignOptionRows();
SignOptions ReadSignOptions(const ParsedArguments& parsed);
// Signs into a file beside it and renames that over the file only when signing succeeded.
// defaultName: the name in the signature when the options give none. Throws with
// osslsigncode's words (never a password) and leaves the file as it was.
// shown: the file's name in messages ("" for its path).
void SignFile(const fs::path& file, const SignOptions& options, const std::string& defaultName,
              const std::string& shown = "");

struct Signature {
    enum class State {
        NotPe,
        Unsigned,
        Matches,
        Broken,
        CannotTell,
        Unreadable
    } state = State::NotPe;
    std::string problem; // Unreadable: why (a FIFO, a device, a read error)
    std::string subject; // the signer's certificate's subject
    bool timestamped = false;
};
// What Windows will find: no signature, one whose digest matches the file (as osslsigncode
// verify computes it), or one that no longer does.
Signature InspectSignature(const fs::path& file);

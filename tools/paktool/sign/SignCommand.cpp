// sign: Authenticode SHA-256 signatures through osslsigncode, and what check reports of them.
#include "sign/Sign.h"

#include "Arguments.h"
#include "Process.h"
#include "core/PeImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

const char* const kSigner = "osslsigncode";

// The value of the first line that starts with label (after blanks), trimmed; "" for none.
std::string LineValue(const std::string& text, const std::string& label, size_t from = 0)
{
    for (size_t at = from; at < text.size();) {
        // Without a further newline, find gives npos and min turns it into the text's end; at then
        // passes the end and the loop stops.
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, label.size(), label) == 0) {
            std::string value = line.substr(start + label.size());
            // For "  Current message digest  : AB12\r" the rest after the label is "  : AB12\r";
            // this cuts the blanks and the colon, the next line the carriage return, leaving
            // "AB12". A label with nothing behind it gives "".
            value.erase(0, value.find_first_not_of(" \t:"));
            value.erase(value.find_last_not_of(" \t\r") + 1);
            return value;
        }
        at = end + 1;
    }
    return "";
}

// The password handed to osslsigncode: the publisher's own file, or the environment's value
// through a pipe that never touches the disk. Passwords never reach a command line.
struct Password {
    // A password file takes precedence and is passed on by its path, unread, so secret stays
    // empty. With neither source path stays empty too, and SignFile then leaves out -readpass.
    explicit Password(const SignOptions& o)
    {
        if (!o.passwordFile.empty()) {
            path = o.passwordFile;
            return;
        }
        if (o.passwordEnv.empty())
            return;
        const char* value = std::getenv(o.passwordEnv.c_str());
        // An unset variable is an error; one that is set but empty is accepted as an empty
        // password.
        if (!value)
            throw std::runtime_error("the environment variable " + o.passwordEnv +
                                     " that --password-env names is not set");
        secret = value;
        // The signer is told this path in its arguments, while the secret itself goes to
        // RunProcess, which piped tells SignFile to hand over.
        path = SecretPath();
        piped = true;
    }
    std::string path;
    std::string secret;
    bool piped = false;
};

// A PIN written into a token's address (pkcs11:...;pin-value=1234) and the password itself,
// hidden from any text paktool shows.
[[maybe_unused]] std::string Redacted(std::string text, const std::string& secret)
{
    for (size_t at = 0; (at = text.find("pin-value=", at)) != std::string::npos;) {
        // Steps over the ten characters of "pin-value=" so that just the value is replaced:
        // "pin-value=1234;type=private" becomes "pin-value=(hidden);type=private". A value with no
        // delimiter behind it runs to the text's end.
        at += 10;
        const size_t end = std::min(text.find_first_of(";&? \t\n\"'", at), text.size());
        text.replace(at, end - at, "(hidden)");
    }
    // The length test also keeps out the empty secret of a password file or of no password: find
    // would match it at every position and the loop would never end.
    if (secret.size() >= 3)
        for (size_t at = 0; (at = text.find(secret, at)) != std::string::npos;)
            text.replace(at, secret.size(), "(hidden)");
    return text;
}

#ifndef _WIN32
// The signed copy beside the file, in a fresh folder of this run's (osslsigncode makes its
// output itself, and refuses one that exists), removed on every way out.
class SignedCopy {
public:
    explicit SignedCopy(const fs::path& file)
    {
        // The folder is made in the file's own directory, so the final rename stays within one
        // file system. mkdtemp overwrites the six X in place, which is why it gets the string's
        // own buffer: "a.exe" may give "a.exe.paktool-signing-Ab12Cd".
        std::string pattern = file.string() + ".paktool-signing-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error("cannot write beside " + file.string() + ": " +
                                     std::strerror(errno));
        folder = pattern;
        path = folder / "signed";
    }
    ~SignedCopy()
    {
        // The error_code form is used because a destructor must not throw, least of all while
        // another exception is on its way. After a successful signing the copy has been moved out
        // and just the folder is left to remove.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A copy would share the folder, and whichever object died first would delete it under the
    // other.
    SignedCopy(const SignedCopy&) = delete;
    SignedCopy& operator=(const SignedCopy&) = delete;
    fs::path path;

private:
    fs::path folder;
};
#endif

// osslsigncode's words, without any line that could hold a secret.
[[maybe_unused]] std::string SignerSaid(const std::string& output)
{
    std::string said;
    for (size_t at = 0; at < output.size();) {
        const size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        // Empty lines are dropped and the rest joined into one message line: "a\n\nb" becomes "a;
        // b".
        if (!line.empty() && line.find("pass") == std::string::npos)
            said += (said.empty() ? "" : "; ") + line;
        at = end + 1;
    }
    return said.size() > 400 ? said.substr(0, 400) + " ..." : said;
}

} // namespace

namespace {

const std::vector<Bound<SignOptions>>& SignOptionsBound()
{
    using S = SignOptions;
    // This one table feeds both the option rows for the help and parser and the binding in
    // ReadSignOptions, so an option added here reaches both.
    static const std::vector<Bound<SignOptions>> options = {
        Text("--pkcs12", &S::pkcs12, "FILE"),
        Text("--pkcs11-module", &S::module, "MODULE"),
        Text("--key", &S::key, "KEY"),
        Text("--cert", &S::cert, "CERT"),
        Text("--password-file", &S::passwordFile, "FILE"),
        Text("--password-env", &S::passwordEnv, "VAR"),
        Text("--timestamp", &S::timestampList, "URL[,URL...]"),
        Text("--tsa-cert", &S::tsaCert, "FILE"),
        Text("--tsa-key", &S::tsaKey, "FILE"),
        Text("--name", &S::name, "NAME"),
        Text("--url", &S::url, "URL"),
        Flag("--replace", &S::replace),
        Flag("--add", &S::add)};
    return options;
}

} // namespace

std::vector<CommandOption> SignOptionRows()
{
    return RowOptions(SignOptionsBound());
}

SignOptions ReadSignOptions(const ParsedArguments& parsed)
{
    SignOptions o;
    BindTo(o, parsed, SignOptionsBound());
    const std::string& stamps = o.timestampList;
    for (size_t at = 0; at < stamps.size();) {
        const size_t comma = std::min(stamps.find(',', at), stamps.size());
        // Empty pieces are skipped, so "a,,b" gives "a" and "b", and a trailing comma adds
        // nothing.
        if (comma > at)
            o.timestamps.push_back(stamps.substr(at, comma - at));
        at = comma + 1;
    }
    // A password, time stamp or name alone does not count as a way to sign. The options are then
    // returned without the checks below, and the caller decides whether signing was required.
    o.given = !o.pkcs12.empty() || !o.module.empty() || !o.key.empty() || !o.cert.empty();
    if (!o.given)
        return o;
    // The two are equal when both are empty or both are filled, so this refuses neither as well as
    // both. Neither can get here when just --key or --cert was given.
    if (o.pkcs12.empty() == o.module.empty())
        throw UsageError("signing takes either --pkcs12 FILE or --pkcs11-module MODULE with "
                         "--key and --cert");
    if (!o.module.empty() && (o.key.empty() || o.cert.empty()))
        throw UsageError("--pkcs11-module needs --key (the token's key) and --cert");
    if (!o.passwordFile.empty() && !o.passwordEnv.empty())
        throw UsageError("--password-file and --password-env exclude each other");
    if (o.replace && o.add)
        throw UsageError("--replace and --add exclude each other");
    // Unequal means exactly one of the pair was given.
    if (o.tsaCert.empty() != o.tsaKey.empty())
        throw UsageError("--tsa-cert and --tsa-key go together");
    return o;
}

void SignFile(const fs::path& file, const SignOptions& o, const std::string& defaultName,
              const std::string& shown)
{
#ifdef _WIN32
    (void)file;
    (void)o;
    (void)defaultName;
    (void)shown;
    throw std::runtime_error("signing is the Linux build's: it runs osslsigncode; on Windows "
                             "sign the disc's install.exe with signtool before paktool iso");
#else
    const std::string bytes = ReadFile(file);
    // The file is parsed before any password is looked up or process started, so a wrong file
    // fails early and untouched.
    const pe::Image image =
        pe::ReadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!image.isPe)
        throw std::runtime_error(file.string() + " is no Windows program or library (" +
                                 image.problem + "): nothing was signed");
    if (image.Signed() && !o.replace && !o.add)
        throw std::runtime_error(file.string() +
                                 " is signed already: --replace drops that signature (and its "
                                 "time stamp), --add puts a second one beside it");
    // Must outlive RunProcess below, which is given a pointer to its secret. An unset variable
    // throws here, before the signing folder is made.
    const Password password(o);
    std::vector<std::string> args = {kSigner, "sign", "-h", "sha256"};
    if (!o.pkcs12.empty()) {
        args.insert(args.end(), {"-pkcs12", o.pkcs12});
    } else {
        args.insert(args.end(), {"-pkcs11module", o.module, "-certs", o.cert, "-key", o.key});
    }
    // Just the path appears among the arguments, for a password file and a piped secret alike.
    if (!password.path.empty())
        args.insert(args.end(), {"-readpass", password.path});
    const std::string name = o.name.empty() ? defaultName : o.name;
    if (!name.empty())
        args.insert(args.end(), {"-n", name});
    if (!o.url.empty())
        args.insert(args.end(), {"-i", o.url});
    // Each address gets its own -ts, in the order given.
    for (const std::string& url : o.timestamps)
        args.insert(args.end(), {"-ts", url});
    if (!o.tsaCert.empty())
        args.insert(args.end(), {"-TSA-certs", o.tsaCert, "-TSA-key", o.tsaKey});
    // --replace needs no argument of its own: without -nest the new signature takes the place of
    // the old one.
    if (o.add)
        args.push_back("-nest");
    // Signed beside the file, renamed over it only when signing succeeded.
    SignedCopy signedCopy(file);
    args.insert(args.end(), {"-in", file.string(), "-out", signedCopy.path.string()});
    // Null when there is nothing to pipe, as with a password file or no password.
    const ProcessResult run = RunProcess(args, password.piped ? &password.secret : nullptr);
    if (!run.started)
        throw std::runtime_error("osslsigncode is not installed (Debian's osslsigncode, 2.9 from "
                                 "bookworm-backports): " +
                                 file.string() + " was not signed");
    std::error_code error;
    // An exit code of 0 is not enough: the output must also exist as a regular file and not be
    // empty, or an unusable result would replace the program.
    if (run.exitCode != 0 || !fs::is_regular_file(signedCopy.path) ||
        fs::file_size(signedCopy.path, error) == 0)
        throw std::runtime_error(file.string() + " was not signed and is as it was: " +
                                 Redacted(SignerSaid(run.output), password.secret));
    // The first step that touches the original, so a throw before this point leaves it as it was.
    // The signing folder is still there and is removed when signedCopy goes out of scope.
    Replace(signedCopy.path, file);
    std::printf("signed %s%s\n", shown.empty() ? file.string().c_str() : shown.c_str(),
                o.timestamps.empty() && o.tsaCert.empty() ? " (no time stamp)" : ", time-stamped");
#endif
}

int Sign(const ParsedArguments& parsed)
{
    const SignOptions o = ReadSignOptions(parsed);
    if (!o.given || parsed.positional.empty())
        throw UsageError("sign needs the files and --pkcs12 FILE (or a token's "
                         "--pkcs11-module, --key and --cert)");
    // A stop while osslsigncode waits on a time-stamp server ends it, and its copy goes.
    CatchInterruptions();
    // Files are signed one after another. The first failure throws and ends the run: files before
    // it stay signed, those after it are not tried. The empty default name means the signature
    // carries a name just when --name gives one.
    for (const std::string& file : parsed.positional)
        SignFile(file, o, "");
    return 0;
}

// Answers from the file's own headers where it can and starts osslsigncode just for a PE file that
// carries a signature. A read failure is reported as a state instead of thrown, and a signer that
// cannot be started gives CannotTell, so neither is mistaken for an unsigned file.
Signature InspectSignature(const fs::path& file)
{
    Signature s;
    std::string bytes;
    try {
        bytes = ReadFile(file);
    } catch (const std::exception& e) {
        s.state = Signature::State::Unreadable;
        s.problem = e.what();
        return s;
    }
    const pe::Image image =
        pe::ReadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!image.isPe) {
        s.state = Signature::State::NotPe;
        return s;
    }
    if (!image.Signed()) {
        s.state = Signature::State::Unsigned;
        return s;
    }
    // The exit code is not consulted: verification can also fail because the certificate chain
    // leads to no trusted root, which says nothing about whether the file has changed. The two
    // digests decide instead.
    const ProcessResult run = RunProcess({kSigner, "verify", "-in", file.string()});
    if (!run.started) {
        s.state = Signature::State::CannotTell;
        return s;
    }
    const std::string current = LineValue(run.output, "Current message digest");
    const std::string calculated = LineValue(run.output, "Calculated message digest");
    const size_t signer = run.output.find("Signer's certificate");
    // The output can list several certificates with a Subject each, so the search starts at the
    // signer's heading and takes the first one after it.
    s.subject = signer == std::string::npos ? "" : LineValue(run.output, "Subject", signer);
    s.timestamped = run.output.find("Timestamp time") != std::string::npos;
    // Two missing digests would compare equal and pass as a match, so an empty one is sorted out
    // first.
    if (current.empty() || calculated.empty())
        s.state = Signature::State::Broken;
    else
        s.state = current == calculated ? Signature::State::Matches : Signature::State::Broken;
    return s;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& SignCommandRow()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const Command row = {
        "sign", Sign, "FILE...", SignOptionRows(),
        R"(Signs Windows programs and libraries (Authenticode, SHA-256) through osslsigncode,
      with a PKCS#12 file (--pkcs12) or a key in a PKCS#11 token (--pkcs11-module, the
      token's --key as a pkcs11: URI, its --cert). The password or PIN comes from
      --password-file or the environment variable --password-env names, never the command
      line. --timestamp adds RFC 3161 time stamps from those addresses (comma-separated);
      --tsa-cert and --tsa-key make the time stamp with a time-stamp authority's own key,
      offline. --name and --url are the program's name and address in the signature. A file
      is signed beside itself and renamed over the original only when signing succeeded; a
      file signed already is refused unless --replace (drops that signature and its time
      stamp) or --add (a second signature beside it). Not in the Windows build of paktool.
      Example: paktool sign out/disc/install.exe --pkcs12 me.p12 --password-env P12_PASS
               --timestamp http://timestamp.example.com)"};
    return row;
}

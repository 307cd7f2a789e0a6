// iso: a disc folder as an ISO 9660 image with Joliet names, written by libisofs.
#include "Arguments.h"
#include "Common.h"
#include "pak/Disc.h"
#include "disc/DiscFolder.h"
#include "Tree.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <fstream>

#ifndef _WIN32
// Without libburn: libisofs declares the image's output stream itself.
#define LIBISOFS_WITHOUT_LIBBURN
extern "C" {
#include <libisofs/libisofs.h>
}
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// Joliet keeps at most 16 characters of a volume label.
constexpr size_t kJolietLabelLength = 16;

// The label: the product's title where it fits, else its name in ISO 9660's letters, else a
// plain word.
std::string ChooseLabel(const Disc& disc, std::string* why)
{
    const std::string title = Display(ReadSetting(disc, "Title").value_or(""));
    if (!title.empty() && IsUtf8(title) && core::Utf16Length(title) <= kJolietLabelLength) {
        *why = "the product's title";
        return title;
    }
    std::string name = ReadSetting(disc, "Name").value_or("");
    for (char& c : name) {
        c = core::UpperAscii(c);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    }
    if (!name.empty() && name.size() <= kJolietLabelLength) {
        *why = title.empty() ? "the product's name (no title)"
                             : "the product's name (the title is longer than 16 characters)";
        return name;
    }
    *why = "no title or name that fits 16 characters";
    return "GAME_DISC";
}

// The one time the image records, for the volume and every file in it: SOURCE_DATE_EPOCH
// where it is set (the rebuilders' convention), else the newest time in the folder, so that
// two images of an unchanged folder are the same bytes and the time still says when the
// disc last changed.
time_t ImageTime(const std::vector<TreeItem>& items, const fs::path& folder, std::string* why)
{
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(epoch, &end, 10);
        if (!*epoch || *end || errno || value < 0 || value > 253402300799LL)
            throw std::runtime_error(std::string("SOURCE_DATE_EPOCH is ") + epoch +
                                     ": it takes seconds since 1970 (such as git log -1 "
                                     "--format=%ct gives)");
        *why = "SOURCE_DATE_EPOCH";
        return static_cast<time_t>(value);
    }
    time_t newest = 0;
    const auto consider = [&](const fs::path& path) {
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && info.st_mtime > newest)
            newest = info.st_mtime;
    };
    consider(folder);
    for (const TreeItem& item : items)
        if (item.relative != kDiscMark)
            consider(item.source);
    *why = "the newest file's";
    return newest;
}

// ISO 9660's volume identifier of a time: YYYYMMDDhhmmsscc, in GMT.
std::string VolumeStamp(time_t when)
{
    struct tm parts {};
    gmtime_r(&when, &parts);
    char text[80];
    std::snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d00", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string IsoError(int code)
{
    return iso_error_to_msg(code);
}

void Require(int result, const std::string& what)
{
    if (result < 0)
        throw std::runtime_error(what + ": " + IsoError(result));
}

// libisofs' objects, let go in the right order whatever happens.
struct IsoSession {
    IsoImage* image = nullptr;
    IsoWriteOpts* options = nullptr;
    burn_source* output = nullptr;
    IsoSession()
    {
        Require(iso_init(), "libisofs");
        // File names on this system are UTF-8; Joliet stores them as UCS-2.
        iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
    }
    ~IsoSession()
    {
        if (output) {
            output->free_data(output);
            free(output);
        }
        if (options)
            iso_write_opts_free(options);
        if (image)
            iso_image_unref(image);
        iso_finish();
    }
};

// Writes a directory of the image below `into`, refusing names that would leave it.
void ExtractDirectory(IsoDir* dir, const fs::path& into, int depth)
{
    if (depth > 64)
        throw std::runtime_error("the image's folders nest deeper than 64");
    IsoDirIter* iter = nullptr;
    Require(iso_dir_get_children(dir, &iter), "cannot list the image");
    struct IterFree {
        IsoDirIter* iter;
        ~IterFree() { iso_dir_iter_free(iter); }
    } freeIter{iter};
    IsoNode* node = nullptr;
    while (iso_dir_iter_next(iter, &node) == 1) {
        const std::string name = iso_node_get_name(node);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            throw std::runtime_error("the image holds a name no disc can: " + name);
        const fs::path path = into / name;
        if (ISO_NODE_IS_DIR(node)) {
            fs::create_directory(path);
            ExtractDirectory(reinterpret_cast<IsoDir*>(node), path, depth + 1);
        } else if (ISO_NODE_IS_FILE(node)) {
            IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
            Require(iso_stream_open(stream), "cannot read " + name + " in the image");
            std::ofstream out(path, std::ios::binary);
            char block[65536];
            int n = 0;
            while ((n = iso_stream_read(stream, block, sizeof(block))) > 0)
                out.write(block, n);
            iso_stream_close(stream);
            if (n < 0 || !out)
                throw std::runtime_error("cannot read " + name + " in the image");
        }
    }
}
#endif

} // namespace

void ExtractImage(const fs::path& imagePath, const fs::path& into)
{
#ifdef _WIN32
    (void)imagePath;
    (void)into;
    throw std::runtime_error("checking an image is not in the Windows build of paktool: check "
                             "the mounted disc's folder instead");
#else
    IsoSession iso;
    IsoDataSource* source = nullptr;
    Require(iso_data_source_new_from_file(imagePath.c_str(), &source),
            "cannot read " + imagePath.string());
    struct SourceFree {
        IsoDataSource* source;
        ~SourceFree() { iso_data_source_unref(source); }
    } freeSource{source};
    IsoReadOpts* options = nullptr;
    Require(iso_read_opts_new(&options, 0), "libisofs");
    // The names as Windows reads them: Joliet's, not Rock Ridge's.
    iso_read_opts_set_no_rockridge(options, 1);
    iso_read_opts_set_preferjoliet(options, 1);
    Require(iso_image_new("", &iso.image), "libisofs");
    const int imported = iso_image_import(iso.image, source, options, nullptr);
    iso_read_opts_free(options);
    Require(imported, imagePath.string() + " is no disc image libisofs can read");
    ExtractDirectory(iso_image_get_root(iso.image), into, 0);
#endif
}

namespace {

struct IsoArgs {
    std::string out, label;
};

const std::vector<Bound<IsoArgs>>& IsoOptions()
{
    static const std::vector<Bound<IsoArgs>> options = {
        Text("-o", &IsoArgs::out, "IMAGE.iso", true), Text("--label", &IsoArgs::label, "NAME")};
    return options;
}

} // namespace

int MakeIso(const ParsedArguments& parsed)
{
    if (parsed.positional.size() > 1)
        throw UsageError("iso makes one image of one disc folder");
    const fs::path discFolder =
        parsed.positional.empty() ? fs::path() : fs::path(parsed.positional[0]);
    IsoArgs args;
    BindTo(args, parsed, IsoOptions());
    const fs::path out = args.out;
    std::string label = args.label;
    if (discFolder.empty() || out.empty())
        throw UsageError("iso needs a disc folder and -o IMAGE");
#ifdef _WIN32
    (void)label;
    throw std::runtime_error("iso is not available in the Windows build of paktool; the Linux "
                             "build writes the image");
#else
    if (!fs::is_directory(discFolder))
        throw std::runtime_error(discFolder.string() + " is not a folder");
    // An image inside the folder would be taken into the next image of it.
    {
        const fs::path folder = fs::weakly_canonical(discFolder);
        const fs::path image = fs::weakly_canonical(fs::absolute(out));
        const auto [end, ignored] =
            std::mismatch(folder.begin(), folder.end(), image.begin(), image.end());
        if (end == folder.end())
            throw std::runtime_error(out.string() + " lies inside " + discFolder.string() +
                                     ", the folder it images: write the image beside it");
    }
    // The image holds the folder exactly as Windows will read it: no link is followed out of
    // it, and every name Windows and Joliet hold whole.
    TreeOptions walk;
    walk.refuseLinks = true;
    const std::vector<TreeItem> items = WalkTree(discFolder, walk);
    const std::vector<std::string> problems = NameProblems(items);
    if (!problems.empty()) {
        std::string text =
            "names in " + discFolder.string() + " that Windows or the image cannot hold:";
        for (const std::string& p : problems)
            text += "\n  " + p;
        throw std::runtime_error(text);
    }
    std::string why = "--label";
    if (label.empty())
        label = ChooseLabel(Disc(discFolder.string()), &why);
    else if (!IsUtf8(label) || core::Utf16Length(label) > kJolietLabelLength)
        throw std::runtime_error("--label takes at most 16 characters");

    IsoSession iso;
    Require(iso_image_new(label.c_str(), &iso.image), "cannot start an image");
    iso_image_set_application_id(iso.image, "paktool");
    iso_tree_set_follow_symlinks(iso.image, 0);
    // paktool's own mark stays out of the image.
    fs::path root = fs::absolute(discFolder).lexically_normal();
    if (!root.has_filename() && root.has_parent_path() && root != root.root_path())
        root = root.parent_path();
    const std::string mark = (root / kDiscMark).string();
    Require(iso_tree_add_exclude(iso.image, mark.c_str()), "libisofs");
    Require(iso_tree_add_dir_rec(iso.image, iso_image_get_root(iso.image), root.c_str()),
            "cannot read " + discFolder.string());
    Require(iso_write_opts_new(&iso.options, 0), "libisofs");
    // Level 3: files of any size. Joliet for Windows, Rock Ridge for the rest.
    iso_write_opts_set_iso_level(iso.options, 3);
    iso_write_opts_set_joliet(iso.options, 1);
    iso_write_opts_set_joliet_longer_paths(iso.options, 1);
    // Names up to Joliet's 103 characters kept whole (64 by default, cut with a number).
    iso_write_opts_set_joliet_long_names(iso.options, 1);
    iso_write_opts_set_rockridge(iso.options, 1);
    iso_write_opts_set_always_gmt(iso.options, 1);
    // The same bytes from the same folder: one time for the volume and every file, and modes
    // and owners of the disc's own (read-only, root's) instead of this machine's.
    std::string timeFrom;
    const time_t when = ImageTime(items, discFolder, &timeFrom);
    std::string stamp = VolumeStamp(when);
    Require(iso_write_opts_set_pvd_times(iso.options, when, when, 0, when, &stamp[0]), "libisofs");
    iso_write_opts_set_replace_timestamps(iso.options, 2);
    iso_write_opts_set_default_timestamp(iso.options, when);
    iso_write_opts_set_replace_mode(iso.options, 1, 1, 1, 1);
    // A ring of 16 MiB between libisofs's writer thread and the reads below (2 MiB by
    // default): with 1 MiB reads the smaller ring kept both sides waiting on each other.
    iso_write_opts_set_fifo_size(iso.options, 8192);
    Require(iso_image_create_burn_source(iso.image, iso.options, &iso.output),
            "cannot lay out the image");

    // Written beside the target and renamed at the end, as pack does.
    const fs::path temporary = out.string() + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + temporary.string());
    try {
        const off_t total = iso.output->get_size(iso.output);
        // In pieces of 1 MiB: each read of libisofs's stream crosses its writer thread's ring
        // buffer (a lock and a wake-up), each write a system call.
        std::vector<unsigned char> piece(1 << 20);
        unsigned char* const block = piece.data();
        std::setvbuf(file, nullptr, _IONBF, 0);
        off_t written = 0;
        int read = 0;
        int shown = -1;
        const bool progress = total > (64 << 20) && isatty(fileno(stderr));
        // Never more than is left: libisofs answers a read past the image's end with its end
        // alone, the bytes before it in the same piece not given.
        const auto next = [&] {
            const off_t left = total - written;
            return static_cast<int>(left < static_cast<off_t>(piece.size()) ? left : piece.size());
        };
        // The image goes to the disk as it is written and leaves the cache behind it, not
        // pushing the publisher's other files out.
        const int fd = fileno(file);
        WriteThrough through(fd);
        while (next() > 0 && (read = iso.output->read_xt(iso.output, block, next())) > 0) {
            if (std::fwrite(block, 1, static_cast<size_t>(read), file) != static_cast<size_t>(read))
                throw std::runtime_error("cannot write " + temporary.string());
            written += read;
            through.Wrote(written);
            const int percent = total ? static_cast<int>(written * 100 / total) : 100;
            if (progress && percent != shown)
                std::fprintf(stderr, "\rwriting %s: %d%%", out.string().c_str(), shown = percent);
        }
        if (progress)
            std::fprintf(stderr, "\n");
        if (read < 0)
            throw std::runtime_error("libisofs stopped while writing the image");
        // On the disk before it takes the image's name: a crash leaves the old image or the
        // new one, never a hole.
        if (fdatasync(fd) != 0) {
            std::fclose(file);
            file = nullptr;
            throw std::runtime_error("cannot write " + temporary.string() + ": " +
                                     std::strerror(errno));
        }
        if (std::fclose(file) != 0) {
            file = nullptr;
            throw std::runtime_error("cannot write " + temporary.string());
        }
        file = nullptr;
        Replace(temporary, out);
        std::printf("%s: %lld bytes, volume label \"%s\" (%s), dated %s (%s)\n",
                    out.string().c_str(), static_cast<long long>(written), label.c_str(),
                    why.c_str(), stamp.substr(0, 14).c_str(), timeFrom.c_str());
    } catch (...) {
        if (file)
            std::fclose(file);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    return 0;
#endif
}

// The command's row: its name, operands, options and help, beside its body.
const Command& IsoCommandRow()
{
    static const Command row = {
        "iso", MakeIso, "DISC", RowOptions(IsoOptions()),
        R"(Writes the disc folder as an ISO 9660 image with Joliet names (long and Japanese
      names, as every Windows reads them) and Rock Ridge, through libisofs. The volume label
      is the product's Title where it fits Joliet's 16 characters, else its Name, or
      --label. The image may not lie inside DISC. The same folder gives the same image:
      every time in it is SOURCE_DATE_EPOCH where that is set, else the newest file's time in
      DISC, and modes and owners are the disc's own. Not in the Windows build of paktool.
      Example: paktool iso out/disc -o out/game.iso)"};
    return row;
}

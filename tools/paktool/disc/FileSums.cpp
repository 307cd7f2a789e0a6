/*
 * Computes SHA-256 sums of bytes in memory, of files read back, and of files while they are being
 * copied. In a copy, the calling thread takes a free buffer, fills it from the source, writes it
 * to the target and queues it; one hasher thread works through the queue in order, adds each
 * buffer to its file's hash, stores the digest after the last one and frees the buffer. The list
 * of free buffers thus both bounds the memory and tells Finish when nothing is outstanding. A
 * digest may be relied on only once Finish has returned without throwing.
 */
#include "disc/FileSums.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#include <cstring>
#include <fstream>

#include "core/Sha256.h"

#ifndef _WIN32
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t kPiece = 1 << 20;

// One piece for every file: a fresh 1 MiB a file is fresh pages to fault in (10,000 files, 10 GiB
// of them).
char* Piece()
{
    // Kept for each thread, so concurrent callers do not share it; the next call on the same
    // thread hands out the same bytes again.
    thread_local std::unique_ptr<char[]> piece(new char[kPiece]);
    return piece.get();
}

} // namespace

#ifdef _WIN32
struct FileHash::State {
    core::Sha256 hash;
};
FileHash::FileHash() : state(new State) {}
FileHash::~FileHash() = default;
void FileHash::Update(const void* data, size_t size)
{
    state->hash.Update(data, size);
}
std::string FileHash::HexDigest()
{
    return state->hash.HexDigest();
}
#else
struct FileHash::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};
FileHash::FileHash() : state(new State)
{
    // When this throws, state is already built, so its destructor still frees the context;
    // EVP_MD_CTX_free accepts null.
    if (!state->context || EVP_DigestInit_ex(state->context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("libcrypto has no SHA-256");
}
FileHash::~FileHash() = default;
void FileHash::Update(const void* data, size_t size)
{
    // An empty piece is normal here: a file whose size is a whole number of pieces ends in one.
    if (size && EVP_DigestUpdate(state->context, data, size) != 1)
        throw std::runtime_error("libcrypto's SHA-256 failed");
}
std::string FileHash::HexDigest()
{
    unsigned char digest[32];
    unsigned int length = 0;
    // Finalizing leaves the context unusable until it is initialized again; doing so at once lets
    // the same object hash the next input without a new allocation.
    if (EVP_DigestFinal_ex(state->context, digest, &length) != 1 || length != 32 ||
        EVP_DigestInit_ex(state->context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("libcrypto's SHA-256 failed");
    return core::Hex(digest, sizeof(digest));
}
#endif

std::string SumOfBytes(const std::string& bytes)
{
    FileHash hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.HexDigest();
}

namespace {

// The copier allocates all of these up front: 8 pieces of 1 MiB, 8 MiB for as long as it lives.
constexpr size_t kInFlight = 8;
constexpr size_t kHashHere = 16 << 10;

#ifndef _WIN32
// Closes its descriptor on every way out of Copy, exceptions included; -1 means there is nothing
// to close.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};
#endif

} // namespace

// The queue between the copying thread and the hasher. lock guards jobs, free, failed and
// stopping. The bytes of a piece need no lock, because its index is in one place at a time: in
// free, in a Held, or in a job.
struct SummingCopier::Work {
    struct Job {
        std::shared_ptr<FileHash> hash; // the file's, shared by its pieces
        size_t piece = 0, size = 0;
        std::string* sum = nullptr; // set after the file's last piece
    };
    // Filled before the hasher starts and not resized afterwards, so both threads may index it
    // without the lock.
    std::vector<std::unique_ptr<char[]>> pieces;
    std::mutex lock;
    // Two, so that giving a piece back does not wake the hasher, nor a job the copier.
    std::condition_variable jobReady, pieceFree;
    std::deque<Job> jobs;
    std::vector<size_t> free;
    std::exception_ptr failed;
    bool stopping = false;
    std::thread hasher;

    Work()
    {
        for (size_t i = 0; i < kInFlight; ++i) {
            pieces.emplace_back(new char[kPiece]);
            free.push_back(i);
        }
        // Started last, when the pieces and the free list it uses are complete.
        hasher = std::thread([this] { Hash(); });
    }
    // The hasher leaves only when the queue is empty, so jobs still waiting are hashed first, and
    // the strings their sum points to must exist until the join returns.
    ~Work()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        jobReady.notify_all();
        hasher.join();
    }
    void Hash()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            jobReady.wait(hold, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                return;
            // One thread and a first-in, first-out queue keep a file's pieces in order, which its
            // hash depends on. The lock is released while hashing, so the copier can take pieces
            // and queue others meanwhile.
            Job job = std::move(jobs.front());
            jobs.pop_front();
            hold.unlock();
            try {
                job.hash->Update(pieces[job.piece].get(), job.size);
                if (job.sum)
                    *job.sum = job.hash->HexDigest();
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // for Finish to rethrow on the caller's thread.
                hold.lock();
                failed = std::current_exception();
                hold.unlock();
            }
            hold.lock();
            // Given back after a failure too, or Finish would wait forever; and only after the
            // digest is stored, so a full free list means that every sum is written.
            free.push_back(job.piece);
            pieceFree.notify_all();
        }
    }
    size_t TakePiece()
    {
        std::unique_lock<std::mutex> hold(lock);
        // Blocks when all eight pieces are in use, which holds the copy back to the hasher's speed
        // instead of letting the queue grow.
        pieceFree.wait(hold, [&] { return !free.empty(); });
        const size_t piece = free.back();
        free.pop_back();
        return piece;
    }
    void GivePiece(size_t piece)
    {
        std::lock_guard<std::mutex> hold(lock);
        free.push_back(piece);
        pieceFree.notify_all();
    }
    // A piece taken for one read and write: back to the free ones when it goes out of scope,
    // unless Hand gave it to the hasher.
    struct Held {
        Work& work;
        size_t piece;
        bool handed = false;
        explicit Held(Work& work) : work(work), piece(work.TakePiece()) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held()
        {
            if (!handed)
                work.GivePiece(piece);
        }
        char* Bytes() const { return work.pieces[piece].get(); }
        void Hand(const std::shared_ptr<FileHash>& hash, size_t size, std::string* sum)
        {
            // Marked as handed only after the push: if that throws, the destructor still gives the
            // piece back.
            work.Push({hash, piece, size, sum});
            handed = true;
        }
    };
    void Push(Job job)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            jobs.push_back(std::move(job));
        }
        jobReady.notify_one();
    }
};

SummingCopier::SummingCopier() : work(new Work) {}
SummingCopier::~SummingCopier() = default;

void SummingCopier::Finish()
{
    std::unique_lock<std::mutex> hold(work->lock);
    // All eight pieces free means no job is queued or being hashed. Taking the lock also makes the
    // digests stored by the hasher visible to this thread.
    work->pieceFree.wait(hold, [&] { return work->free.size() == kInFlight; });
    if (work->failed)
        std::rethrow_exception(work->failed);
}

#ifdef _WIN32
void SummingCopier::Copy(const fs::path& from, const fs::path& to, std::string* sum)
{
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        throw std::runtime_error("cannot copy " + from.string() + ": not a plain file");
    // symlink_status looks at the link itself, so a dangling link counts as existing and is not
    // written through.
    if (fs::exists(fs::symlink_status(to, error)))
        throw std::runtime_error("cannot copy to " + to.string() + ": it exists");
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + from.string());
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + to.string());
    const auto hash = std::make_shared<FileHash>();
    for (bool last = false; !last;) {
        Work::Held held(*work);
        char* buffer = held.Bytes();
        in.read(buffer, static_cast<std::streamsize>(kPiece));
        const std::streamsize n = in.gcount();
        if (in.bad())
            throw std::runtime_error("cannot read " + from.string());
        // A file of exactly 2 MiB gives two full pieces with the stream still good, then an empty
        // one that ends the loop and carries sum to the hasher.
        last = !in || n < static_cast<std::streamsize>(kPiece);
        out.write(buffer, n);
        if (!out)
            throw std::runtime_error("cannot write " + to.string());
        held.Hand(hash, static_cast<size_t>(n), last ? sum : nullptr);
    }
    // Closing flushes what the stream still buffers, so a full disk may show only here.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + to.string());
    fs::permissions(to, fs::status(from).permissions(), error);
}
#else
void SummingCopier::Copy(const fs::path& from, const fs::path& to, std::string* sum)
{
    // Reads errno, so it has to be called before anything else can change it.
    const auto fail = [](const std::string& what, const fs::path& path) {
        throw std::runtime_error("cannot " + what + " " + path.string() + ": " +
                                 std::strerror(errno));
    };
    // Opened without waiting: a FIFO or a device is named, never waited on.
    Descriptor in{open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0)
        fail("read", from);
    struct stat info {};
    if (fstat(in.fd, &info) != 0)
        fail("read", from);
    // Asked of the open descriptor and not of the path, so the file examined is the one that is
    // read.
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("cannot copy " + from.string() + ": not a plain file");
    // O_NONBLOCK does nothing to a plain file's reads: left as it is (two calls a file fewer).
    if (info.st_size >= (4 << 20))
        posix_fadvise(in.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // A new file of paktool's own, never through a link or over something there.
    Descriptor out{open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        info.st_mode & 07777)};
    // O_EXCL makes an existing target fail here. The new file gets the source's permission bits
    // less the umask.
    if (out.fd < 0)
        fail("write", to);
    // Shared with the queued jobs, which may still use it after Copy has returned.
    const auto hash = std::make_shared<FileHash>();
    // A big file goes to the disk as it is copied; its pages, and the source's, leave the cache.
    WriteThrough through(out.fd, in.fd);
    int64_t written = 0;
    for (bool last = false; !last;) {
        Work::Held held(*work);
        char* buffer = held.Bytes();
        // A whole piece, unless the file ends in it.
        size_t n = 0;
        while (n < kPiece) {
            const ssize_t r = read(in.fd, buffer + n, kPiece - n);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                fail("read", from);
            // read may give less than asked before the end; only 0 is the end. A 2 MiB file
            // therefore yields two full pieces and a third with n at 0, which is still handed over
            // to finish the sum.
            if (r == 0) {
                last = true;
                break;
            }
            n += static_cast<size_t>(r);
        }
        // write may take only part of the bytes; the rest follows from where it stopped.
        for (size_t at = 0; at < n;) {
            const ssize_t w = write(out.fd, buffer + at, n - at);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                fail("write", to);
            at += static_cast<size_t>(w);
        }
        // A small file whole in one piece is hashed here: handing it over and back costs two
        // wake-ups, more than its hash.
        if (last && written == 0 && n <= kHashHere) {
            // written is 0 only while none of this file's pieces was queued, so the hasher cannot
            // be using the same hash. A file of 1 MiB and 1 byte ends in a tiny piece too, but
            // that one has to queue behind the first.
            hash->Update(buffer, n);
            *sum = hash->HexDigest();
            break;
        }
        // Handed over only after it is written: from here on the piece can be freed and refilled
        // at any moment.
        held.Hand(hash, n, last ? sum : nullptr);
        written += static_cast<int64_t>(n);
        through.Wrote(written);
    }
    // Closed by hand because close can report a late write error. The descriptor is taken out of
    // out first, so that the destructor does not close the number a second time.
    const int fd = out.fd;
    out.fd = -1;
    if (close(fd) != 0)
        fail("write", to);
}
#endif

// Adds to bytes without resetting it, so a caller can total several files, and counts the pieces
// of a file that fails later. digest is set only on success.
bool SumOfFile(const fs::path& path, std::string& digest, uint64_t& bytes,
               const std::function<void(uint64_t)>& read)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    FileHash hash;
    char* buffer = Piece();
    while (in) {
        in.read(buffer, static_cast<std::streamsize>(kPiece));
        const std::streamsize n = in.gcount();
        if (n > 0) {
            hash.Update(buffer, static_cast<size_t>(n));
            bytes += static_cast<uint64_t>(n);
            if (read)
                read(static_cast<uint64_t>(n));
        }
    }
    // A short last piece also puts the stream in a failed state; bad() tells a real read error
    // from the plain end.
    if (in.bad())
        return false;
    digest = hash.HexDigest();
    return true;
}

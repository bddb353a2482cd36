/*
 * Implements OutputFile. create follows links, makes an exclusive hidden temporary beside the
 * target and registers it with stop_request so a signal can remove it. write keeps the first
 * error, commit flushes, closes and renames, and discard and fail undo all of it. A target that is
 * neither regular nor missing is opened directly, with no temporary. writeProblem probes a target
 * before the work and clears temporaries of writers that no longer run; staleTemporaryTarget
 * recognises those by parsing the name back.
 */
#include "program/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "program/stop_request.h"

namespace {

constexpr size_t kLongestName = 255;  // NAME_MAX of the usual file systems
// ".PID-N.partial" at its longest: a name is cut to leave room for it, so
// every temporary file of one target starts alike.
constexpr size_t kLongestTail = sizeof(".4294967295-4294967295.partial") - 1;
constexpr char kTail[] = ".partial";

// Numbers the temporaries of this process, so two writers of one target never share a name; atomic
// so that concurrent creations draw distinct numbers.
std::atomic<int> temporaryCount{0};

// The file a path stands for: its symbolic links followed when they lead
// somewhere, else the path itself.
std::string followLinks(const std::string& path) {
    struct stat link {};
    // A missing path or one that is not a link comes back unchanged, so a new file is made under
    // the name given.
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    // A dangling link makes realpath fail, and the link itself is then the target.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string folderOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    // Keeps the trailing slash so a name can be appended directly; empty stands for the current
    // folder.
    return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

// NAME of target, cut so that its temporary file's name stays legal.
std::string temporaryStem(const std::string& target) {
    const size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The tail is at most 30 characters and the leading dot is one more, so any name longer than
    // 224 is cut to 224: a 240-character name gives a temporary name of at most 255.
    if (name.size() + kLongestTail + 1 > kLongestName) name.resize(kLongestName - kLongestTail - 1);
    return name;
}

// ".NAME.PID-N.partial" beside target.
std::string temporaryNameFor(const std::string& target) {
    // For example "out/a.png", written first by process 4321, gives "out/.a.png.4321-0.partial".
    return folderOf(target) + '.' + temporaryStem(target) + '.' + std::to_string(getpid()) + '-' +
           std::to_string(temporaryCount++) + kTail;
}

// EPERM means the process exists but may not be signalled by us, so it still counts as running.
bool running(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporary files of target that a killed writer left.
void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target), stem = temporaryStem(target);
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (!entries) return;
    // The stems are compared after cutting, so temporaries of a long name match too; only those of
    // dead writers are unlinked.
    while (const dirent* entry = readdir(entries))
        if (staleTemporaryTarget(entry->d_name) == stem) unlink((folder + entry->d_name).c_str());
    closedir(entries);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(std::string* error, const std::string& reason) {
    // Discarding first closes the stream and removes any temporary, so a failure leaves nothing
    // behind.
    discard();
    if (error) *error = "cannot write " + path_ + ": " + reason + "; nothing was written";
    return false;
}

bool OutputFile::create(std::string* error) {
    // Makes the object reusable: a temporary from an earlier create is removed before a new one is
    // made.
    discard();
    target_ = followLinks(path_);
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail(error, "it is a folder");
    writeError_ = 0;
    handedOver_ = false;
    // A device or pipe cannot be replaced, so it is opened as it is; with temporary_ empty, commit
    // skips the rename and discard never unlinks it.
    if (exists && !S_ISREG(existing.st_mode)) {
        temporary_.clear();
        stream_ = std::fopen(target_.c_str(), "wb");
        return stream_ ? true : fail(error, std::strerror(errno));
    }
    temporary_ = temporaryNameFor(target_);
    // O_EXCL never reuses or truncates a file already under that name.
    const int fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int reason = errno;
        temporary_.clear();
        return fail(error, std::strerror(reason));
    }
    // Registered before fdopen, so a signal from here on removes the file; -1 when the table is
    // full, and releasePath then ignores it.
    heldPlace_ = stop_request::holdPath(temporary_.c_str());
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        // A failed fdopen leaves the descriptor open; fail then unlinks the temporary.
        close(fd);
        return fail(error, std::strerror(errno));
    }
    return true;
}

bool OutputFile::write(const void* bytes, size_t count) {
    if (!stream_) return false;
    if (std::fwrite(bytes, 1, count, stream_) == count) return true;
    // Only the first error is kept; a short fwrite need not set errno, and EIO is reported then.
    if (writeError_ == 0) writeError_ = errno ? errno : EIO;
    return false;
}

const std::string& OutputFile::handOverName() {
    // The temporary stays registered, so commit still renames it and discard still removes it.
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    handedOver_ = true;
    return temporary_.empty() ? target_ : temporary_;
}

bool OutputFile::commit(std::string* error) {
    if (!stream_ && !handedOver_) return fail(error, "the file was not created");
    if (stream_) {
        // Cleared so that a flush failing without setting errno gives 0 and falls through to EIO.
        errno = 0;
        const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
        const int flushError = errno;
        const bool closed = std::fclose(stream_) == 0;
        const int closeError = errno;
        stream_ = nullptr;
        if (!flushed || !closed || writeError_ != 0) {
            // A recorded write error comes first, then the flush error, then the close error.
            const int reason = writeError_ ? writeError_ : !flushed ? flushError : closeError;
            return fail(error, std::strerror(reason ? reason : EIO));
        }
    }
    // The temporary lies in the target's own folder, so the rename replaces the target in one
    // step.
    if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(error, std::strerror(errno));
    temporary_.clear();
    // Released only after the rename, so a signal up to that point still removes the temporary.
    stop_request::releasePath(heldPlace_);
    heldPlace_ = -1;
    handedOver_ = false;
    return true;
}

void OutputFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    stop_request::releasePath(heldPlace_);
    heldPlace_ = -1;
    handedOver_ = false;
}

std::string staleTemporaryTarget(const std::string& name) {
    const size_t tail = sizeof kTail - 1;
    // Needs the leading dot, the ".partial" tail and at least one character between them.
    if (name.size() <= tail + 1 || name[0] != '.' || name.compare(name.size() - tail, tail, kTail) != 0) return "";
    const std::string rest = name.substr(1, name.size() - tail - 1);  // NAME.PID-N
    const size_t dot = rest.rfind('.');
    unsigned long pid = 0, count = 0;
    char end = 0;
    // For ".a.png.4321-0.partial", rest is "a.png.4321-0"; sscanf returns exactly 2 only when
    // nothing follows the count, and "a.png" comes back once 4321 no longer runs. A pid of 0 or
    // above INT_MAX is not a valid process id.
    if (dot == std::string::npos || dot == 0 ||
        std::sscanf(rest.c_str() + dot + 1, "%lu-%lu%c", &pid, &count, &end) != 2 || pid == 0 || pid > INT_MAX ||
        running(pid_t(pid)))
        return "";
    return rest.substr(0, dot);
}

std::string writeProblem(const std::string& path) {
    const std::string target = followLinks(path);
    removeStaleTemporaries(target);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    // A pipe opens only once its reader is there, which may be later.
    if (exists && S_ISFIFO(existing.st_mode)) return "";
    const bool device = exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
    // A regular or missing target is probed with a fresh temporary, so an existing file is left
    // untouched.
    const std::string probe = device ? target : temporaryNameFor(target);
    const int fd = open(probe.c_str(), device ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    if (!device) unlink(probe.c_str());
    return "";
}

bool writeWholeFile(const std::string& path, const void* bytes, size_t count, std::string* error) {
    OutputFile file(path);
    if (!file.create(error)) return false;
    // The result is not checked here: a failed write is kept in writeError_ and commit reports it.
    file.write(bytes, count);
    return file.commit(error);
}

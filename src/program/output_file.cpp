#include "program/output_file.h"

#include <fcntl.h>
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

std::atomic<int> temporaryCount{0};

// The file a path stands for: its symbolic links followed when they lead
// somewhere, else the path itself.
std::string followLinks(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// ".NAME.PID-N.partial" beside target, NAME cut so the whole stays a legal name.
std::string temporaryNameFor(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char tail[64];
    const size_t tailLength = size_t(std::snprintf(tail, sizeof tail, ".%d-%d.partial", int(getpid()), temporaryCount++));
    if (name.size() + tailLength + 1 > kLongestName) name.resize(kLongestName - tailLength - 1);
    return folder + '.' + name + tail;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(std::string* error, const std::string& reason) {
    discard();
    if (error) *error = "cannot write " + path_ + ": " + reason + "; nothing was written";
    return false;
}

bool OutputFile::create(std::string* error) {
    discard();
    target_ = followLinks(path_);
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail(error, "it is a folder");
    writeError_ = 0;
    handedOver_ = false;
    if (exists && !S_ISREG(existing.st_mode)) {
        temporary_.clear();
        stream_ = std::fopen(target_.c_str(), "wb");
        return stream_ ? true : fail(error, std::strerror(errno));
    }
    temporary_ = temporaryNameFor(target_);
    const int fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int reason = errno;
        temporary_.clear();
        return fail(error, std::strerror(reason));
    }
    heldPlace_ = stop_request::holdPath(temporary_.c_str());
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        close(fd);
        return fail(error, std::strerror(errno));
    }
    return true;
}

bool OutputFile::write(const void* bytes, size_t count) {
    if (!stream_) return false;
    if (std::fwrite(bytes, 1, count, stream_) == count) return true;
    if (writeError_ == 0) writeError_ = errno ? errno : EIO;
    return false;
}

const std::string& OutputFile::handOverName() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    handedOver_ = true;
    return temporary_.empty() ? target_ : temporary_;
}

bool OutputFile::commit(std::string* error) {
    if (!stream_ && !handedOver_) return fail(error, "the file was not created");
    if (stream_) {
        errno = 0;
        const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
        const int flushError = errno;
        const bool closed = std::fclose(stream_) == 0;
        const int closeError = errno;
        stream_ = nullptr;
        if (!flushed || !closed || writeError_ != 0) {
            const int reason = writeError_ ? writeError_ : !flushed ? flushError : closeError;
            return fail(error, std::strerror(reason ? reason : EIO));
        }
    }
    if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(error, std::strerror(errno));
    temporary_.clear();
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

bool writeWholeFile(const std::string& path, const void* bytes, size_t count, std::string* error) {
    OutputFile file(path);
    if (!file.create(error)) return false;
    file.write(bytes, count);
    return file.commit(error);
}

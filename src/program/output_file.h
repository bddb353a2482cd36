// Output files written whole or not at all, for every program that writes
// one (pictures, packs, sound, video, frame sequences).
//
// What it guarantees: the bytes go to a temporary file in the target's own
// folder (hidden, ".NAME.PID-N.partial"), which commit() renames over the
// target only once every byte is written and the file closed without error.
// Until then the target is untouched: an older file of that name stays as it
// was, and no reader ever sees half a file under the target's name. On any
// failure -- a full disk, a write error, an OutputFile destroyed without
// commit, a signal that ends the program at once (see stop_request.h) -- the
// temporary file is removed; one left by a process that was killed
// outright (SIGKILL, a lost machine) is removed when a program checks the
// same target before writing it again (writeProblem). Messages read "cannot write PATH: REASON;
// nothing was written". A target that exists and is not a regular file (a
// device such as /dev/null, a pipe) is written directly, as it cannot be
// replaced; a symbolic link is followed, so the file it names is replaced.
// Not a guard against power loss: nothing is synced to the disk.
//
// Depends on stop_request.h, POSIX and the standard library.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file and opens it for writing.
    bool create(std::string* error);
    // The open stream (after create, before commit).
    std::FILE* stream() const { return stream_; }
    // Appends bytes to the stream; false on a write error (commit then says why).
    bool write(const void* bytes, size_t count);

    // For a writer that opens files by name (FFmpeg's): closes the stream
    // and returns the name to open and fill. The writer reports its own
    // write errors; commit only renames.
    const std::string& handOverName();

    // Closes the stream (checking that everything reached the file) and
    // renames the temporary file over the target.
    bool commit(std::string* error);
    // Closes and removes the temporary file.
    void discard();

    const std::string& path() const { return path_; }

private:
    bool fail(std::string* error, const std::string& reason);

    std::string path_;       // the target, as given
    std::string target_;     // the file to replace: path_ with its links followed
    std::string temporary_;  // empty when writing the target directly
    std::FILE* stream_ = nullptr;
    int heldPlace_ = -1;
    int writeError_ = 0;     // errno of the first failed write
    bool handedOver_ = false;
};

// Whether path could be written now, checked before the work that makes it:
// its temporary file is created and removed again (a device is opened; a
// pipe, which opens only once its reader is there, is taken as it is).
// The temporary files of path that killed writers left are removed first.
// "" or the reason, in the system's words.
std::string writeProblem(const std::string& path);

// For the name of a file in an output folder: the name of the target it is
// the temporary file of, when the writer that made it no longer runs here
// (it was killed outright); else "". (A name too long for the temporary
// file's own gives it cut.)
std::string staleTemporaryTarget(const std::string& name);

// Writes `count` bytes as the whole file at path, through an OutputFile.
bool writeWholeFile(const std::string& path, const void* bytes, size_t count, std::string* error);

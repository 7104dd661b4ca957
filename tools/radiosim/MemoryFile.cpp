/*
 * Moves the radio's memory image between a file and the fixed-size array. Both functions return
 * false with a message in error when they fail. Loading reads straight into the caller's array,
 * while dumping builds a complete temporary file before it takes the target's name.
 */
#include "MemoryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// On failure the array may already be partly overwritten, so the caller must not go on using it as
// it was.
bool loadMemoryFile(const std::string &path, CloneRadio::Memory &memory, std::string &error)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::size_t got = std::fread(memory.data(), 1, memory.size(), file);
    const bool readError = std::ferror(file) != 0;
    // Tries one byte past the image; without it a file of 4097 bytes would pass as a good one.
    const bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    if (readError) {
        error = "cannot read " + path;
        return false;
    }
    if (got != memory.size() || longer) {
        error =
            path + " is not a memory image: it must hold exactly " + std::to_string(memory.size()) + " bytes";
        return false;
    }
    return true;
}

bool dumpMemoryFile(const std::string &path, const CloneRadio::Memory &memory, std::string &error)
{
    // mkstemp() replaces the six X in place. Staying in the target's directory keeps the rename
    // within one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < memory.size()) {
        const ssize_t n = ::write(fd, memory.data() + written, memory.size() - written);
        // write() may be interrupted or take only part of the data, so the loop goes on from what
        // was written.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const int savedErrno = errno;
    // mkstemp() creates the file readable by its owner only, hence the mode change. The sync comes
    // before the rename so that the new name does not point at data still unwritten.
    const bool ok = written == memory.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(ok ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace tamblor {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    // Reading stops one byte past the limit: enough to know it is too long.
    while (bytes.size() <= maxBytes) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk) break;
    }
    // fopen succeeds on a folder; the read then fails.
    if (std::ferror(file.get()) || bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fclose flushes; its failure is a failed write too.
    return std::fclose(file.release()) == 0 && written;
}

std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t maxBytes) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const size_t n = std::fread(bytes.data() + got, 1, maxBytes - got, file.get());
        if (n == 0) break;
        got += n;
    }
    // fopen succeeds on a folder; the read then fails.
    if (std::ferror(file.get())) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the folder's entry is on disk;
// a folder that cannot be synced changes nothing about the result.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = path + std::string(kReplacingSuffix);
    // Never through a link: the temporary is ours alone.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

AppendResult AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    // "a": every write goes to the end, whatever another writer did meanwhile.
    File file(std::fopen(path.c_str(), "ab"));
    if (!file) return AppendResult::NotOpened;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return std::fclose(file.release()) == 0 && written ? AppendResult::Written : AppendResult::WriteFailed;
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool CreateFileIfMissing(const std::string& path) {
    // Opening for appending creates a missing file and truncates nothing.
    File file(std::fopen(path.c_str(), "ab"));
    return file != nullptr;
}

}  // namespace tamblor

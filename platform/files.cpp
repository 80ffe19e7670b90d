#include "platform/files.h"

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

}  // namespace tamblor

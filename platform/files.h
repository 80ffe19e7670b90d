#pragma once
// Whole-file reads and writes for the small files the program keeps beside
// itself. Toolkit-free; every file is opened and closed within one call.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamblor {

// The file's bytes; nullopt when it is missing, unreadable (a folder, say)
// or longer than maxBytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes);

// Replaces the file's content; false when it cannot be written completely.
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

// At most the first maxBytes bytes of the file, however long it is; nullopt
// when it is missing or unreadable.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t maxBytes);

// Written beside the target first, so that a failed write leaves the old file.
inline constexpr std::string_view kReplacingSuffix = ".tmp";

// Replaces the file's content all at once: the bytes go to path + ".tmp",
// reach the disk, and the temporary is renamed over the file. On failure the
// temporary is removed and the previous file stays as it was.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

// What an append came to: the file could not be opened (missing folder, no
// permission), or it was opened and the bytes were or were not all written.
enum class AppendResult { Written, NotOpened, WriteFailed };

// Adds the bytes at the end of the file, creating it when missing; the file
// is opened and closed within the call.
[[nodiscard]] AppendResult AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes);

// Deletes the file; false when there was none or it could not be deleted.
bool RemoveFile(const std::string& path);

// Creates the file empty when it is missing and leaves an existing one as it
// is; false when it cannot be opened.
bool CreateFileIfMissing(const std::string& path);

}  // namespace tamblor

#pragma once
// Whole-file reads and writes for the small files the program keeps beside
// itself. Toolkit-free; every file is opened and closed within one call.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tamblor {

// The file's bytes; nullopt when it is missing, unreadable (a folder, say)
// or longer than maxBytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes);

// Replaces the file's content; false when it cannot be written completely.
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace tamblor

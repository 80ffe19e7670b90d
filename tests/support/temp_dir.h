#pragma once
// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamblor::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // path()/name; no file is created.
    [[nodiscard]] std::string filePath(std::string_view name) const;
    // Creates or replaces path()/name (sub-folders included) and returns its path.
    std::string writeFile(std::string_view name, std::span<const uint8_t> bytes) const;
    std::string writeFile(std::string_view name, std::string_view text) const;
    // The whole file; fails the current test when it cannot be read.
    [[nodiscard]] std::vector<uint8_t> readFile(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace tamblor::testing

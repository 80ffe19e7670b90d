/*
 * Creates a uniquely named folder under the system temporary folder on construction and deletes it
 * recursively on destruction, and addresses files by names relative to it. writeFile creates
 * missing sub-folders, then truncates the file and writes raw bytes; the text overload passes its
 * characters on as bytes. readFile returns the whole content. Write and read failures are recorded
 * as non-fatal test failures rather than thrown, so the calling test keeps running.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace tamblor::testing {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer
    // ending in exactly those six characters, which pattern.data() provides.
    std::string pattern = (std::filesystem::temp_directory_path() / "tamblor-test-XXXXXX").string();
    // No test could use a missing folder, so failure throws, and path_ is set only after mkdtemp
    // succeeds.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps remove_all from throwing out of a destructor; a failed delete
    // is silently left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::filePath(std::string_view name) const { return (std::filesystem::path(path_) / name).string(); }

std::string TempDir::writeFile(std::string_view name, std::span<const uint8_t> bytes) const {
    const std::filesystem::path file = filePath(name);
    // A name such as "sub/file.bin" gets its sub-folders here; this overload throws
    // filesystem_error if they cannot be made.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check flushes the buffer, so a failure during the flush is also seen by
    // EXPECT_TRUE.
    out.close();
    EXPECT_TRUE(out) << "cannot write " << file;
    return file.string();
}

std::string TempDir::writeFile(std::string_view name, std::string_view text) const {
    return writeFile(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> TempDir::readFile(std::string_view name) const {
    std::ifstream in(filePath(name), std::ios::binary);
    // EXPECT rather than ASSERT: an unreadable file fails the test but execution goes on, and the
    // iterators over the failed stream yield no bytes.
    EXPECT_TRUE(in) << "cannot read " << filePath(name);
    // istreambuf_iterator copies raw characters without skipping whitespace, so binary content
    // comes back unchanged.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tamblor::testing

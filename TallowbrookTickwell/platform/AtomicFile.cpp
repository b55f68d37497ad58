/*
 * Replaces a file through ReplacedFile and turns its std::system_error into a returned code;
 * commit() must come last, once all bytes are written.
 */
#include "platform/AtomicFile.hpp"

#include <cstdint>
#include <span>

#include "support/ReplacedFile.hpp"

namespace tickwell::AtomicFile {

std::error_code write(const std::filesystem::path& file, std::string_view bytes) {
    try {
        ReplacedFile replaced(file);
        replaced.writeAll(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        replaced.commit();
    } catch (const std::system_error& failure) {
        return failure.code();
    }
    return {};
}

}  // namespace tickwell::AtomicFile

/*
 * Keeps unreadable content under a free name, either by renaming the file or by writing its bytes
 * anew. Both ways try numbered names in turn and let the system refuse a taken one, which leaves
 * no gap between a test and the use of the name. Only a taken name leads to the next number; any
 * other failure ends the attempt.
 */
#include "platform/AsideFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

#include "support/PosixFile.hpp"

namespace tickwell::AsideFile {

namespace {

constexpr int maxCopies = 1000;

std::filesystem::path candidate(const std::filesystem::path& file, int number) {
    std::string name = file.string() + ".unreadable";
    if (number > 1) {
        name += '-';
        name += std::to_string(number);
    }
    return name;
}

}  // namespace

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    for (int number = 1; number <= maxCopies; ++number) {
        const std::filesystem::path aside = candidate(file, number);
        // Never over an older copy, even one made meanwhile.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> write(const std::filesystem::path& file, std::string_view bytes) {
    for (int number = 1; number <= maxCopies; ++number) {
        const std::filesystem::path aside = candidate(file, number);
        try {
            PosixFile out(aside, O_WRONLY | O_CREAT | O_EXCL);
            try {
                // O_EXCL means this call created the file, so removing it after a failed write
                // cannot hit an older copy. The path is returned only after sync and close
                // succeed.
                out.writeAll(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                out.sync();
                out.close();
            } catch (const std::system_error&) {
                ::unlink(aside.c_str());
                return std::nullopt;
            }
            return aside;
        } catch (const std::system_error& failure) {
            if (failure.code() != std::errc::file_exists) return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace tickwell::AsideFile

/*
 * Takes the text of a random UUID, skips its dashes and lower-cases what is left.
 */
#include "console/ClientID.hpp"

#include <cctype>

#include "support/UUID.hpp"

namespace tickwell {

std::string newClientID() {
    std::string id;
    for (const char c : UUID::random().text()) {
        if (c != '-') id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

}  // namespace tickwell

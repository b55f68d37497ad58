#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tickwell::Graphemes {

// The user-perceived characters (extended grapheme clusters) of UTF-8 text, each as its bytes.
// A byte that is not valid UTF-8 stands as a character of its own.
std::vector<std::string> split(std::string_view text);

// Number of user-perceived characters.
std::size_t count(std::string_view text);

// Letter (general category L*) and number (N*) tests look at the character's first code point, so
// a letter with combining marks is still a letter.
bool isLetter(std::string_view character);
bool isNumber(std::string_view character);

// Spaces of category Zs and the tab: the white space that trimming a name removes.
bool isHorizontalSpace(std::string_view character);

// The text with every code point mapped to lower case (simple one-to-one mappings).
std::string lowercased(std::string_view text);

// The maximal runs of letters and numbers, in order; every other character separates them.
std::vector<std::string> words(std::string_view text);

// True when the character is exactly one of the ASCII digits 0-9.
inline bool isASCIIDigit(std::string_view character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace tickwell::Graphemes

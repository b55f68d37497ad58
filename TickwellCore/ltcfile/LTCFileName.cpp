#include <algorithm>

#include "ltcfile/LTCFile.hpp"
#include "support/Graphemes.hpp"

namespace tickwell::LTCFile {

namespace {

// Bytes in one directory entry on Linux file systems, less four: the room a temporary name once
// took, kept so that a list made again gets the names it had, and replaces those files.
constexpr std::size_t maxNameBytes = 255 - 4;

// Drops C0 controls, DEL and the C1 controls (U+0080 ... U+009F, C2 80 ... C2 9F in UTF-8);
// path separators become "-".
std::string printable(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) continue;
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(name[i + 1]) >= 0x80) {
            ++i;
            continue;
        }
        out += (c == '/' || c == ':' || c == '\\') ? '-' : static_cast<char>(c);
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The longest run of whole characters from the front that fits `bytes`.
std::string cut(std::string_view text, std::size_t bytes) {
    std::string out;
    for (const std::string& character : Graphemes::split(text)) {
        if (out.size() + character.size() > bytes) break;
        out += character;
    }
    return out;
}

}  // namespace

std::string fileName(std::string_view name, std::string_view start, FrameRate rate) {
    std::string startText = Timecode::parse(start).value_or(Timecode{}).text(false);
    std::replace(startText.begin(), startText.end(), ':', '-');
    std::string rateText(rate.label());
    std::replace(rateText.begin(), rateText.end(), ',', '.');
    const std::string suffix = " LTC " + startText + " " + rateText + "fps.wav";

    const std::string kept = cut(trimmed(printable(name)), maxNameBytes - suffix.size());
    std::string cleaned(trimmed(kept));
    if (cleaned.empty()) cleaned = "LTC";
    return cleaned + suffix;
}

}  // namespace tickwell::LTCFile

/*
 * Writes the points, mute changes and setup as one JSON object and reads them back. Text and files
 * both go through `parse`, which streams the two lists straight into the result and takes the
 * setup from the tree that remains. Cleaning comes last, once everything has decoded.
 */
#include "faders/AutomationFile.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "faders/FaderPoints.hpp"
#include "support/Json.hpp"
#include "support/JsonObjectWriter.hpp"
#include "support/JsonStream.hpp"

namespace tickwell {

namespace {

constexpr const char* pointsKey = "faderPoints";
constexpr const char* mutesKey = "muteCues";
constexpr const char* setupKey = "faderSetup";

template <class T>
Json::ListSink sinkInto(const char* key, std::vector<T>& list) {
    // Both callbacks hold `list` by reference, so it must outlive the parse.
    return {key, [&list] { list.clear(); }, [&list](nlohmann::json&& element) { list.push_back(Json::as<T>(element)); }};
}

// A list the tree still holds was last given as something else than an array: null reads as
// empty, anything else refuses the file.
template <class T>
void takeFromTree(const nlohmann::json& document, const char* key, std::vector<T>& list) {
    // A streamed array leaves no key in the tree; without this check its filled list would be
    // replaced by an empty one.
    if (document.contains(key)) list = Json::readOptional<std::vector<T>>(document, key).value_or(std::vector<T>{});
}

template <class Input>
std::optional<AutomationFile> parse(Input&& input) {
    AutomationFile file;
    const Json::ListSink sinks[] = {sinkInto(pointsKey, file.faderPoints), sinkInto(mutesKey, file.muteCues)};
    const nlohmann::json document = Json::parseStreaming(std::forward<Input>(input), sinks);
    // A top-level array or number is valid JSON but holds no automation.
    if (!document.is_object()) return std::nullopt;
    try {
        takeFromTree(document, pointsKey, file.faderPoints);
        takeFromTree(document, mutesKey, file.muteCues);
        file.faderSetup = Json::readOptional<FaderSetup>(document, setupKey).value_or(FaderSetup{});
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    file.faderPoints = FaderPoints::cleaned(std::move(file.faderPoints));
    file.muteCues = MuteCue::cleaned(std::move(file.muteCues));
    file.faderSetup = file.faderSetup.cleaned();
    return file;
}

}  // namespace

bool AutomationFile::isEmpty() const { return faderPoints.empty() && muteCues.empty() && faderSetup == FaderSetup{}; }

std::string AutomationFile::encode() const {
    // Only the setup passes through a tree; the lists follow element by element, so they are never
    // held as JSON in full.
    Json::ObjectWriter writer(nlohmann::json{{setupKey, faderSetup}});
    writer.array(pointsKey, faderPoints, [](const FaderPoint& point) { return nlohmann::json(point); });
    writer.array(mutesKey, muteCues, [](const MuteCue& cue) { return nlohmann::json(cue); });
    return std::move(writer).finish();
}

std::optional<AutomationFile> AutomationFile::decode(std::string_view text) { return parse(text); }

std::optional<AutomationFile> AutomationFile::read(const std::filesystem::path& path, const StreamedFile::Progress& progress) {
    try {
        StreamedFile file(path, progress);
        std::optional<AutomationFile> automation = parse(file.stream());
        // A stop can come at any point of the reading, so it is checked after the parse and
        // whatever was decoded until then is dropped.
        if (file.stopped()) return std::nullopt;
        return automation;
    } catch (const std::system_error&) {
        // Both `std::filesystem::filesystem_error` and `std::ios_base::failure` derive from this
        // type.
        return std::nullopt;
    }
}

}  // namespace tickwell

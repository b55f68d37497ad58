#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "faders/SceneFadeSetup.hpp"

// What the scene fade sheet shows and how its controls change the setup, as plain functions of
// the model and the language flag. Every edit returns the cleaned setup to store.
namespace tickwell::SceneFadeSheet {

// Seconds with one decimal and the language's decimal mark.
QString fadeTime(double seconds);

// "show.emo  ·  <date and time>  ·  12 scenes"; none while no file was read.
std::optional<QString> fileLine(const SceneFadeSetup& setup);

// The console's scene names that the file lacks, by ascending index, without empty names; none
// without a console list or without scenes read.
std::vector<std::string> missingSceneNames(const std::optional<std::map<int, std::string>>& console,
                                           const SceneFadeSetup& setup);
// The line that names the first six of them.
QString missingLine(const std::vector<std::string>& names);

// Every strip that has a level in some scene, once each, in strip order.
std::vector<FaderTrack> strips(const SceneFadeSetup& setup);

// Distinct chosen strips.
std::size_t chosenCount(const SceneFadeSetup& setup);

SceneFadeSetup withEnabled(SceneFadeSetup setup, bool enabled);
SceneFadeSetup withTracks(SceneFadeSetup setup, std::vector<FaderTrack> tracks);
// A chosen strip leaves the choice (every entry of it); another one joins it at the end.
SceneFadeSetup toggled(SceneFadeSetup setup, const FaderTrack& track, bool chosen);
// None when the text is no fade time; an empty text is 0 s.
std::optional<SceneFadeSetup> withDefaultFade(SceneFadeSetup setup, const QString& text);
// A blank text gives the scene back to the default time; none when the text is no fade time.
std::optional<SceneFadeSetup> withSceneFade(SceneFadeSetup setup, const QString& text, const std::string& name);

}  // namespace tickwell::SceneFadeSheet

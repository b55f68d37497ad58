/*
 * Turns a scene fade setup into the texts and strip lists a sheet shows, and turns an edit into a
 * new setup. The functions share no state: an edit takes the setup by value, changes that copy and
 * returns it through cleaned(), so the caller's setup stays as it was until the caller stores the
 * result. Edits made from typed text return none when the text is refused, and then there is
 * nothing to store.
 */
#include "views/faders/SceneFadeSheet.hpp"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <set>

#include "faders/LevelText.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/NumberText.hpp"

namespace tickwell::SceneFadeSheet {

namespace {

constexpr std::size_t missingNamed = 6;

}  // namespace

QString fadeTime(double seconds) { return NumberText::fixed(seconds, 1); }

std::optional<QString> fileLine(const SceneFadeSetup& setup) {
    if (!setup.file) return std::nullopt;
    const QString dot = QStringLiteral("  \u00B7  ");
    QString read;
    if (setup.readAt) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(setup.readAt->unixTime() * 1000));
        read = QLocale::system().toString(at, QLocale::ShortFormat);
    }
    const QString count = QString::number(setup.scenes.size());
    return QString::fromStdString(*setup.file) + dot + read + dot +
           localized(count + QStringLiteral(" scenes"), count + QStringLiteral(" stseeni"));
}

std::vector<std::string> missingSceneNames(const std::optional<std::map<int, std::string>>& console,
                                           const SceneFadeSetup& setup) {
    // Without scenes from a file, every named console scene would count as missing, so the
    // comparison is not started.
    if (!console || setup.scenes.empty()) return {};
    std::set<std::string> inFile;
    for (const SceneLevels& scene : setup.scenes) inFile.insert(scene.name);
    std::vector<std::string> missing;
    for (const auto& [index, name] : *console) {
        // The match is by exact name, not by index. With 0 "Intro", 1 "" and 2 "Song" on the
        // console and only "Intro" in the file, the result is "Song".
        if (!name.empty() && !inFile.contains(name)) missing.push_back(name);
    }
    return missing;
}

QString missingLine(const std::vector<std::string>& names) {
    QStringList shown;
    for (std::size_t i = 0; i < std::min(names.size(), missingNamed); ++i) shown << QString::fromStdString(names[i]);
    return localized(QStringLiteral("Not in the file (read it again after saving the session): "),
                     QStringLiteral("Failis pole (loe uuesti pärast sessiooni salvestamist): ")) +
           shown.join(QStringLiteral(", "));
}

std::vector<FaderTrack> strips(const SceneFadeSetup& setup) {
    std::vector<FaderTrack> all;
    for (const SceneLevels& scene : setup.scenes) {
        for (const SceneLevel& level : scene.levels) {
            // The list is unsorted while it grows, so a linear search keeps repeats out; the sort
            // follows once all strips are in.
            if (std::find(all.begin(), all.end(), level.track) == all.end()) all.push_back(level.track);
        }
    }
    std::stable_sort(all.begin(), all.end());
    return all;
}

std::size_t chosenCount(const SceneFadeSetup& setup) {
    std::vector<FaderTrack> distinct;
    // The stored choice may name a strip twice, so its size is not the answer: A, B, A counts as
    // 2.
    for (const FaderTrack& track : setup.tracks) {
        if (std::find(distinct.begin(), distinct.end(), track) == distinct.end()) distinct.push_back(track);
    }
    return distinct.size();
}

SceneFadeSetup withEnabled(SceneFadeSetup setup, bool enabled) {
    setup.enabled = enabled;
    return setup.cleaned();
}

SceneFadeSetup withTracks(SceneFadeSetup setup, std::vector<FaderTrack> tracks) {
    setup.tracks = std::move(tracks);
    return setup.cleaned();
}

// `chosen` is the state before the click: true takes the strip out, false adds it.
SceneFadeSetup toggled(SceneFadeSetup setup, const FaderTrack& track, bool chosen) {
    if (chosen) {
        std::erase(setup.tracks, track);
    } else {
        setup.tracks.push_back(track);
    }
    return setup.cleaned();
}

std::optional<SceneFadeSetup> withDefaultFade(SceneFadeSetup setup, const QString& text) {
    const std::optional<double> seconds = parseFadeSeconds(text.toStdString());
    if (!seconds) return std::nullopt;
    setup.defaultFade = *seconds;
    return setup.cleaned();
}

std::optional<SceneFadeSetup> withSceneFade(SceneFadeSetup setup, const QString& text, const std::string& name) {
    const QString trimmed = text.trimmed();
    // This test must come before the parse: withDefaultFade takes an empty text as 0 s, while here
    // a blank means no time of its own. Fades are keyed by name, so scenes with the same name
    // share one time.
    if (trimmed.isEmpty()) {
        setup.fades.erase(name);
        return setup.cleaned();
    }
    const std::optional<double> seconds = parseFadeSeconds(trimmed.toStdString());
    if (!seconds) return std::nullopt;
    setup.fades[name] = *seconds;
    return setup.cleaned();
}

}  // namespace tickwell::SceneFadeSheet

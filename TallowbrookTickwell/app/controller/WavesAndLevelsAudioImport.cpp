// Audio files imported as waveforms: the open panels, placement in show time and on channel
// rows, the queue that reads at most two files at once, and the edits of imported waves.
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include "app/controller/Prompts.hpp"
#include "app/controller/WavesAndLevels.hpp"
#include "platform/LanguageFlag.hpp"
#include "support/Graphemes.hpp"
#include "support/PosixFile.hpp"
#include "waves/AudioAssign.hpp"
#include "waves/BWF.hpp"

namespace tickwell {

namespace {

constexpr double lastStart = 86399;  // every start lies within the day
constexpr std::size_t stampBytes = 4 * 1024 * 1024;
// Channel numbers count from 1 and track indexes from 0, so the indexes that can be matched by
// name are 0 to 63.
constexpr int maxAssignedChannel = 64;

// NaN is tested first because every comparison with it is false, so std::clamp would hand it back
// unchanged. Anything else ends at the limits: -5 gives 0 and 90000 gives 86399.
double withinDay(double seconds) { return std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, lastStart); }

// Plain comparisons, because std::isdigit is undefined for a negative char, which a byte of a
// non-ASCII letter is where char is signed.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// File names as a file browser orders them: letters without regard to case, runs of digits by
// their value, so that "2 Bass" comes before "10 Vox".
bool namedEarlier(const std::string& a, const std::string& b) {
    const std::string x = Graphemes::lowercased(a);
    const std::string y = Graphemes::lowercased(b);
    std::size_t i = 0;
    std::size_t j = 0;
    // Each round compares either one run of digits from both names or one byte from both. `i` and
    // `j` move separately because runs of equal value can differ in length, as "05" and "5" do.
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            std::size_t iEnd = i;
            std::size_t jEnd = j;
            while (iEnd < x.size() && isDigit(x[iEnd])) ++iEnd;
            while (jEnd < y.size() && isDigit(y[jEnd])) ++jEnd;
            // The runs stay text and are never converted, so a run of any length cannot overflow.
            // Leading zeros are dropped except for a last digit, which leaves "000" as "0".
            std::string_view m = std::string_view(x).substr(i, iEnd - i);
            std::string_view n = std::string_view(y).substr(j, jEnd - j);
            while (m.size() > 1 && m.front() == '0') m.remove_prefix(1);
            while (n.size() > 1 && n.front() == '0') n.remove_prefix(1);
            // Without leading zeros the longer run is the larger number: "2" against "10" is
            // decided here by 1 < 2. Runs of equal length compare digit by digit as text.
            if (m.size() != n.size()) return m.size() < n.size();
            if (m != n) return m < n;
            i = iEnd;
            j = jEnd;
            continue;
        }
        // Compared as unsigned bytes, so that non-ASCII letters come after ASCII ones whether or
        // not char is signed.
        if (x[i] != y[j]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[j]);
        ++i;
        ++j;
    }
    // One name has ended: the one with nothing left comes first. When both have ended the answer
    // is false, so "05 Vox" and "5 vox" count as equal, as a sort's comparison must have it.
    return x.size() - i < y.size() - j;
}

// The broadcast-wave time of a file from its first 4 MiB; none when it cannot be opened or has
// none. A read error counts as no data.
std::optional<double> stampOf(const std::filesystem::path& file) {
    std::vector<std::uint8_t> head(stampBytes);
    try {
        // Not opened when it is no regular file: a FIFO would wait for a writer.
        PosixFile in(file, O_RDONLY | O_NONBLOCK);
        in.requireRegularFile();
        // Cut to the bytes read: a file shorter than the buffer would otherwise be parsed together
        // with the zeros behind it.
        head.resize(in.readFully(head));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return BWF::timeReference(head);
}

Prompts::FilePanel audioPanel(std::string title, std::string message, bool multiple) {
    return Prompts::FilePanel{.title = std::move(title),
                              .message = std::move(message),
                              .extensions = AudioWaveReader::extensions(),
                              .directory = std::nullopt,
                              .proposedName = {},
                              .multiple = multiple};
}

}  // namespace

void WavesAndLevels::addAudioFile(std::optional<FaderTrack> lane, std::optional<double> at, double playhead) {
    assertMain();
    const std::string message =
        lane ? localized<std::string>("The waveform is shown behind this channel's row. A BWF time stamp sets the start; "
                                      "otherwise it starts at the play position.",
                                      "Waveform näidatakse selle kanali rea taustal. BWF ajatempel paneb alguse paika, "
                                      "muidu algab mängukohast.")
             : localized<std::string>("The waveform is shown above the fader rows. A BWF time stamp sets the start; "
                                      "otherwise it starts at the play position.",
                                      "Waveform näidatakse faderiridade kohal. BWF ajatempel paneb alguse paika, muidu "
                                      "algab mängukohast.");
    const std::vector<std::filesystem::path> chosen =
        env_.prompts.openFiles(audioPanel(localized<std::string>("Add audio file", "Lisa helifail"), message, false));
    if (chosen.empty()) return;
    // The row asked for is used as it is; the file's name is not matched to a channel here.
    enqueueAudioFiles({AudioFileChoice{chosen.front(), lane}}, at, playhead);
}

void WavesAndLevels::addAudioFiles(const std::vector<FaderTrack>& selected, std::optional<double> at, double playhead) {
    assertMain();
    std::vector<std::filesystem::path> chosen = env_.prompts.openFiles(audioPanel(
        localized<std::string>("Add audio files", "Lisa helifailid"),
        localized<std::string>("Choose one or more files. Several files go to channels by file name (e.g. “05 Vox”, "
                               "“Ch 5” or the LV1 channel name), then to the selected rows.",
                               "Vali üks või mitu faili. Mitu faili lähevad kanalitele failinime järgi (nt „05 Vox“, "
                               "„Ch 5“ või LV1 kanali nimi), siis valitud ridadele."),
        true));
    if (chosen.empty()) return;
    // The order matters beyond the display: files without a channel in their name take the
    // selected rows in turn, so the rows are handed out in the order of the names. Names that
    // compare equal keep the panel's order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        return namedEarlier(a.filename().string(), b.filename().string());
    });
    // A single file goes to the selected row only when exactly one is selected; with none or
    // several it gets no row. Its name is not matched, and no summary is set.
    if (chosen.size() == 1) {
        enqueueAudioFiles({AudioFileChoice{chosen.front(), selected.size() == 1 ? std::optional(selected.front()) : std::nullopt}}, at,
                          playhead);
        return;
    }

    // Strip names by channel number from 1, as the name matching takes them: the track with index
    // 4 is entered as 5.
    std::map<int, std::string> names;
    for (const auto& [track, name] : hooks_.faderNames()) {
        // The index is the console's number: looked at before anything is computed with it.
        if (track.type != FaderTrack::channel || track.aux || track.idx < 0 || track.idx >= maxAssignedChannel) continue;
        names[static_cast<int>(track.idx) + 1] = name;
    }
    // The selected rows that may still be given out, in the order of the selection; aux rows are
    // left out.
    std::vector<FaderTrack> free;
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(free), [](const FaderTrack& t) { return !t.aux; });
    std::vector<AudioFileChoice> files;
    std::size_t placed = 0;
    for (const std::filesystem::path& file : chosen) {
        std::optional<FaderTrack> lane;
        // A channel found from the name goes before the selected rows and uses none of them up.
        // The number is turned back into an index: channel 5 becomes index 4.
        if (const std::optional<int> n = AudioAssign::channel(file.filename().string(), names, maxAssignedChannel)) {
            lane = FaderTrack{FaderTrack::channel, *n - 1, std::nullopt};
        } else if (!free.empty()) {
            lane = free.front();
            free.erase(free.begin());
        }
        placed += lane.has_value();
        files.push_back(AudioFileChoice{file, lane});
    }
    enqueueAudioFiles(files, at, playhead);

    const std::string n = std::to_string(files.size());
    const std::string k = std::to_string(placed);
    const std::string rest = std::to_string(files.size() - placed);
    // Counts where the files were placed, not whether they could be read: the reads have only been
    // queued, and one that fails later is reported by its own notice.
    setAudioSummary(placed == files.size()
                        ? localized(n + " files added to channels.", n + " faili lisatud kanalitele.")
                        : localized(n + " files: " + k + " to channels, " + rest + " as rows above (no channel found).",
                                    n + " faili: " + k + " kanalitele, " + rest + " eraldi reana üleval (kanalit ei leidnud)."));
}

void WavesAndLevels::enqueueAudioFiles(const std::vector<AudioFileChoice>& files, std::optional<double> at, double playhead) {
    assertMain();
    int done = levels_.audioDone;
    int total = levels_.audioTotal;
    // Only an idle queue starts the count afresh. Files added during an import join it: with 2 of
    // 5 done, 3 more make it 2 of 8.
    if (levels_.audioRunning.empty() && audioQueue_.empty()) {
        audioImport_.setCancelled(false);
        done = 0;
        total = 0;
    }
    // With a placement time, stamped files keep their distances to the earliest of them, which
    // begins there.
    std::map<std::filesystem::path, std::optional<double>> stamps;
    std::optional<double> earliest;
    if (at) {
        for (const AudioFileChoice& file : files) {
            // A file chosen twice is opened for its stamp only once.
            const auto [entry, added] = stamps.try_emplace(file.url);
            if (!added) continue;
            entry->second = stampOf(file.url);
            if (entry->second && (!earliest || *entry->second < *earliest)) earliest = entry->second;
        }
    }
    for (const AudioFileChoice& file : files) {
        // Each job has its own id, so the same file queued twice is followed as two reads. With a
        // placement time the stamp is already worked into the start below, so the reader is told
        // not to use it.
        AudioImportQueue::Job job{.id = UUID::random(), .url = file.url, .start = withinDay(playhead), .lane = file.lane, .useBWF = !at};
        if (at) {
            const std::optional<double>& stamp = stamps.at(file.url);
            // With `at` 100, files stamped 3600 and 3610 start at 100 and 110, and one without a
            // stamp at 100. `earliest` has a value whenever any stamp has. Starts past the end of
            // the day are held at its limit, where the distances shrink.
            job.start = withinDay(stamp ? *stamp - *earliest + *at : *at);
        }
        audioQueue_.push_back(std::move(job));
    }
    // Set before the pump, which takes the counts from levels_. Done, running and waiting files
    // together make up the total; starting, finishing and cancelling all keep that sum.
    setAudioRunning(levels_.audioRunning, done, total + static_cast<int>(files.size()));
    pumpAudioImports();
}

// Fills the free reading places from the front of the queue. It runs after files are queued and
// after each read ends, which keeps the import going until the queue is empty.
void WavesAndLevels::pumpAudioImports() {
    assertMain();
    std::map<UUID, LevelsState::AudioRead> running = levels_.audioRunning;
    while (running.size() < maxAudioReads && !audioQueue_.empty()) {
        // A copy, since the erase below would leave a reference to the front element pointing at
        // something else.
        const AudioImportQueue::Job job = audioQueue_.front();
        audioQueue_.erase(audioQueue_.begin());
        running[job.id] = LevelsState::AudioRead{job.url.filename().string(), 0};
        // Both callbacks work on levels_.audioRunning, which learns of this job only after the
        // loop, so they must not be called from inside read itself.
        audioImport_.read(
            job, *this,
            [this, id = job.id](double fraction) {
                // A late report of a read that ended is dropped.
                if (!levels_.audioRunning.contains(id)) return;
                std::map<UUID, LevelsState::AudioRead> now = levels_.audioRunning;
                now[id].progress = fraction;
                setAudioRunning(std::move(now), levels_.audioDone, levels_.audioTotal);
            },
            [this, job](const AudioImportQueue::Result& result) { finishAudioImport(job, result); });
    }
    setAudioRunning(std::move(running), levels_.audioDone, levels_.audioTotal);
}

void WavesAndLevels::finishAudioImport(const AudioImportQueue::Job& job, const AudioImportQueue::Result& result) {
    assertMain();
    std::map<UUID, LevelsState::AudioRead> running = levels_.audioRunning;
    running.erase(job.id);
    // The read leaves the running ones first, whatever its outcome, so that the pump at the end
    // finds its place free. A failed file counts as done too.
    setAudioRunning(std::move(running), levels_.audioDone + 1, levels_.audioTotal);
    // A result that is neither a failure nor a wave adds nothing and gives no notice.
    if (std::holds_alternative<AudioWaveReader::Failure>(result)) {
        const std::string name = job.url.filename().string();
        setAudioNotice(localized("Could not read " + name + ".", "Faili " + name + " ei saanud lugeda."));
    } else if (const AudioWave* read = std::get_if<AudioWave>(&result)) {
        AudioWave wave = *read;
        wave.lane = job.lane;
        if (wave.lane) hooks_.addFaderRow(*wave.lane);
        // Taken from the list as it is now, not as it was when the file was queued, so that edits
        // and other reads finished meanwhile are kept.
        std::vector<AudioWave> waves = levels_.audioWaves;
        waves.push_back(std::move(wave));
        setAudioWaves(std::move(waves));
    }
    pumpAudioImports();
}

void WavesAndLevels::cancelAudioImports() {
    assertMain();
    // Reads already running stay listed until their results arrive in finishAudioImport. Only
    // waiting files leave the total: with 1 done, 2 running and 2 waiting, 5 becomes 3.
    audioImport_.setCancelled(true);
    const int dropped = static_cast<int>(audioQueue_.size());
    audioQueue_.clear();
    setAudioRunning(levels_.audioRunning, levels_.audioDone, levels_.audioTotal - dropped);
}

std::optional<std::string> WavesAndLevels::audioImportStatus() const {
    if (levels_.audioRunning.empty() && audioQueue_.empty()) return std::nullopt;
    std::vector<LevelsState::AudioRead> reads;
    for (const auto& entry : levels_.audioRunning) reads.push_back(entry.second);
    // The map is ordered by random ids; sorting by name keeps the text from depending on them.
    std::sort(reads.begin(), reads.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::string list;
    for (const LevelsState::AudioRead& read : reads) {
        if (!list.empty()) list += ", ";
        list += read.name + " " + std::to_string(static_cast<int>(read.progress * 100)) + "%";
    }
    // Shows the file being worked on, not the number finished: 1 done of 5 reads "2/5". It cannot
    // pass the total, since at least one file is running or waiting here.
    const std::string numbers = std::to_string(levels_.audioDone + 1) + "/" + std::to_string(levels_.audioTotal) + ": ";
    return localized<std::string>("Reading files ", "Loen faile ") + numbers + list;
}

void WavesAndLevels::shiftAudioWaves(double firstStart) {
    assertMain();
    if (levels_.audioWaves.empty()) return;
    const auto earliest = std::min_element(levels_.audioWaves.begin(), levels_.audioWaves.end(), [](const auto& a, const auto& b) {
        return a.take.start < b.take.start;
    });
    // Worked out once, before the loop replaces the list that `earliest` points into. Starts of
    // 100 and 160 with `firstStart` 40 give -60, so they become 40 and 100. Each start is then
    // held within the day by itself, so waves pushed against a limit lose their distances.
    const double delta = firstStart - earliest->take.start;
    // One wave at a time, each through the setter, as the list is edited elsewhere.
    for (std::size_t i = 0; i < levels_.audioWaves.size(); ++i) {
        std::vector<AudioWave> waves = levels_.audioWaves;
        waves[i].take.start = withinDay(waves[i].take.start + delta);
        setAudioWaves(std::move(waves));
    }
}

void WavesAndLevels::setAudioWaveLane(const UUID& id, std::optional<FaderTrack> lane) {
    assertMain();
    std::vector<AudioWave> waves = levels_.audioWaves;
    const auto wave = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& w) { return w.id == id; });
    // An id no longer in the list changes nothing: no save and no new row.
    if (wave == waves.end()) return;
    wave->lane = lane;
    setAudioWaves(std::move(waves));
    if (lane) hooks_.addFaderRow(*lane);
}

void WavesAndLevels::setAudioWaveStart(const UUID& id, double seconds) {
    assertMain();
    std::vector<AudioWave> waves = levels_.audioWaves;
    const auto wave = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& w) { return w.id == id; });
    if (wave == waves.end()) return;
    wave->take.start = withinDay(seconds);
    setAudioWaves(std::move(waves));
}

void WavesAndLevels::setAudioNotice(std::optional<std::string> notice) {
    assertMain();
    // An unchanged notice returns before the mark, so setting the same text again publishes
    // nothing.
    if (notice == levels_.audioNotice) return;
    levels_.audioNotice = std::move(notice);
    hooks_.mark(StateGroup::levels);
}

void WavesAndLevels::setAudioSummary(std::optional<std::string> summary) {
    assertMain();
    if (summary == levels_.audioSummary) return;
    levels_.audioSummary = std::move(summary);
    hooks_.mark(StateGroup::levels);
}

void WavesAndLevels::setAudioRunning(std::map<UUID, LevelsState::AudioRead> running, int done, int total) {
    // Progress reports and every pump come through here, also when nothing has changed; only a
    // real difference marks the group. The reads and both counts are replaced together, so the
    // status text never mixes old and new ones.
    if (running == levels_.audioRunning && done == levels_.audioDone && total == levels_.audioTotal) return;
    levels_.audioRunning = std::move(running);
    levels_.audioDone = done;
    levels_.audioTotal = total;
    hooks_.mark(StateGroup::levels);
}

}  // namespace tickwell

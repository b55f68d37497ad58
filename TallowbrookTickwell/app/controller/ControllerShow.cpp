// Show files and the list of remembered shows.
#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

std::optional<ShowFile> Controller::readShow(const std::filesystem::path& path) { return ShowFile::read(path); }

std::vector<KnownShow> Controller::loadKnownShows() const {
    const std::optional<UserDefaults::Data> data = env_.store.data("knownShows");
    if (!data) return {};
    return KnownShow::decodeList(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void Controller::saveKnownShows(std::span<const KnownShow> shows) {
    assertMain();
    const std::string list = KnownShow::encodeList(shows);
    env_.store.set("knownShows", UserDefaults::Data(list.begin(), list.end()));
}

void Controller::rememberShow(const std::filesystem::path& path, const ShowFile& show) {
    assertMain();
    if (!storing()) return;
    const KnownShow entry = KnownShow::of(path.string(), show);
    std::vector<KnownShow> shows{entry};
    for (KnownShow& known : loadKnownShows()) {
        if (known.path != entry.path) shows.push_back(std::move(known));
    }
    saveKnownShows(shows);
}

void Controller::restoreLastShow() {
    if (!storing()) return;
    const std::optional<std::string> path = env_.store.text("showPath");
    if (!path) return;
    std::optional<ShowFile> show = readShow(*path);
    if (!show) return;  // a missing or unreadable last show is neither opened nor reported
    show_.showURL = *path;
    mark(Group::show);
    rememberShow(*path, *show);
    savedShow_ = std::move(show);
}

}  // namespace tickwell

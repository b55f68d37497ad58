/*
 * Offers a newer release by mirroring the UpdateChecker. The buttons act on the checker, its
 * changed signal leads back to refresh(), and refresh() rewrites the inner bar from the checker's
 * present state. Of the conditions for showing the offer, only scenesArmed_ is kept here; the
 * release, its dismissal and the download are read anew each time.
 */
#include "views/window/UpdateBar.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Palette.hpp"
#include "views/window/WarnBar.hpp"

namespace tickwell {

namespace {

constexpr int buttonSpacing = 8;

QString localizedText(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

UpdateBar::UpdateBar(UpdateChecker& checker, QWidget* parent)
    : QWidget(parent),
      checker_(checker),
      whatsNew_(new BoxButton({}, [this] { checker_.showWhatsNew(); })),
      download_(new BoxButton({}, [this] {
          // Looks the release up at the click instead of keeping one from construction; when none
          // is available the click does nothing.
          if (const auto& release = checker_.available()) checker_.download(UpdateChecker::downloadIdentifier(*release));
      })),
      later_(new BoxButton({}, [this] { checker_.setDismissed(true); })),
      bar_(new WarnBar({}, Palette::amber, new QWidget, this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // trailing() is the empty widget given to the WarnBar above. This row fills it, and adding the
    // buttons makes them its children.
    auto* row = new QHBoxLayout(bar_->trailing());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(buttonSpacing);
    for (BoxButton* button : {whatsNew_, download_, later_}) row->addWidget(button);
    // Only the inner bar shows and hides: showing this widget before it is placed would open it
    // as a window of its own.
    auto* place = new QVBoxLayout(this);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(bar_);

    connect(&checker_, &UpdateChecker::changed, this, &UpdateBar::refresh);
    // The buttons and the message were made with empty texts, and the inner bar must start hidden
    // when there is nothing to offer, so the first state is applied at once.
    refresh();
}

void UpdateBar::setScenesArmed(bool armed) {
    if (armed == scenesArmed_) return;
    scenesArmed_ = armed;
    refresh();
}

QString UpdateBar::statusText(const UpdateChecker::Release& release, const UpdateChecker::Download& download) {
    const QString version = QString::fromStdString(release.version);
    switch (download.kind) {
        case UpdateChecker::Download::Kind::idle: return QString::fromStdString(UpdateChecker::versionAvailableText(release.version));
        case UpdateChecker::Download::Kind::running: return localizedText("Downloading ", "Laadin alla versiooni ") + version + QStringLiteral("…");
        case UpdateChecker::Download::Kind::done:
            return localizedText("Downloaded to Downloads. Unzip it and replace the app after the show.",
                        "Laaditud kausta Downloads. Paki lahti ja asenda programm pärast showd.");
        // The checker supplies the wording of a failure, which is shown as it stands.
        case UpdateChecker::Download::Kind::failed: return QString::fromStdString(download.text);
    }
    return {};
}

void UpdateBar::refresh() {
    const std::optional<UpdateChecker::Release>& release = checker_.available();
    // Arming hides the offer without dismissing it, so it comes back on disarming unless the
    // engineer chose Later.
    const bool shown = release && !checker_.dismissed() && !scenesArmed_;
    if (shown) {
        const UpdateChecker::Download& download = checker_.download();
        const bool done = download.kind == UpdateChecker::Download::Kind::done;
        bar_->setText(statusText(*release, download));
        // The captions are set on every refresh while the offer is shown, which is how a language
        // switch reaches them.
        whatsNew_->setText(localizedText("What's new", "Muudatused"));
        download_->setText(localizedText("Download", "Laadi alla"));
        later_->setText(localizedText("Later", "Hiljem"));
        // Once the download is done only Later remains, beside the message on what to do with the
        // file.
        whatsNew_->setVisible(!done);
        download_->setVisible(!done);
        // Disabled while a download runs, so that a second click cannot ask for another; after a
        // failure it is enabled again for a retry.
        download_->setEnabled(download.kind != UpdateChecker::Download::Kind::running);
    }
    bar_->setVisible(shown);
}

}  // namespace tickwell

/*
 * Turns a session offer into a warning bar. message() writes the sentence and controls() builds
 * the buttons; both are static because their results go to the WarnBar constructor, before this
 * object's own part exists. Each chooses its form by the number of matching shows (none, one or
 * several) and by whether the scene table is empty. The buttons own their callbacks and paths, so
 * the offer need not outlive the construction.
 */
#include "views/window/SessionOfferBar.hpp"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "platform/LanguageFlag.hpp"
#include "support/Graphemes.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

QString said(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

constexpr std::size_t longestName = 32;  // characters as the engineer counts them

}  // namespace

// For 12 scenes, an empty table and one match named Gala, the English text reads: LV1 has a
// session open (12 scenes). It matches show “Gala”. With three matches the last sentence becomes:
// 3 saved shows match it.
QString SessionOfferBar::message(const SessionOffer& offer, bool tableEmpty) {
    const QString opening = tableEmpty ? said("LV1 has a session open (", "LV1-s on avatud sessioon (")
                                       : said("LV1 opened a session that does not belong to this show (",
                                              "LV1-s avati sessioon, mis ei kuulu sellele show'le (");
    const QString count = QString::number(offer.sceneCount) + said(" scenes", " stseeni") + QStringLiteral(").");
    const auto shows = static_cast<qsizetype>(offer.shows.size());
    QString match;
    if (shows == 0) {
        match = said("No saved show matches it.", "Ükski salvestatud show sellega ei sobi.");
    } else if (shows == 1) {
        const QString name = showName(offer.shows.front());
        match = isEstonian() ? QString::fromUtf8("See sobib show'ga „") + name + QString::fromUtf8("“.")
                             : QString::fromUtf8("It matches show “") + name + QString::fromUtf8("”.");
    } else {
        match = isEstonian() ? QStringLiteral("Sellega sobib ") + QString::number(shows) + QString::fromUtf8(" salvestatud show'd.")
                             : QString::number(shows) + QStringLiteral(" saved shows match it.");
    }
    return opening + count + QLatin1Char(' ') + match;
}

QString SessionOfferBar::showName(const std::filesystem::path& show) {
    const std::string name = show.stem().string();
    // Splits into characters before measuring, so that the cut cannot fall inside a character that
    // takes several bytes.
    const std::vector<std::string> characters = Graphemes::split(name);
    if (characters.size() <= longestName) return QString::fromStdString(name);
    std::string cut;
    // Takes the characters at 0 to 30, which leaves room for the ellipsis: a name of 33 characters
    // becomes 31 and “…”, while one of exactly 32 has already been returned whole.
    for (std::size_t i = 0; i + 1 < longestName; ++i) cut += characters[i];
    return QString::fromStdString(cut) + QString::fromUtf8("…");
}

QWidget* SessionOfferBar::controls(const SessionOffer& offer, bool tableEmpty, Actions actions) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QString openTitle = said("Open show", "Ava show");
    if (offer.shows.size() == 1) {
        // A copy, because the click comes after the offer may have gone.
        const std::filesystem::path show = offer.shows.front();
        auto* open = new BoxButton(openTitle, [open = actions.open, show] { open(show); });
        open->setToolTip(QString::fromStdString(show.string()));
        row->addWidget(open);
    } else if (offer.shows.size() > 1) {
        auto* open = new QPushButton(openTitle);
        open->setFont(Fonts::text(13));
        open->setFocusPolicy(Qt::NoFocus);
        open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The button does not take ownership of a menu given to setMenu(), so the menu is made its
        // child and is deleted with it.
        auto* menu = new QMenu(open);
        for (const std::filesystem::path& show : offer.shows) {
            // The entry shows the shortened name but keeps the full path, so shows with the same
            // name in different folders still open the right file.
            menu->addAction(showName(show), [open = actions.open, show] { open(show); });
        }
        open->setMenu(menu);
        row->addWidget(open);
    }
    // This callback is used once and can be moved, whereas open is copied because each menu entry
    // needs its own.
    auto* newShow = new BoxButton(said("New show", "Uus show"), std::move(actions.newShow));
    newShow->setToolTip(said("Makes a new show from the scenes now in LV1.", "Teeb uue show LV1 praegustest stseenidest."));
    row->addWidget(newShow);
    // An empty table has no rows to link to the session, so keeping the show is not offered.
    if (!tableEmpty) {
        auto* keep = new BoxButton(said("Keep this show", "Jäta see show"), std::move(actions.keepShow));
        keep->setToolTip(said("Links this show to the session in LV1. Rows whose scene is not in LV1 become planned and are not sent.",
                              "Seob selle show LV1 sessiooniga. Read, mille stseeni LV1-s pole, muutuvad planeerituks ja neid ei saadeta."));
        row->addWidget(keep);
    }
    return box;
}

SessionOfferBar::SessionOfferBar(const SessionOffer& offer, bool tableEmpty, Actions actions, QWidget* parent)
    : WarnBar(message(offer, tableEmpty), Palette::amber, controls(offer, tableEmpty, std::move(actions)), parent) {}

}  // namespace tickwell

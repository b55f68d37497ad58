/*
 * Lays out the header of a mute or ON/OFF strip in one row and routes both ways of removing it,
 * the box and the context menu, to the same callback. The track decides the wording throughout:
 * ON/OFF for a send, mute for anything else. The callback may be empty, and both routes test it
 * before the call. The widget changes no data itself; the count is handed in at construction and
 * later through `setOnCount`.
 */
#include "views/timeline/menus/MuteStripHeader.hpp"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/menus/SubRowRemoveButton.hpp"
#include "views/timeline/menus/TimelineMenu.hpp"

namespace tickwell {

namespace {

constexpr int spacing = 6;

}  // namespace

MuteStripHeader::MuteStripHeader(const FaderTrack& track, double stripHeight, std::size_t onCount,
                                 std::function<void()> remove, QWidget* parent)
    : QWidget(parent), track_(track), remove_(std::move(remove)) {
    // A layout made on this widget takes the widgets added to it as children of the header, so
    // they are deleted with it.
    auto* row = new QHBoxLayout(this);
    // Removes the style's default margins, which would inset the box and the count from the edges
    // of the strip.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    const QString help = track.isSend()
                             ? localized(QStringLiteral("Remove the ON/OFF row. Its changes stay but do not play."),
                                         QStringLiteral("Eemalda ON/OFF rida. Muutused jäävad alles, aga ei mängi."))
                             : localized(QStringLiteral("Remove the mute row. Mutes stay but do not play."),
                                         QString::fromUtf8("Eemalda mute'i rida. Mute'id jäävad alles, aga ei mängi."));
    row->addWidget(new SubRowRemoveButton(SubRowRemoveButton::stripBoxHeight(stripHeight), help,
                                          [this] {
                                              // Reads the member, since the parameter has been
                                              // moved from. Capturing `this` holds because the box
                                              // is a child of the header and cannot outlive it.
                                              if (remove_) remove_();
                                          }),
                   0, Qt::AlignVCenter);

    auto* title = new QLabel(track.isSend() ? QStringLiteral("ON/OFF auto") : QStringLiteral("Mute auto"));
    title->setFont(Fonts::text(11, QFont::Medium));
    row->addWidget(title, 0, Qt::AlignVCenter);
    // The flexible space; the layout's spacing keeps it at least 2 points wide.
    row->addStretch(1);

    count_ = new QLabel;
    count_->setFont(Fonts::text(10));
    // A palette is changed as a copy and set back; `WindowText` is the role a label draws its text
    // with.
    QPalette dim = count_->palette();
    dim.setColor(QPalette::WindowText, Palette::dim);
    count_->setPalette(dim);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    // Has to follow `addWidget`: by then the label has a parent. Shown without one, it would open
    // as a window of its own.
    setOnCount(onCount);
}

// A hidden label takes no room in the layout. The text is set at 0 too, so the label never keeps
// an old number.
void MuteStripHeader::setOnCount(std::size_t count) {
    count_->setText(QString::number(count));
    count_->setVisible(count >= 1);
}

QString MuteStripHeader::removeText() const {
    return track_.isSend() ? localized(QStringLiteral("Remove ON/OFF row"), QStringLiteral("Eemalda ON/OFF rida"))
                           : localized(QStringLiteral("Remove mute row"), QString::fromUtf8("Eemalda mute'i rida"));
}

void MuteStripHeader::contextMenuEvent(QContextMenuEvent* event) {
    // The action runs after the menu closed, possibly after this header was made anew.
    TimelineMenu menu({MenuEntry::item(removeText(),
                                       [remove = remove_] {
                                           // Tests and calls the captured copy, so nothing here
                                           // touches the header.
                                           if (remove) remove();
                                       })},
                      this);
    menu.exec(event->globalPos());
}

}  // namespace tickwell

/*
 * Frames a mute strip's header in a rounded card. The kind of track sets the indent and the
 * strip's height sets the vertical margin; the layout and cardRect share both values, which keeps
 * the header inside the painted card.
 */
#include "views/timeline/names/MuteRowCard.hpp"

#include <QHBoxLayout>
#include <QPainter>

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/timeline/menus/MuteStripHeader.hpp"

namespace tickwell {

namespace {

constexpr int trailing = 6;
constexpr int padding = 8;

}  // namespace

MuteRowCard::MuteRowCard(const LaneBand& band, std::size_t onCount, std::function<void()> remove, QWidget* parent)
    : QWidget(parent),
      leading_(band.track.isSend() ? sendInset : channelInset),
      vertical_(band.strip >= 26 ? 3 : 1),
      header_(new MuteStripHeader(band.track, band.strip, onCount, std::move(remove))) {
    setToolTip(band.track.isSend()
                   ? localized(QStringLiteral("Send on/off for this send: drag to switch it off. Right-click = delete."),
                               QStringLiteral("Selle sendi sisse/välja: lohista, et välja lülitada. Paremklõps = kustuta."))
                   : localized(QStringLiteral("Mute for this channel: drag to mute. Right-click = delete."),
                               QStringLiteral("Selle kanali mute: lohista, et mute'ida. Paremklõps = kustuta.")));
    auto* row = new QHBoxLayout(this);
    // A channel strip 26 high gets the margins 22 + 8 = 30 on the left, 3 above, 14 on the right
    // and 4 below.
    row->setContentsMargins(leading_ + padding, vertical_, trailing + padding, vertical_ + 1);
    row->addWidget(header_, 1, Qt::AlignVCenter);
}

QRectF MuteRowCard::cardRect() const {
    // For a channel strip in a row 200 wide and 26 high the card is 200 - 22 - 6 = 172 wide and 20
    // high.
    return QRectF(leading_, vertical_, width() - leading_ - trailing, height() - 2 * vertical_);
}

void MuteRowCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RoundedBox::paint(painter, cardRect(), 5, Palette::panel);
    // Without antialiasing the separator fills exactly one row of pixels; it spans the whole
    // width, not just the card.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::line);
}

}  // namespace tickwell

/*
 * Shows how far the reading of a show has got, as a message beside a hand-painted track. setLoad()
 * decides whether the bar is shown, stores the fraction in progress_ and asks for a repaint of the
 * track's area; paintEvent() then draws from that fraction. The track widget only reserves a fixed
 * place in the layout, and its geometry tells both methods where the track lies.
 */
#include "views/window/ShowLoadBar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"

namespace tickwell {

namespace {

constexpr int spacing = 10;
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 8;
constexpr int ruleHeight = 1;
constexpr QSize trackSize{220, 6};

}  // namespace

ShowLoadBar::ShowLoadBar(QWidget* parent) : QWidget(parent), text_(new QLabel(this)), track_(new QWidget(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    text_->setFont(Fonts::text(13));
    setTextColor(*text_, Palette::text);
    track_->setFixedSize(trackSize);

    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    stack->setSpacing(spacing);
    stack->addWidget(text_, 1, Qt::AlignVCenter);
    stack->addWidget(track_, 0, Qt::AlignVCenter);
    hide();
}

QString ShowLoadBar::message(const ShowLoad& load) {
    if (!load.name) return localized(QStringLiteral("Loading the show…"), QStringLiteral("Laadin showd…"));
    const QString name = QString::fromStdString(*load.name);
    return localized(QStringLiteral("Opening “%1”…"), QStringLiteral("Avan showd „%1“…")).arg(name);
}

void ShowLoadBar::setLoad(const std::optional<ShowLoad>& load) {
    // Needs both a load and a progress value. Otherwise the bar hides, and the text and progress_
    // keep their last values.
    const bool shown = load && load->progress;
    if (shown) {
        const QString message = ShowLoadBar::message(*load);
        if (text_->text() != message) text_->setText(message);
        // Keeps the painted part within the track, whatever fraction is reported.
        const double progress = std::clamp(*load->progress, 0.0, 1.0);
        if (progress != progress_) {
            progress_ = progress;
            update(track_->geometry());
        }
    }
    if (isHidden() == shown) setVisible(shown);
}

QString ShowLoadBar::text() const { return text_->text(); }

void ShowLoadBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::panel);
    painter.fillRect(QRect(0, height() - ruleHeight, width(), ruleHeight), Palette::line);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = track_->geometry();
    // Half the height gives fully round ends: 3 for the track's height of 6.
    const qreal radius = track.height() / 2;
    painter.setBrush(Palette::line);
    painter.drawRoundedRect(track, radius, radius);
    if (progress_ <= 0) return;
    painter.setBrush(Palette::green);
    // The filled part is never narrower than it is high, so its ends stay round: at 0.01 the width
    // would be 2.2 and 6 is drawn, while at 0.5 it is 110.
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(std::max(track.height(), track.width() * progress_), track.height())),
                            radius, radius);
}

}  // namespace tickwell

/*
 * Draws the strip at the top of the window and keeps it in step with the state handed to
 * refresh(). The tab buttons and the faders badge change no page themselves: a click emits
 * tabChosen, and refresh() sets which button is on from the tab number it is given. Width takes a
 * separate path: resizeEvent() stores it in width_, and showLabels() turns it into the label
 * setting of both badges.
 */
#include "views/window/HeaderBar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TabButton.hpp"
#include "views/common/TextColor.hpp"
#include "views/window/Badge.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/window/WindowTab.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// Looks the title up on each call instead of storing it, so that refresh() can compare a button's
// text with the title in the language now in use. A number without a case gives an empty title.
QString tabTitle(int tab) {
    switch (tab) {
        case WindowTab::clock: return text("Clock", "Kell");
        case WindowTab::scenes: return text("Scenes", "Stseenid");
        case WindowTab::faders: return text("Faders", "Faderid");
        case WindowTab::outputs: return text("Outputs", "Väljundid");
        case WindowTab::ltcFiles: return text("LTC Files", "LTC failid");
        default: return {};
    }
}

QLabel* name(const char* text, const QColor& color) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setFont(Fonts::text(16, QFont::Medium));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTextColor(*label, color);
    return label;
}

}  // namespace

HeaderBar::HeaderBar(QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel), armed_(new Badge), faders_(new Badge) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title_->setFont(Fonts::text(13));
    title_->setColor(Palette::dim);
    title_->setContentsMargins(10, 0, 0, 0);

    // Takes the number by value, since the click handler outlives this constructor. The button has
    // no parent yet; adding it to the row below makes it a child of the bar.
    const auto tab = [this](int number) {
        return Tab{number, new TabButton(tabTitle(number), false, [this, number] { Q_EMIT tabChosen(number); })};
    };
    tabs_ = {tab(WindowTab::clock), tab(WindowTab::scenes), tab(WindowTab::faders), tab(WindowTab::outputs),
             tab(WindowTab::ltcFiles)};
    connect(faders_, &Badge::clicked, this, [this] { Q_EMIT tabChosen(WindowTab::faders); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(6);
    row->addWidget(name("tallowbrook", Palette::text));
    row->addWidget(name("Tickwell", Palette::dim));
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(armed_);
    row->addWidget(tabs_[0].button);
    row->addWidget(faders_);
    // Starts at 1 because tabs_[0], the Clock button, already stands to the left of the faders
    // badge.
    for (std::size_t i = 1; i < tabs_.size(); ++i) row->addWidget(tabs_[i].button);
    armed_->hide();
    faders_->hide();
    // width_ is still 1000 here, which is at least 960, so the labels start shown until a resize
    // brings the real width.
    showLabels();
}

TabButton& HeaderBar::tabButton(int tab) {
    for (const Tab& entry : tabs_) {
        if (entry.number == tab) return *entry.button;
    }
    // An unknown number falls back to the Clock button, so the reference returned is valid for any
    // argument.
    return *tabs_[0].button;
}

void HeaderBar::refresh(const Shown& shown) {
    title_->setText(shown.title);
    if (title_->toolTip() != shown.tooltip) title_->setToolTip(shown.tooltip);
    armed_->setTexts(text("Armed", "Valves"), text("Scenes are armed", "Stseenid on valves"));
    faders_->setTexts(text("Faders on", "Faderid sees"),
                      text("Fader automation is on (Faders tab)", "Faderiautomaatika on sees (vaheleht Faderid)"));
    // The two sides are equal just when the badge must change: hidden but armed, or not hidden but
    // disarmed. isHidden() is used because isVisible() would also be false while the window itself
    // is not on screen.
    if (armed_->isHidden() == shown.armed) armed_->setVisible(shown.armed);
    if (faders_->isHidden() == shown.fadersOn) faders_->setVisible(shown.fadersOn);
    for (const Tab& entry : tabs_) {
        const QString title = tabTitle(entry.number);
        if (entry.button->text() != title) {
            entry.button->setText(title);
            // A title in another language can need another width, so the layout has to ask for the
            // size hint again.
            entry.button->updateGeometry();
        }
        entry.button->setOn(entry.number == shown.tab);
    }
}

QString HeaderBar::titleText(const QString& showTitle, bool unsaved) {
    return unsaved ? showTitle + QString::fromUtf8(" \u2022") : showTitle;
}

QString HeaderBar::titleTooltip(const QString& path, bool unsaved) {
    return unsaved ? path + text(" (unsaved changes)", " (salvestamata muudatused)") : path;
}

void HeaderBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::panel);
}

void HeaderBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The labels depend on the width alone, so a change of height leaves them as they are.
    if (event->size().width() == width_) return;
    width_ = event->size().width();
    showLabels();
}

void HeaderBar::showLabels() {
    armed_->setLabelShown(width_ >= labelWidth);
    faders_->setLabelShown(width_ >= labelWidth);
}

}  // namespace tickwell

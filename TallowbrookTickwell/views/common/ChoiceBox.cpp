#include "views/common/ChoiceBox.hpp"

#include <QSignalBlocker>
#include <QStylePainter>
#include <algorithm>

namespace tickwell {

namespace {

constexpr int minimumCharacters = 6;
// The style draws the text one point in from either side of its field.
constexpr int textInset = 1;

}  // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    // As wide as its row gives it, down to a few characters: a long device name must not widen
    // the card, which would squeeze its neighbours.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(minimumCharacters);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) Q_EMIT picked(entries_[index].value);
    });
}

void ChoiceBox::setChoices(std::vector<Entry> entries, const QVariant& current) {
    const QSignalBlocker quiet(this);
    if (entries != entries_) {
        entries_ = std::move(entries);
        clear();
        for (const Entry& entry : entries_) addItem(entry.text);
    }
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.value == current; });
    const int index = found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
    if (index != currentIndex()) setCurrentIndex(index);
}

QVariant ChoiceBox::currentValue() const {
    const int index = currentIndex();
    return index >= 0 && static_cast<std::size_t>(index) < entries_.size() ? entries_[index].value : QVariant();
}

QString ChoiceBox::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return elided(option);
}

QString ChoiceBox::elided(const QStyleOptionComboBox& option) const {
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2 * textInset);
}

void ChoiceBox::paintEvent(QPaintEvent*) {
    // As QComboBox paints itself, with the text cut to what fits.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = elided(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace tickwell

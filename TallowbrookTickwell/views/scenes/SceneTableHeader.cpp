/*
 * Draws the column titles above the rows and reports a click on one as its sort key. A title's
 * place in titles_ is the number of its SortKey, which links clicks, texts and arrows. The owner
 * sizes the header first and then calls arrange with the table's width and the sort; retitle is
 * for a change of language.
 */
#include "views/scenes/SceneTableHeader.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "views/common/ColumnLines.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/SceneTableTexts.hpp"
#include "views/scenes/ScenesLayout.hpp"

namespace tickwell {

using SceneTableOrder::SortKey;

namespace {

constexpr int bottomPadding = 6;
constexpr int arrowGap = 4;

// The switch has no default, so a compiler can warn about a key added without a title.
QString titleOf(SortKey key) {
    switch (key) {
        case SortKey::time: return SceneTableTexts::timeTitle();
        case SortKey::scene: return SceneTableTexts::sceneTitle();
        case SortKey::lv1: return SceneTableTexts::lv1Title();
        case SortKey::name: return SceneTableTexts::nameTitle();
        case SortKey::note: return SceneTableTexts::noteTitle();
    }
    return {};
}

}  // namespace

// A sortable column title: the title and, while the column sorts, its 9-point arrow.
class HeaderTitle final : public QAbstractButton {
public:
    explicit HeaderTitle(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setFont(Fonts::text(12));
        // A click on a title leaves the focus in the cell being edited, so sorting by itself does
        // not make the table commit that row.
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // No value means that the column does not sort; true and false give the arrow's direction.
    void setArrow(std::optional<bool> ascending) {
        if (ascending == ascending_) return;
        ascending_ = ascending;
        update();
    }
    // Gives the full title even where the drawn one is cut.
    QString label() const { return ascending_ ? text() + QLatin1Char(' ') + SceneTableTexts::sortArrow(*ascending_) : text(); }
    // The title as drawn: cut with "…" where its column is narrower.
    QString shownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, width()); }

    // Leaves out the arrow, which gets whatever room the column has beside the title.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Palette::dim);
        const QString shown = shownText();
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (!ascending_) return;
        painter.setFont(Fonts::text(9));
        // fontMetrics() is the widget's, still at 12 points, although the painter has changed to
        // 9. A title drawn 40 wide therefore puts the arrow at 44.
        const int x = fontMetrics().horizontalAdvance(shown) + arrowGap;
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, SceneTableTexts::sortArrow(*ascending_));
    }

private:
    std::optional<bool> ascending_;
};

SceneTableHeader::SceneTableHeader(Clicked clicked, QWidget* parent)
    : QWidget(parent), delay_(Labels::make(Fonts::text(12), Palette::dim)), lv1_(nullptr), name_(nullptr) {
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        titles_[i] = new HeaderTitle;
        // Relies on the SortKey values running from 0 without gaps, one for each title.
        const auto key = static_cast<SortKey>(i);
        connect(titles_[i], &QAbstractButton::clicked, this, [clicked, key] { clicked(key); });
    }
    auto fixed = [](QWidget* widget, int width) {
        widget->setFixedWidth(width);
        return widget;
    };
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(CueRow::leadingPadding, 0, CueRow::trailingPadding, bottomPadding);
    row_->setSpacing(CueRow::spacing);
    // Empty widgets hold the places of the live and button columns, which have no title, so the
    // titles line up with the cells below.
    row_->addWidget(fixed(new QWidget, CueRow::liveWidth));
    row_->addWidget(fixed(titles_[static_cast<std::size_t>(SortKey::time)], CueRow::timeWidth));
    row_->addWidget(fixed(delay_, CueRow::delayWidth));
    row_->addWidget(fixed(titles_[static_cast<std::size_t>(SortKey::scene)], CueRow::sceneWidth));
    // Kept apart because arrange changes the widths of these two with the table.
    lv1_ = titles_[static_cast<std::size_t>(SortKey::lv1)];
    name_ = titles_[static_cast<std::size_t>(SortKey::name)];
    row_->addWidget(lv1_);
    row_->addWidget(name_);
    // The note takes what the other columns leave, down to nothing.
    titles_[static_cast<std::size_t>(SortKey::note)]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row_->addWidget(titles_[static_cast<std::size_t>(SortKey::note)], 1);
    row_->addWidget(fixed(new QWidget, CueRow::buttonsWidth));

    lines_ = new ColumnLines(
        [this](qreal) {
            // Reads tableWidth_ at each call, so the lines follow arrange without being made
            // again.
            const auto xs = ScenesLayout::columnLineXs(tableWidth_);
            return std::vector<qreal>(xs.begin(), xs.end());
        },
        this);
    retitle();
    // Has to wait until lines_ exists, since arrange places it.
    arrange(tableWidth_, std::nullopt);
}

// Expects the header to have its final width. If that is 1015 for a table of 1000, the extra 15 go
// into the right margin; a header narrower than the table adds nothing.
void SceneTableHeader::arrange(int tableWidth, const std::optional<SceneTableOrder::Sort>& sort) {
    tableWidth_ = tableWidth;
    lv1_->setFixedWidth(ScenesLayout::lv1ColumnWidth(tableWidth));
    name_->setFixedWidth(ScenesLayout::nameColumnWidth(tableWidth));
    // A scroll bar beside the rows takes width: the titles stay over their columns.
    row_->setContentsMargins(CueRow::leadingPadding, 0, CueRow::trailingPadding + std::max(0, width() - tableWidth), bottomPadding);
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        // At most one title matches; the others are given no value, which clears an arrow left
        // from the previous sort.
        const bool sorting = sort && static_cast<std::size_t>(sort->key) == i;
        titles_[i]->setArrow(sorting ? std::optional(sort->ascending) : std::nullopt);
    }
    lines_->setGeometry(0, 0, tableWidth, height());
    lines_->update();
}

void SceneTableHeader::retitle() {
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const QString title = titleOf(static_cast<SortKey>(i));
        if (titles_[i]->text() != title) titles_[i]->setText(title);
    }
    Labels::setText(*delay_, SceneTableTexts::delayTitle());
    delay_->setToolTip(SceneTableTexts::delayTitleHelp());
}

QWidget& SceneTableHeader::title(SortKey key) { return *titles_[static_cast<std::size_t>(key)]; }

QString SceneTableHeader::label(SortKey key) const { return titles_[static_cast<std::size_t>(key)]->label(); }

void SceneTableHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Uses the table's width, not the header's, to keep the lines off the strip above the scroll
    // bar.
    lines_->setGeometry(0, 0, tableWidth_, height());
}

}  // namespace tickwell

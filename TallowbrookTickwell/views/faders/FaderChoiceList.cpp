/*
 * Turns the console's tracks into a searchable, sectioned list and reports the one clicked.
 * FaderChoiceList gathers, filters and groups the tracks, then works out each row's top and
 * height; FaderChoiceRows keeps that list of items, paints it and finds the row under a click. A
 * change of the search text, of the switch between faders and sends, or of the console values runs
 * refresh(), which replaces all items at once. Painting, clicks and entries() read the same items,
 * so they agree on what is listed.
 */
#include "views/faders/FaderChoiceList.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/controller/FaderAutomation.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TabButton.hpp"
#include "views/faders/FaderSearch.hpp"

namespace tickwell {

namespace {

constexpr int listWidth = 260;
constexpr int listHeight = 360;
constexpr int padding = 10;
constexpr int spacing = 6;
constexpr int sidePadding = 6;
constexpr int rowVertical = 4;
constexpr int headerFirstTop = 2;
// Larger than for the first header, to set a section apart from the rows above it.
constexpr int headerLaterTop = 10;
constexpr int headerBottom = 3;
constexpr int headerGap = 3;
constexpr int emptyPadding = 8;

QFont headerFont() {
    QFont font = Fonts::text(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

QFont entryFont(bool current) { return Fonts::text(13, current ? QFont::DemiBold : QFont::Normal); }
QFont hiddenFont() { return Fonts::text(10, QFont::Medium); }

QString label(const FaderAutomation& faders, const FaderTrack& track) { return QString::fromStdString(faders.trackLabel(track)); }

}  // namespace

// The list keeps no handler of its own: `choose` goes on to the rows, which call it on a click.
FaderChoiceList::FaderChoiceList(FaderAutomation& faders, std::optional<FaderTrack> current, bool allowSends,
                                 std::unordered_set<FaderTrack> exclude, std::unordered_set<FaderTrack> hidden,
                                 Choose choose, QWidget* parent)
    : QWidget(parent),
      faders_(faders),
      current_(current),
      exclude_(std::move(exclude)),
      hidden_(std::move(hidden)),
      search_(new QLineEdit),
      scroll_(new QScrollArea),
      rows_(new FaderChoiceRows(std::move(choose))) {
    setFixedSize(listWidth, listHeight);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    // Without the switch both buttons stay null, which setSends() allows for.
    if (allowSends) {
        fadersButton_ = new TabButton(localized(QStringLiteral("Faders"), QStringLiteral("Faderid")), true,
                                      [this] { setSends(false); });
        sendsButton_ = new TabButton(localized(QStringLiteral("Sends"), QStringLiteral("Sendid")), false,
                                     [this] { setSends(true); });
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(fadersButton_);
        row->addWidget(sendsButton_);
        row->addStretch(1);
        stack->addLayout(row);
    }
    search_->setFont(Fonts::text(13));
    search_->setClearButtonEnabled(false);
    stack->addWidget(search_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept visible even for a short list, so the rows don't change width while a search narrows
    // them.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setWidget(rows_);
    scroll_->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns this filling on for the widget it is given.
    rows_->setAutoFillBackground(false);
    stack->addWidget(scroll_, 1);

    connect(search_, &QLineEdit::textChanged, this, &FaderChoiceList::refresh);
    connect(&faders_, &FaderAutomation::changed, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::consoleValues)) refresh();
    });
    refresh();
}

// Keeps the search text, so the same words are applied to the other set of tracks.
void FaderChoiceList::setSends(bool sends) {
    if (sends == sends_) return;
    sends_ = sends;
    if (fadersButton_) fadersButton_->setOn(!sends);
    if (sendsButton_) sendsButton_->setOn(sends);
    refresh();
}

// Read back from the rows, so it gives what is listed after search and exclusion, in the order
// shown.
std::vector<FaderTrack> FaderChoiceList::entries() const {
    std::vector<FaderTrack> listed;
    for (const FaderChoiceRows::Item& item : rows_->items()) {
        if (item.kind == FaderChoiceRows::Item::Kind::entry) listed.push_back(item.track);
    }
    return listed;
}

// Builds the whole list from scratch. `y` runs down the list: each item starts where the one
// before it ended, with no gaps, and the space above a header counts as part of that header.
void FaderChoiceList::refresh() {
    search_->setPlaceholderText(sends_ ? localized(QStringLiteral("Search, e.g. ch 5 mon 3"), QStringLiteral("Otsi, nt ch 5 mon 3"))
                                       : localized(QStringLiteral("Search"), QStringLiteral("Otsi")));
    const std::vector<FaderTrack> source = sends_ ? faders_.faderChoices() : faders_.consoleTracks();
    const auto labelOf = [this](const FaderTrack& track) { return label(faders_, track); };
    const std::vector<FaderSearch::Section> sections =
        FaderSearch::sections(FaderSearch::filtered(source, search_->text(), labelOf, exclude_));

    using Item = FaderChoiceRows::Item;
    std::vector<Item> items;
    int y = 0;
    if (sections.empty()) {
        // The search text alone picks the message: with an empty search, no rows means that
        // nothing was left to offer; otherwise the words matched nothing.
        const QString empty = search_->text().isEmpty()
                                  ? localized(QStringLiteral("All faders are on the timeline"), QStringLiteral("Kõik faderid on ajajoonel"))
                                  : localized(QStringLiteral("Nothing found"), QStringLiteral("Ei leidnud"));
        const int height = QFontMetrics(Fonts::text(12)).height() + 2 * emptyPadding;
        items.push_back({Item::Kind::empty, empty, {}, false, false, y, height});
        y += height;
    }
    // Title, gap, 1 px rule and the space below it: with a title font 12 px high, 12 + 3 + 1 + 3 =
    // 19. The first header is then 2 + 19 = 21 high and later ones 10 + 19 = 29.
    const int headerHeight = QFontMetrics(headerFont()).height() + headerGap + 1 + headerBottom;
    const int rowHeight = QFontMetrics(entryFont(false)).height() + 2 * rowVertical;
    for (const FaderSearch::Section& section : sections) {
        // The first section is known by its order, which relies on no later section having the
        // same one.
        const int top = section.order == sections.front().order ? headerFirstTop : headerLaterTop;
        items.push_back({Item::Kind::header, FaderSearch::sectionTitle(section.order), {}, false, false, y, top + headerHeight});
        y += top + headerHeight;
        for (const FaderTrack& entry : section.entries) {
            // When `current_` is empty it equals no entry, so no row is marked as selected.
            items.push_back({Item::Kind::entry, label(faders_, entry), entry, current_ == entry, hidden_.contains(entry), y, rowHeight});
            y += rowHeight;
        }
    }
    rows_->setItems(std::move(items));
}

FaderChoiceRows::FaderChoiceRows(FaderChoiceList::Choose choose, QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The items must come from top to bottom, since the last one alone sets the height: a header of 21
// and two rows of 24 put the last top at 45, so the height is 45 + 24 = 69. The height is fixed
// because the scroll area scrolls over it and adapts only the width.
void FaderChoiceRows::setItems(std::vector<Item> items) {
    items_ = std::move(items);
    height_ = items_.empty() ? 0 : items_.back().top + items_.back().height;
    setFixedHeight(height_);
    update();
}

// A row owns its top line but not the one just past its end, so at a border only the lower row
// answers: with rows at 21 and 45, each 24 high, y = 45 is in the second. Headers and the empty
// text give null.
const FaderChoiceRows::Item* FaderChoiceRows::entryAt(int y) const {
    for (const Item& item : items_) {
        if (item.kind == Item::Kind::entry && y >= item.top && y < item.top + item.height) return &item;
    }
    return nullptr;
}

// The list's width inside its padding, 260 - 20 = 240.
QSize FaderChoiceRows::sizeHint() const { return {listWidth - 2 * padding, height_}; }

void FaderChoiceRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    for (const Item& item : items_) {
        const QRect box(0, item.top, width(), item.height);
        // Rows outside the exposed area are skipped before any font or text work.
        if (!box.intersects(exposed)) continue;
        switch (item.kind) {
            case Item::Kind::empty:
                painter.setFont(Fonts::text(12));
                painter.setPen(Palette::dim);
                painter.drawText(box.adjusted(emptyPadding, emptyPadding, -emptyPadding, -emptyPadding),
                                 Qt::AlignLeft | Qt::AlignVCenter, item.text);
                break;
            case Item::Kind::header: {
                const QFontMetrics metrics(headerFont());
                // Measured up from the bottom, so the same sums serve headers with little or much
                // space above. For a first header 21 high at top 0 with a 12 px font, the rule is
                // at 21 - 3 - 1 = 17 and the title starts at 17 - 3 - 12 = 2.
                const int ruleY = item.top + item.height - headerBottom - 1;
                const QRect title(sidePadding, ruleY - headerGap - metrics.height(), width() - 2 * sidePadding, metrics.height());
                painter.setFont(headerFont());
                painter.setPen(Palette::dim);
                painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, item.text);
                painter.fillRect(QRect(sidePadding, ruleY, width() - 2 * sidePadding, 1), Palette::line);
                break;
            }
            case Item::Kind::entry: {
                if (item.current) painter.fillRect(box, Palette::line);
                QRect text = box.adjusted(sidePadding, 0, -sidePadding, 0);
                // The tag is drawn first and the text box then ends 4 px before it, so a long name
                // is shortened instead of running into the tag.
                if (item.hidden) {
                    const QString tag = localized(QStringLiteral("hidden"), QStringLiteral("peidetud"));
                    painter.setFont(hiddenFont());
                    painter.setPen(Palette::amber);
                    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, tag);
                    text.setRight(text.right() - QFontMetrics(hiddenFont()).horizontalAdvance(tag) - 4);
                }
                painter.setFont(entryFont(item.current));
                painter.setPen(Palette::text);
                painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                 QFontMetrics(entryFont(item.current)).elidedText(item.text, Qt::ElideRight, text.width()));
                break;
            }
        }
    }
}

// Acts on the release of the left button, over the full width of an entry row.
void FaderChoiceRows::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const Item* item = entryAt(event->position().toPoint().y())) {
        // Copied before the call: the handler may lead to new items, and `item` points into the
        // old ones.
        const FaderTrack chosen = item->track;
        choose_(chosen);
    }
}

}  // namespace tickwell

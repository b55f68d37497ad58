/*
 * Assembles the LTC files tab and links it to the maker: settings on top, the table with its
 * toolbar below, and a footer that swaps between message and progress. Controls call the maker,
 * its `changed` signal comes back to `refresh`, and that redraws everything from the maker's
 * state. The selection lives in the rows widget and changes without the maker, so code here that
 * alters it calls `refreshToolbar` itself. While the view is shown it also filters the
 * application's events, to take table keys and column pastes before the focused widget gets them.
 */
#include "views/ltcfiles/LTCFileView.hpp"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Card.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/ColumnLines.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/Rule.hpp"
#include "views/common/TextColor.hpp"
#include "views/ltcfiles/LTCFileCell.hpp"
#include "views/ltcfiles/LTCFileRows.hpp"
#include "views/ltcfiles/LTCFileTableLayout.hpp"
#include "views/ltcfiles/LTCFileTexts.hpp"

namespace tickwell {

namespace {

// These are the values handed to the maker; `LTCFileTexts` makes the shown text from them.
constexpr int sampleRates[] = {44100, 48000, 96000};
constexpr double levels[] = {-24, -18, -12, -6};

// The table panel: `Palette::panel` in a rounded `Palette::line` frame.
class TablePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::line, 1));
        painter.setBrush(Palette::panel);
        // The half-pixel inset keeps the one-pixel frame sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// Puts the label above the picker. The box has no parent until the caller adds it to a layout.
QWidget* labelled(QLabel* label, QWidget* picker, int width) {
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    picker->setFixedWidth(width);
    stack->addWidget(label);
    stack->addWidget(picker);
    return box;
}

QWidget* line() {
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    // The rule is nothing but its background, so it has to be filled, with the Window colour set
    // below.
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, Palette::line);
    rule->setPalette(colours);
    return rule;
}

}  // namespace

LTCFileView::LTCFileView(ScenesAndConsole& scenes, RowCommits& rowCommits, Prompts& prompts, LTCFileMaker& maker,
                         std::span<const FrameRate> rates, QWidget* parent)
    : QWidget(parent), scenes_(scenes), rowCommits_(rowCommits), prompts_(prompts), m_(maker), rates_(rates.begin(), rates.end()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The maker asks the user through these functions and so needs no widgets of its own.
    m_.setPrompts({
        .chooseFolder =
            [this](const std::string& title, const std::string& confirm) {
                Prompts::FilePanel panel;
                panel.title = title;
                panel.prompt = confirm;
                return prompts_.chooseFolder(panel);
            },
        .ask =
            [this](const std::string& message, const std::string& informative, const std::vector<std::string>& buttons) {
                Prompts::Alert alert;
                alert.message = message;
                alert.information = informative;
                alert.buttons = buttons;
                // Hands the number of the pressed button back to the maker.
                return static_cast<int>(prompts_.alert(alert).button);
            },
        .endEditing = [this] { prompts_.endEditing(); },
        .pasteboard = []() -> std::optional<std::string> {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            // A clipboard without text, such as an image, gives no value, which differs from an
            // empty text.
            if (data == nullptr || !data->hasText()) return std::nullopt;
            return data->text().toStdString();
        },
    });

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    // The settings have stretch 0 and the panel 1, so extra height goes to the table.
    stack->addWidget(makeSettings(), 0);
    stack->addWidget(makePanel(), 1);

    // Connected after `makePanel`, which creates `rows_`.
    connect(&m_, &LTCFileMaker::changed, this, &LTCFileView::refresh);
    connect(rows_, &LTCFileRows::selectionChanged, this, &LTCFileView::refreshToolbar);
    // The first fill: until now the labels, buttons and pickers made above have neither texts nor
    // choices.
    refresh(LTCFileMaker::Groups::fromInt(~0u));
}

LTCFileView::~LTCFileView() {
    // For a view destroyed while its filter is still installed; after `hideEvent` the flag is
    // already off.
    if (filtering_) qApp->removeEventFilter(this);
}

// Creates the settings card without its texts and choices, which `refreshTexts` sets.
QWidget* LTCFileView::makeSettings() {
    auto* content = new QWidget;
    card_ = new Card({}, content);
    card_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // `eventFilter` recomputes the card's maximum height whenever its width changes the wrapping.
    card_->installEventFilter(this);
    intro_ = Labels::make(Fonts::text(13));
    intro_->setWordWrap(true);
    hint_ = Labels::hint();
    rateLabel_ = Labels::make(Fonts::text(12), Palette::dim);
    sampleRateLabel_ = Labels::make(Fonts::text(12), Palette::dim);
    levelLabel_ = Labels::make(Fonts::text(12), Palette::dim);
    rate_ = new ChoiceBox;
    sampleRate_ = new ChoiceBox;
    level_ = new ChoiceBox;

    pickers_ = new QWidget;
    auto* pickerRow = new QHBoxLayout(pickers_);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(18);
    pickerRow->addWidget(labelled(rateLabel_, rate_, 130));
    pickerRow->addWidget(labelled(sampleRateLabel_, sampleRate_, 110));
    pickerRow->addWidget(labelled(levelLabel_, level_, 130));
    pickerRow->addStretch(1);

    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(intro_);
    stack->addWidget(pickers_);
    stack->addWidget(hint_);

    connect(rate_, &ChoiceBox::picked, this, [this](const QVariant& value) {
        // The value is the rate's plain label, not the shown text with its localized decimal mark,
        // so it can be read back. A label that names no rate changes nothing.
        if (const auto rate = FrameRate::fromLabel(value.toString().toStdString())) m_.setRate(*rate);
    });
    connect(sampleRate_, &ChoiceBox::picked, this, [this](const QVariant& value) { m_.setSampleRate(value.toInt()); });
    connect(level_, &ChoiceBox::picked, this, [this](const QVariant& value) { m_.setLevel(value.toDouble()); });
    return card_;
}

// Creates the table from top to bottom: toolbar, column headers, scrolled rows, footer. The
// buttons start without text; `refreshTexts`, `refreshToolbar` and `refreshFooter` supply it.
QWidget* LTCFileView::makePanel() {
    auto* panel = new TablePanel;
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 12, 12, 12);
    toolbar->setSpacing(10);
    QFont titleFont = Fonts::text(11, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    title_ = Labels::make(titleFont, Palette::dim);
    deleteSelected_ = new BoxButton({}, [this] { deleteSelected(); });
    removeAll_ = new BoxButton({}, [this] { removeAll(); });
    import_ = new BoxButton({}, [this] { m_.importFromScenes(scenes_, rowCommits_, prompts_); });
    addRow_ = new BoxButton({}, [this] { m_.addRow(); });
    toolbar->addWidget(title_);
    toolbar->addStretch(1);
    for (QWidget* button : {static_cast<QWidget*>(deleteSelected_), static_cast<QWidget*>(removeAll_),
                            static_cast<QWidget*>(import_), static_cast<QWidget*>(addRow_)}) {
        toolbar->addWidget(button);
    }
    stack->addLayout(toolbar);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    // The same margins and gap as in the rows, so that headers and cells line up.
    headerRow->setContentsMargins(LTCFileTableLayout::leading, 0, LTCFileTableLayout::trailing, 6);
    headerRow->setSpacing(LTCFileTableLayout::gap);
    // Width 0 marks Name, which stretches; the other two are fixed like their cells.
    const int widths[] = {0, LTCFileTableLayout::startWidth, LTCFileTableLayout::lengthWidth};
    for (int i = 0; i < 3; ++i) {
        headers_[i] = Labels::make(Fonts::text(12), Palette::dim);
        if (widths[i] > 0) headers_[i]->setFixedWidth(widths[i]);
        headerRow->addWidget(headers_[i], i == 0 ? 1 : 0);
    }
    // Status and Remove have no heading, but empty widgets hold their widths; without them the
    // Name header would grow and push the others to the right.
    auto* statusHeader = new QWidget;
    statusHeader->setFixedWidth(LTCFileTableLayout::statusWidth);
    auto* removeHeader = new QWidget;
    removeHeader->setFixedWidth(LTCFileTableLayout::removeWidth);
    headerRow->addWidget(statusHeader);
    headerRow->addWidget(removeHeader);
    auto* headerLines = new ColumnLines(&LTCFileTableLayout::guideLines, header);
    // The lines lie on top, so without this they would catch clicks meant for what is under them.
    headerLines->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(header);
    stack->addWidget(line());

    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Stretches the rows widget to the viewport, so the empty space below the last row belongs to
    // it and can start a drag.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // The rows need the area for scrolling, so it is created first; `setWidget` then makes it
    // their owner.
    rows_ = new LTCFileRows(m_, *area);
    area->setWidget(rows_);
    // Has to follow `setWidget`, which turns the filling on. With it off, the panel's own colour
    // shows through.
    area->widget()->setAutoFillBackground(false);
    auto* rowLines = new ColumnLines(&LTCFileTableLayout::guideLines, area);
    rowLines->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(area, 1);
    stack->addWidget(line());

    // The lines cover what they lie over, following its size.
    header->installEventFilter(this);
    area->installEventFilter(this);
    // The property tells `eventFilter` which overlay to resize along with the widget.
    header->setProperty("tickwellLines", QVariant::fromValue<QObject*>(headerLines));
    area->setProperty("tickwellLines", QVariant::fromValue<QObject*>(rowLines));

    footer_ = new QStackedWidget;
    auto* idle = new QWidget;
    auto* idleRow = new QHBoxLayout(idle);
    idleRow->setContentsMargins(10, 10, 10, 10);
    idleRow->setSpacing(12);
    message_ = Labels::make(Fonts::text(12));
    message_->setWordWrap(true);
    create_ = new BoxButton({}, [this] { m_.create(); });
    idleRow->addWidget(message_, 1);
    idleRow->addWidget(create_);
    auto* busy = new QWidget;
    auto* busyRow = new QHBoxLayout(busy);
    busyRow->setContentsMargins(10, 10, 10, 10);
    busyRow->setSpacing(12);
    progress_ = new QProgressBar;
    // A thousand steps, matching the scaling in `refreshFooter`.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(6);
    QPalette tint = progress_->palette();
    tint.setColor(QPalette::Highlight, Palette::text);
    tint.setColor(QPalette::Base, Palette::control);
    progress_->setPalette(tint);
    // This only signals the wish to stop; the footer changes back when a refresh finds the maker
    // no longer running.
    cancel_ = new BoxButton({}, [this] { m_.cancel().set(); });
    busyRow->addWidget(progress_, 1);
    busyRow->addWidget(cancel_);
    // The order fixes the page numbers used in `refreshFooter`: 0 is idle, 1 is busy.
    footer_->addWidget(idle);
    footer_->addWidget(busy);
    footer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    stack->addWidget(footer_);
    return panel;
}

// Ignores which groups changed and redraws everything. The rows come before the toolbar because
// their refresh can drop selected ids, and the toolbar shows that count.
void LTCFileView::refresh(LTCFileMaker::Groups) {
    refreshTexts();
    rows_->refresh();
    refreshToolbar();
    refreshFooter();
}

// Sets every fixed text again on each refresh, so the wording follows the current language.
void LTCFileView::refreshTexts() {
    card_->setTitle(localized(QStringLiteral("Create LTC files"), QStringLiteral("Tee LTC failid")));
    Labels::setText(*intro_, localized(QStringLiteral("Makes WAV files with timecode to play from any audio playback software."),
                                       QStringLiteral("Teeb WAV-failid timecode'iga, mida saab mängida mis tahes heliprogrammist.")));
    Labels::setText(*hint_, localized(QStringLiteral("Sample rate must match your playback session, otherwise the time runs wrong. "
                                                     "Files are mono WAV, 24-bit."),
                                      QStringLiteral("Sample rate peab olema sama mis mängiva programmi seadistusel, muidu jookseb "
                                                     "aeg valesti. Failid on mono WAV, 24-bit.")));
    Labels::setText(*rateLabel_, localized(QStringLiteral("Frame rate"), QStringLiteral("Kaadrisagedus")));
    Labels::setText(*sampleRateLabel_, QStringLiteral("Sample rate"));
    Labels::setText(*levelLabel_, localized(QStringLiteral("Level"), QStringLiteral("Tase")));

    std::vector<ChoiceBox::Entry> rates;
    for (const FrameRate rate : rates_) {
        // Each entry pairs the shown text with the plain label that the `picked` handler reads
        // back.
        rates.push_back({LTCFileTexts::rateOption(rate), QString::fromUtf8(rate.label().data(), static_cast<qsizetype>(rate.label().size()))});
    }
    const std::string_view current = m_.rate().label();
    rate_->setChoices(std::move(rates), QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())));
    std::vector<ChoiceBox::Entry> sampleRates;
    // The namespace is needed because the local vector hides the array of the same name.
    for (const int rate : tickwell::sampleRates) sampleRates.push_back({LTCFileTexts::sampleRateOption(rate), rate});
    sampleRate_->setChoices(std::move(sampleRates), m_.sampleRate());
    std::vector<ChoiceBox::Entry> levelEntries;
    for (const double level : levels) levelEntries.push_back({LTCFileTexts::levelOption(level), level});
    level_->setChoices(std::move(levelEntries), m_.level());
    // Disables all three pickers at once, since they share this parent.
    pickers_->setEnabled(!m_.running());

    Labels::setText(*title_, localized(QStringLiteral("SONGS"), QStringLiteral("LOOD")));
    deleteSelected_->setToolTip(localized(QStringLiteral("Delete key also works. Esc clears the selection."),
                                          QStringLiteral("Töötab ka Delete klahv. Esc tühistab valiku.")));
    removeAll_->setText(localized(QStringLiteral("Remove all"), QStringLiteral("Eemalda kõik")));
    import_->setText(localized(QStringLiteral("Import from Scenes"), QStringLiteral("Impordi stseenidest")));
    import_->setToolTip(localized(QStringLiteral("Makes a row for each Scenes row."), QStringLiteral("Teeb rea iga stseenirea kohta.")));
    addRow_->setText(localized(QStringLiteral("Add row"), QStringLiteral("Lisa rida")));
    Labels::setText(*headers_[0], localized(QStringLiteral("Name"), QStringLiteral("Nimi")));
    Labels::setText(*headers_[1], localized(QStringLiteral("Start"), QStringLiteral("Algus")));
    Labels::setText(*headers_[2], localized(QStringLiteral("Length"), QStringLiteral("Pikkus")));
    cancel_->setText(localized(QStringLiteral("Cancel"), QStringLiteral("Katkesta")));
}

// Runs on changes of the selection as well as of the maker, so it sticks to what depends on
// either.
void LTCFileView::refreshToolbar() {
    const bool idle = !m_.running();
    const std::size_t selected = rows_->selection().ids().size();
    deleteSelected_->setVisible(selected > 0);
    deleteSelected_->setText(LTCFileTexts::deleteSelectedTitle(selected));
    deleteSelected_->setEnabled(idle);
    removeAll_->setEnabled(idle && !m_.rows().empty());
    import_->setEnabled(idle);
    addRow_->setEnabled(idle);
    // The highlight is painted by the rows widget, which does not notice when this view changes
    // the selection.
    rows_->update();
}

void LTCFileView::refreshFooter() {
    footer_->setCurrentIndex(m_.running() ? 1 : 0);
    // Clamped first, so a value out of range cannot leave the bar's scale; 0.4567 becomes 457 of
    // 1000.
    progress_->setValue(static_cast<int>(std::lround(std::clamp(m_.progress(), 0.0, 1.0) * 1000)));
    const LTCFileTexts::Footer footer = LTCFileTexts::footer(m_);
    Labels::setText(*message_, footer.text);
    using Style = LTCFileTexts::Footer::Style;
    setStyledTextColor(*message_, footer.style == Style::notice ? Palette::text : footer.style == Style::warning ? Palette::red : Palette::dim);
    // The help text keeps to two lines.
    message_->setMaximumHeight(footer.style == Style::help ? QFontMetrics(message_->font()).lineSpacing() * 2 : QWIDGETSIZE_MAX);
    // The count covers all rows, valid or not; whether creation may start is up to `canCreate`.
    create_->setText(LTCFileTexts::createTitle(m_.rows().size()));
    create_->setEnabled(m_.canCreate());
}

void LTCFileView::deleteSelected() {
    if (rows_->selection().empty() || m_.running()) return;
    // A copy, because `ids()` returns a reference to the very set that `reset` empties.
    const std::set<UUID> chosen = rows_->selection().ids();
    // Reset before the removal, so that a refresh it sets off does not meet ids of removed rows;
    // the anchor goes too.
    rows_->selection().reset();
    m_.removeRows(chosen);
    // `reset` sends no signal, so the button with the count is updated here.
    refreshToolbar();
}

// Asks first. The toolbar keeps the button disabled while the maker runs or there are no rows.
void LTCFileView::removeAll() {
    const std::size_t count = m_.rows().size();
    const QString number = QString::number(count);
    Prompts::Alert alert;
    alert.message = localized(QStringLiteral("Remove all ") + number + QStringLiteral(" rows?"),
                              QStringLiteral("Kas eemaldan kõik ") + number + QStringLiteral(" rida?"))
                        .toStdString();
    alert.information = localized<std::string>("Files already made are not deleted.", "Juba tehtud faile ei kustutata.");
    alert.buttons = {localized<std::string>("Remove all", "Eemalda kõik"), localized<std::string>("Cancel", "Katkesta")};
    // Button 0 is the first in the list, "Remove all"; any other answer leaves the rows alone.
    if (prompts_.alert(alert).button != 0) return;
    // Read after the answer, so it is the list as it stands once the alert has closed.
    const std::vector<UUID> ids = rows_->ids();
    rows_->selection().reset();
    m_.removeRows({ids.begin(), ids.end()});
    refreshToolbar();
}

void LTCFileView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag keeps the filter to one installation. It is on the application because the keys
    // must be seen whichever widget has the focus.
    if (!filtering_) qApp->installEventFilter(this);
    filtering_ = true;
}

void LTCFileView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (filtering_) qApp->removeEventFilter(this);
    filtering_ = false;
    // A hidden view may not get the release that would end the drag, and the scroll timer would
    // keep running.
    rows_->endDrag();
}

// Serves three sources: the card, the two widgets with guide lines, and, while shown, the whole
// application. Resizes are only observed and passed on; a key is stopped when `takeKey` uses it.
bool LTCFileView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == card_) {
        // The card keeps the height its wrapped texts take at its width; the table takes the rest.
        if (card_->width() > 0) card_->setMaximumHeight(card_->layout()->heightForWidth(card_->width()));
        return false;
    }
    if (event->type() == QEvent::Resize) {
        // Resizes of other widgets arrive here too; without the property the cast gives null and
        // nothing happens.
        if (auto* lines = qobject_cast<QWidget*>(watched->property("tickwellLines").value<QObject*>())) {
            lines->setGeometry(static_cast<QWidget*>(watched)->rect());
            // Raised each time, so that the lines stay above children added or raised since.
            lines->raise();
        }
        return false;
    }
    // A key goes through the application's filter once per widget it is offered to; only the
    // first offer, to the focused widget or the window, is looked at.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        (watched == QApplication::focusWidget() || (QApplication::focusWidget() == nullptr && static_cast<QWidget*>(watched)->isWindow()))) {
        return takeKey(static_cast<const QKeyEvent&>(*event));
    }
    return false;
}

// Returns true when the key is used up. The column paste comes first because it applies while a
// cell has the focus, and the next check leaves all other keys to a focused text field.
bool LTCFileView::takeKey(const QKeyEvent& key) {
    if (takeColumnPaste(key)) return true;
    // Keys of the numeric pad carry an extra modifier; without this its Delete would not count as
    // unmodified.
    const Qt::KeyboardModifiers flags = key.modifiers() & ~(Qt::KeypadModifier);
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr) return false;
    // Keys pressed in an open dialog belong to the dialog.
    if (QApplication::activeModalWidget() != nullptr) return false;
    if ((key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) && flags == Qt::NoModifier && !rows_->selection().empty()) {
        deleteSelected();
        return true;
    }
    if (key.key() == Qt::Key_A && flags == Qt::ControlModifier && !m_.rows().empty() && !m_.running()) {
        // Sets no anchor and sends no signal, hence the call after it.
        rows_->selection().selectAll(rows_->ids());
        refreshToolbar();
        return true;
    }
    if (key.key() == Qt::Key_Escape && !rows_->selection().empty()) {
        // `clear` keeps the anchor, unlike `reset`, so a later Shift-click still extends from the
        // last clicked row.
        rows_->selection().clear();
        refreshToolbar();
        return true;
    }
    return false;
}

// Spreads a clipboard of several lines over the rows, starting at the focused cell's row and
// column. Returning true keeps the key from the cell, which would otherwise paste the same text
// into itself.
bool LTCFileView::takeColumnPaste(const QKeyEvent& key) {
    // Only Ctrl+V itself: Ctrl+Shift+V and the like stay the cell's own.
    if (key.key() != Qt::Key_V || key.modifiers() != Qt::ControlModifier) return false;
    const LTCFileCell* cell = rows_->focusedCell();
    if (cell == nullptr || m_.running() || QApplication::activeModalWidget() != nullptr) return false;
    const QString board = QGuiApplication::clipboard()->text();
    // A single line is an ordinary paste into the cell.
    if (!LTCFileMaker::hasLineBreak(board.trimmed().toStdString())) return false;
    // The maker gets the text untrimmed, so blank lines at either end reach it as well.
    m_.pasteColumn(board.toStdString(), cell->column(), cell->row());
    return true;
}

}  // namespace tickwell

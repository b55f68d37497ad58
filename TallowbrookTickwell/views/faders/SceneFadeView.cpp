/*
 * Builds the scene fade dialog and keeps it in step with the setup held by the controller.
 * Buttons, fields and strip clicks read the stored setup, have SceneFadeSheet make a changed copy
 * and pass that to setSceneFade(); they don't update the widgets themselves. The display follows
 * in refresh(), which runs at the end of the constructor and whenever the controller reports a
 * change in one of the groups listened to. Typing in the search field rebuilds just the strip
 * list. Both columns must be built before the first refresh(), since it uses the widgets they
 * create.
 */
#include "views/faders/SceneFadeView.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/common/Rule.hpp"
#include "views/faders/FaderModeButton.hpp"
#include "views/faders/FaderSearch.hpp"
#include "views/common/LazyRows.hpp"
#include "views/faders/SceneFadeRow.hpp"
#include "views/faders/SceneFadeSheet.hpp"
#include "views/faders/SceneFadeStrips.hpp"

namespace tickwell {

namespace {

constexpr int padding = 18;
constexpr int spacing = 12;
constexpr int fadersWidth = 330;
constexpr int sceneRowHeight = 30;
constexpr qreal columnRadius = 8;

// The literals are UTF-8, which the Estonian letters need. Texts set while the dialog is built are
// picked once, whereas those set in refresh() are picked again each time it runs.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

QFont smallCaps() {
    QFont font = Fonts::text(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return font;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color) {
    QLabel* made = Labels::make(font, color);
    made->setText(text);
    return made;
}

// A column of the sheet: padded 12 inside, on the panel colour in a rounded outline.
class Column : public QWidget {
public:
    // The background is painted by paintEvent() below, not by a style sheet.
    Column() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        RoundedBox::paint(painter, rect(), columnRadius, Palette::panel);
    }
};

// The position keeps two scenes of the same name apart, and the name makes the key change when
// another scene takes that position: "Song" at position 2 gives "2", a line break and "Song". A
// row widget is built from both values, so both belong in its key.
std::string sceneKey(std::size_t position, const std::string& name) { return std::to_string(position) + '\n' + name; }

}  // namespace

SceneFadeView::SceneFadeView(Controller& controller, QWidget* parent)
    : QDialog(parent),
      c_(controller),
      off_(new FaderModeButton(text("Off", "Väljas"), true, Palette::text, true, [this] { setFadeEnabled(false); })),
      on_(new FaderModeButton(text("On", "Sees"), false, Palette::amber, false, [this] { setFadeEnabled(true); })),
      read_(new BoxButton(QString(), [this] { openSessionFile(); })),
      file_(new ElidedLabel),
      copyHint_(label(text("Copy the .emo file from the LV1 computer (USB stick or network) after saving the scenes.",
                           "Kopeeri .emo fail LV1 arvutist (mälupulk või võrk) pärast stseenide salvestamist."),
                      Fonts::text(13), Palette::dim)),
      notice_(Labels::make(Fonts::text(13, QFont::Medium), Palette::amber)),
      missing_(Labels::make(Fonts::text(13), Palette::amber)),
      columns_(new QWidget),
      close_(new BoxButton(text("Close", "Sulge"), [this] { accept(); })) {
    // Blocks the parent window while the sheet is open, but not unrelated windows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text("Scene fade", "Stseeni fade"));
    setAutoFillBackground(false);
    file_->setFont(Fonts::text(13));
    file_->setColor(Palette::dim);
    notice_->setWordWrap(true);
    missing_->setWordWrap(true);
    // The sheet's height is fixed, so a long list of names may not grow freely and squeeze the
    // columns. The limit is two lines plus 2 pixels: a line spacing of 16 gives 34.
    missing_->setMaximumHeight(2 * missing_->fontMetrics().lineSpacing() + 2);

    auto* header = new QHBoxLayout;
    header->addWidget(label(text("Scene fade", "Stseeni fade"), Fonts::text(18, QFont::DemiBold), Palette::text));
    header->addStretch(1);
    header->addWidget(off_);
    header->addWidget(on_);

    QLabel* intro = label(
        text("LV1 has no scene fade time. Tickwell does it: in LV1 put the chosen faders in Recall Safe (Fader), read "
             "the session file here and set the time. When a scene is recalled (from Tickwell, the console or MIDI), "
             "Tickwell moves these faders to the scene level in that time. Works while fader automation is On.",
             "LV1-l pole stseeni üleminekuaega. Tickwell teeb selle: pane LV1-s valitud faderid Recall Safe alla "
             "(Fader), loe siia sessiooni fail ja määra aeg. Kui stseen vahetub (Tickwell'ist, puldist või MIDI-ga), "
             "viib Tickwell need faderid selle ajaga stseeni tasemele. Töötab, kui faderiautomaatika on Sees."),
        Fonts::text(13), Palette::dim);
    intro->setWordWrap(true);

    auto* readRow = new QHBoxLayout;
    readRow->setSpacing(10);
    readRow->addWidget(read_);
    // The file line and the copy hint have the same stretch and take turns in this place:
    // refresh() shows one and hides the other.
    readRow->addWidget(file_, 1);
    readRow->addWidget(copyHint_, 1);

    auto* columns = new QHBoxLayout(columns_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(spacing);
    // The scenes column takes the spare width; the faders column has a fixed one. These two calls
    // also create default_, scenes_, count_, search_, strips_ and the preset buttons, which are
    // null until then.
    columns->addWidget(makeScenesColumn(), 1);
    columns->addWidget(makeFadersColumn());

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close_);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addLayout(header);
    stack->addWidget(intro);
    stack->addLayout(readRow);
    stack->addWidget(notice_);
    stack->addWidget(missing_);
    stack->addWidget(columns_, 1);
    // Takes the spare height while columns_ is hidden, so the close row stays at the bottom. Once
    // the columns show, their stretch of 1 claims that height instead.
    stack->addStretch(0);
    stack->addLayout(closeRow);

    // search_ is created in makeFadersColumn(), so this connection can't move above the column
    // calls.
    connect(search_, &QLineEdit::textChanged, this, &SceneFadeView::refreshStrips);
    // With `this` as context, Qt drops the connection when the dialog is destroyed, so a later
    // change can't call into a dead sheet.
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        using G = Controller::Group;
        // Console changes count too, because the missing-scenes line compares the file with the
        // console's scene list.
        if (groups.testAnyFlags(G::automation | G::console | G::consoleValues)) refresh();
    });
    // Fills in the texts, visibility and size, which the code above leaves open.
    refresh();
}

QWidget* SceneFadeView::makeScenesColumn() {
    // The first callback supplies the stored time as text, the second takes what was typed and
    // answers false when it is no time. The field thus reads the setup afresh and needs no copy of
    // it here.
    default_ = new CommitField(
        c_.rowCommits(), c_.prompts(), "sf-default", [this] { return SceneFadeSheet::fadeTime(c_.automationState().sceneFade.defaultFade); },
        [this](const QString& typed) { return commitDefaultFade(typed); }, {.placeholder = {}, .align = Qt::AlignRight, .mono = false, .focusOnAppear = false, .timecode = false});
    default_->setFixedWidth(60);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 8);
    top->addWidget(label(text("SCENES", "STSEENID"), smallCaps(), Palette::dim));
    top->addStretch(1);
    top->addWidget(label(text("Default time", "Vaikimisi aeg"), Fonts::text(12), Palette::dim));
    top->addWidget(default_);
    top->addWidget(label(QStringLiteral("s"), Fonts::text(12), Palette::dim));

    auto* titles = new QHBoxLayout;
    titles->setContentsMargins(8, 0, 8 + 12, 4);
    titles->setSpacing(8);
    titles->addWidget(label(text("Scene", "Stseen"), Fonts::text(12), Palette::dim), 1);
    QLabel* moves = label(text("Moves", "Liigub"), Fonts::text(12), Palette::dim);
    // The title widths come from SceneFadeRow, so a change of the constants there moves titles and
    // row cells together.
    moves->setFixedWidth(SceneFadeRow::movesWidth);
    moves->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titles->addWidget(moves);
    QLabel* time = label(text("Time (s)", "Aeg (s)"), Fonts::text(12), Palette::dim);
    time->setFixedWidth(SceneFadeRow::timeWidth);
    titles->addWidget(time);

    scenes_ = new LazyRows(sceneRowHeight, 0, 12,
                           {.make = [this](std::size_t row) -> QWidget* {
                                // at() throws for a row outside the scenes, so the key list and
                                // the scene list must have the same length and order; refresh()
                                // makes one key per scene for that.
                                return new SceneFadeRow(c_, row, c_.automationState().sceneFade.scenes.at(row).name);
                            },
                            .update = [](QWidget& widget, std::size_t) { static_cast<SceneFadeRow&>(widget).refresh(); }});
    scenes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QLabel* hint = label(text("Empty time = default. 0 = at once (like LV1). “Moves” = chosen faders that differ from "
                              "the scene above.",
                              "Tühi aeg = vaikimisi. 0 = kohe (nagu LV1). „Liigub“ = valitud faderid, mis erinevad "
                              "eelmisest stseenist."),
                         Fonts::text(11), Palette::dim);
    hint->setWordWrap(true);
    hint->setContentsMargins(0, 6, 0, 0);

    auto* column = new Column;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(0);
    stack->addLayout(top);
    stack->addLayout(titles);
    stack->addWidget(horizontalRule());
    stack->addWidget(scenes_, 1);
    stack->addWidget(hint);
    return column;
}

// Builds the column that picks the strips: count, presets, search field and the scrolled list.
// Tracks, marks and count are left empty here and filled by refresh() and refreshStrips().
QWidget* SceneFadeView::makeFadersColumn() {
    count_ = Labels::make(Fonts::mono(12), Palette::dim);
    auto* top = new QHBoxLayout;
    top->addWidget(label(text("FADERS TICKWELL MOVES", "FADERID, MIDA TICKWELL VIIB"), smallCaps(), Palette::dim));
    top->addStretch(1);
    top->addWidget(count_);

    changing_ = new BoxButton(text("Changing ones", "Muutuvad"), [this] {
        const SceneFadeSetup& setup = c_.automationState().sceneFade;
        // A preset replaces the whole choice and does not add to it. `setup` refers to the
        // controller's own state, but withTracks() takes both arguments by value, so the copy is
        // complete before setSceneFade() stores it.
        c_.setSceneFade(SceneFadeSheet::withTracks(setup, setup.changingTracks()));
    });
    changing_->setToolTip(text("Choose faders whose level differs between scenes.", "Vali faderid, mille tase stseenides erineb."));
    safe_ = new BoxButton(QStringLiteral("Recall Safe"), [this] {
        const SceneFadeSetup& setup = c_.automationState().sceneFade;
        c_.setSceneFade(SceneFadeSheet::withTracks(setup, setup.safe));
    });
    safe_->setToolTip(text("Choose faders that are Recall Safe in the file.", "Vali faderid, mis on failis Recall Safe all."));
    none_ = new BoxButton(text("None", "Mitte ühtegi"), [this] {
        // The empty list clears the choice; on or off, the times and the scenes are passed on as
        // stored.
        c_.setSceneFade(SceneFadeSheet::withTracks(c_.automationState().sceneFade, {}));
    });
    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    presets->addWidget(changing_);
    presets->addWidget(safe_);
    presets->addWidget(none_);
    presets->addStretch(1);

    search_ = new QLineEdit;
    search_->setFont(Fonts::text(12));
    search_->setPlaceholderText(text("Search", "Otsi"));

    // The callback gets the state before the click, which is what toggled() expects; passing the
    // wished state would reverse each click.
    strips_ = new SceneFadeStrips([this](const FaderTrack& track, bool chosen) { toggleTrack(track, chosen); });
    auto* scroll = new QScrollArea;
    // Lets the strips follow the viewport's width, while their height stays the one fixed in
    // setRows() and decides how far the list scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(strips_);
    // Must come after setWidget(), which turns the widget's background fill on; otherwise the
    // panel colour of the column would be covered.
    strips_->setAutoFillBackground(false);

    QLabel* hint = label(text("These faders must be Recall Safe in LV1, otherwise LV1 jumps them first.",
                              "Need faderid peavad LV1-s olema Recall Safe all, muidu hüppab LV1 need enne ise."),
                         Fonts::text(11), Palette::amber);
    hint->setWordWrap(true);

    auto* column = new Column;
    column->setFixedWidth(fadersWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(6);
    stack->addLayout(top);
    stack->addLayout(presets);
    stack->addWidget(search_);
    stack->addWidget(scroll, 1);
    stack->addWidget(hint);
    return column;
}

// Changes the stored setup only. The Off and On buttons get their look in refresh(), from the
// setup as cleaned() left it.
void SceneFadeView::setFadeEnabled(bool enabled) {
    c_.setSceneFade(SceneFadeSheet::withEnabled(c_.automationState().sceneFade, enabled));
}

void SceneFadeView::toggleTrack(const FaderTrack& track, bool chosen) {
    c_.setSceneFade(SceneFadeSheet::toggled(c_.automationState().sceneFade, track, chosen));
}

// Returns false for text that is no fade time and leaves the stored setup alone, so the field can
// refuse the entry.
bool SceneFadeView::commitDefaultFade(const QString& typed) {
    std::optional<SceneFadeSetup> next = SceneFadeSheet::withDefaultFade(c_.automationState().sceneFade, typed);
    if (!next) return false;
    c_.setSceneFade(std::move(*next));
    return true;
}

void SceneFadeView::openSessionFile() {
    Prompts::FilePanel panel;
    panel.title = localized<std::string>("Read LV1 session file", "Loe LV1 sessiooni fail");
    panel.message = localized<std::string>(
        "Choose the LV1 session (.emo) that has your scenes. Copy it from the LV1 computer after saving scenes.",
        "Vali LV1 sessioon (.emo), kus on sinu stseenid. Kopeeri see LV1 arvutist pärast stseenide salvestamist.");
    const std::vector<std::filesystem::path> files = c_.prompts().openFiles(panel);
    // A cancelled panel gives an empty list, and front() on that would be undefined. With several
    // files, the first is used.
    if (files.empty()) return;
    c_.importSceneFadeSession(files.front());
}

// Brings every changing part of the sheet in line with the controller's state. It must not store
// anything itself: it runs on the controller's change signal, so a write from here could call it
// again.
void SceneFadeView::refresh() {
    const SceneFadeSetup& setup = c_.automationState().sceneFade;
    // Scenes, not the file name, decide whether something was read. On, the columns and the full
    // height depend on this one value.
    const bool read = !setup.scenes.empty();
    off_->setOn(!setup.enabled);
    on_->setOn(setup.enabled);
    // On needs scene levels to move to, so it stays disabled without scenes. Off remains usable.
    on_->setEnabled(read);
    read_->setText(read ? text("Read again…", "Loe uuesti…") : text("Read LV1 session file…", "Loe LV1 sessiooni fail…"));
    // The two texts differ in length, so the layout is told to ask for the button's size again.
    read_->updateGeometry();
    const std::optional<QString> file = SceneFadeSheet::fileLine(setup);
    file_->setText(file.value_or(QString()));
    file_->setVisible(file.has_value());
    copyHint_->setVisible(!file);

    const std::optional<std::string>& notice = c_.automationState().sceneFadeNotice;
    // Without a notice the label is emptied as well as hidden, so no old text is left in it.
    Labels::setText(*notice_, QString::fromStdString(notice.value_or(std::string())));
    notice_->setVisible(notice.has_value());
    const std::vector<std::string> missing = SceneFadeSheet::missingSceneNames(c_.scenes().consoleState().lv1State.scenes, setup);
    Labels::setText(*missing_, missing.empty() ? QString() : SceneFadeSheet::missingLine(missing));
    missing_->setVisible(!missing.empty());

    columns_->setVisible(read);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < setup.scenes.size(); ++i) keys.push_back(sceneKey(i, setup.scenes[i].name));
    scenes_->setKeys(std::move(keys));
    default_->refresh();
    // Counts the stored choice and not the painted rows, so strips hidden by the search are
    // included.
    Labels::setText(*count_, QString::number(SceneFadeSheet::chosenCount(setup)));
    // The preset would choose nothing when the file has no Recall Safe strips, so it is hidden
    // then.
    safe_->setVisible(!setup.safe.empty());
    refreshStrips();
    // Comes last, when the visibility of the parts is settled: 860 by 300 without scenes, 860 by
    // 620 with them.
    setFixedSize(sheetWidth, read ? fullHeight : emptyHeight);
}

// Rebuilds the rows from the strips that have a level in some scene, narrowed by the search text.
// It is separate from refresh() so that typing a search leaves the scene rows and time fields
// alone. Calling it often is cheap for the display, as setRows() ignores equal rows.
void SceneFadeView::refreshStrips() {
    const SceneFadeSetup& setup = c_.automationState().sceneFade;
    const auto labelOf = [this](const FaderTrack& track) { return QString::fromStdString(c_.trackLabel(track)); };
    // Worked out once before the loop, because it depends on the setup and not on the single
    // strip.
    const std::vector<FaderTrack> changing = setup.changingTracks();
    std::vector<SceneFadeStrips::Row> rows;
    for (const FaderTrack& track : FaderSearch::filtered(SceneFadeSheet::strips(setup), search_->text(), labelOf)) {
        const auto has = [&track](const std::vector<FaderTrack>& list) {
            return std::find(list.begin(), list.end(), track) != list.end();
        };
        // The values follow the member order of Row. The last three are all bool, so a swap would
        // compile and show the wrong marks.
        rows.push_back({track, labelOf(track), has(setup.tracks), has(setup.safe), has(changing)});
    }
    strips_->setRows(std::move(rows));
}

// accept() and reject() both end here, so Close, Return and Escape share the same last step. The
// cast gives null when the focus is elsewhere, for example in the search field, and then nothing
// is committed.
void SceneFadeView::done(int result) {
    // A time being typed is stored before the sheet goes.
    if (auto* field = qobject_cast<CommitField*>(focusWidget())) field->commitText();
    QDialog::done(result);
}

void SceneFadeView::keyPressEvent(QKeyEvent* event) {
    // Close is the default button, also from a time field: the field has stored the time before
    // the Return comes here, and keeps a Return whose time it refused.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Other keys keep the dialog's own handling, such as Escape, which rejects.
    QDialog::keyPressEvent(event);
}

void SceneFadeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The automatic background fill is off, so the whole area has to be painted here.
    painter.fillRect(rect(), Palette::bg);
}

}  // namespace tickwell

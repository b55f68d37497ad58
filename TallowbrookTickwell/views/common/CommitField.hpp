#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

namespace tickwell {

class Prompts;
class RowCommits;

// A text field whose text reaches the model only when the edit is finished: on Return, when the
// field loses the focus, or when every pending edit is committed (`RowCommits`, under the
// field's own key while it is shown). The model may refuse a text: the field then beeps,
// shows the model's value again and keeps a red outline until a text is accepted.
//
// Once the user changed the text of the focused field it belongs to the user; otherwise the
// field shows the model's value, re-read after every accepted commit, so a text that the model stores in its own form
// ("5s" as 5) or not at all ("0" as no delay) gives way to what the model holds. Main thread.
class CommitField : public QLineEdit {
    Q_OBJECT

public:
    // The model's value as the field shows it.
    using Read = std::function<QString()>;
    // Stores the text and returns true, or refuses it and returns false.
    using Commit = std::function<bool(const QString&)>;

    struct Options {
        QString placeholder;
        Qt::Alignment align = Qt::AlignLeft;
        bool mono = false;           // monospaced: time codes, numbers
        bool focusOnAppear = false;  // takes the focus, whole text selected, when first shown
        bool timecode = false;       // rewritten as time code while typed, normalised when accepted
    };

    // `key` must be unique among the fields on screen.
    CommitField(RowCommits& commits, Prompts& prompts, std::string key, Read value, Commit commit, Options options,
                QWidget* parent = nullptr);
    ~CommitField() override;

    // Hands a changed text to the model. A text equal to the model's value calls nothing. False
    // when the model refused the text.
    bool commitText();
    // The model changed: the field shows its value unless the user is editing.
    void refresh();
    // The field now stands for another value of the model, known by `key`; the text follows it.
    void rekey(std::string key);

    // The last commit was refused.
    bool isBad() const { return bad_; }

protected:
    // Return commits. A refused text keeps its Return, so that a dialog's default action does not
    // run over the beep and the red outline; otherwise the Return goes on to the field's window.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setBad(bool bad);
    // Replaces what another field left under the same key.
    void registerCommit();

    RowCommits& commits_;
    Prompts& prompts_;
    std::string key_;
    Read value_;
    Commit commit_;
    bool timecode_;
    bool focusOnAppear_;
    bool bad_ = false;
    QString shown_;  // the model's value as last put into the text
};

}  // namespace tickwell

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tickwell {

// Everything the Controller asks of the engineer: modal alerts, file panels and the beep. The
// window implements it with Qt; tests script the answers. The Controller never opens a dialog by
// any other way. Main thread only; each call returns once the engineer has answered.
class Prompts {
public:
    struct CheckBox {
        std::string title;
        bool checked = false;
    };
    struct Field {
        std::string label;  // empty: the field stands alone
        std::string text;
        std::string placeholder;
        bool monospaced = false;  // time codes
        int width = 0;  // points; 0: as wide as the dialog makes it
    };
    struct Alert {
        enum class Style { informational, warning, critical };
        Style style = Style::informational;
        std::string message;
        std::string information;
        std::vector<std::string> buttons;  // the first one goes on
        // The button that closing the alert in any other way (Escape, the window's close button)
        // answers with; none: a button titled "Cancel", or the only button, else it cannot be
        // closed that way.
        std::optional<std::size_t> dismissButton;
        std::optional<std::string> suppression;  // title of the "do not ask again" check box
        std::vector<CheckBox> checks;  // accessory check boxes
        std::vector<Field> fields;  // accessory text fields, the first one focused
    };
    struct Answer {
        std::size_t button = 0;  // index into the alert's buttons
        bool suppressed = false;
        std::vector<bool> checks;  // one per accessory check box, as left
        std::vector<std::string> fields;  // one per accessory text field, as left
    };
    struct FilePanel {
        std::string title;
        std::string message;
        std::string prompt = {};  // the confirm button's title; empty: the panel's own
        std::vector<std::string> extensions;  // without the dot; empty: any file
        std::optional<std::filesystem::path> directory;
        std::string proposedName;  // save panels
        bool multiple = false;  // open panels
    };

    virtual Answer alert(const Alert& alert) = 0;
    // Empty when cancelled.
    virtual std::vector<std::filesystem::path> openFiles(const FilePanel& panel) = 0;
    virtual std::optional<std::filesystem::path> saveFile(const FilePanel& panel) = 0;
    virtual std::optional<std::filesystem::path> chooseFolder(const FilePanel& panel) = 0;
    virtual void beep() = 0;
    // Ends the text editing in the window: the field being edited gives up its focus and so
    // commits what it holds, before a dialog opens over it.
    virtual void endEditing() = 0;

protected:
    ~Prompts() = default;
};

}  // namespace tickwell

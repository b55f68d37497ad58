#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/FilePanelDialog.hpp"

namespace tickwell {

// The save panel for files of given types. The name typed is given the first type unless
// it already ends in one of them ("Gala.v2" becomes "Gala.v2.tbtickwell", "Gala.tbtickwell" stays),
// and the question whether to replace an existing file is asked about that name: the file that
// will be written, not the name as typed. Main thread.
class SaveFileDialog : public FilePanelDialog {
public:
    // `extensions` without the dot; empty: the name is taken as typed.
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                   std::vector<std::string> extensions);

    // The file to write, once the dialog was accepted.
    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }

    // `name` with the first of `extensions` added unless it ends in one of them.
    static QString typed(const QString& name, const std::vector<std::string>& extensions);

protected:
    void accept() override;

private:
    bool replaceConfirmed(const QString& path);

    std::vector<std::string> extensions_;
    std::optional<std::filesystem::path> chosen_;
};

}  // namespace tickwell

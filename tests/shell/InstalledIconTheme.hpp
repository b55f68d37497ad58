#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempDir.hpp"
#include "shell/ProgramIcon.hpp"

namespace tickwell::testkit {

// The icon theme "hicolor" installed in a folder of its own, as a package installs into
// /usr/share/icons, and made the one Qt looks in while this lives: with the program's icon at 48
// pixels in one colour, or without it. Qt's theme and search paths are put back afterwards.
class InstalledIconTheme {
public:
    explicit InstalledIconTheme(std::optional<QColor> programIcon)
        : oldPaths_(QIcon::themeSearchPaths()), oldTheme_(QIcon::themeName()) {
        const std::filesystem::path theme = folder_ / "icons" / "hicolor";
        std::filesystem::create_directories(theme / "48x48" / "apps");
        std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                                                "[48x48/apps]\nSize=48\nType=Fixed\n";
        if (programIcon) {
            QImage picture(48, 48, QImage::Format_ARGB32);
            picture.fill(*programIcon);
            const std::filesystem::path file = theme / "48x48" / "apps" / (std::string(ProgramIcon::themeName) + ".png");
            picture.save(QString::fromStdString(file.string()), "PNG");
        }
        QIcon::setThemeSearchPaths({QString::fromStdString((folder_ / "icons").string())});
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    ~InstalledIconTheme() {
        QIcon::setThemeSearchPaths(oldPaths_);
        QIcon::setThemeName(oldTheme_);
    }
    InstalledIconTheme(const InstalledIconTheme&) = delete;
    InstalledIconTheme& operator=(const InstalledIconTheme&) = delete;

private:
    TempDir folder_;
    QStringList oldPaths_;
    QString oldTheme_;
};

// The colour in the middle of `icon` drawn at 48 pixels.
inline QColor middleColour(const QIcon& icon) { return icon.pixmap(48, 48).toImage().pixelColor(24, 24); }

}  // namespace tickwell::testkit

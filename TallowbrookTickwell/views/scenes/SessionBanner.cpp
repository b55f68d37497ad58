/*
 * Fills a Banner with a warning sign and a wrapping message, and gives it a callback that keeps
 * the show for the open session; showing and hiding are left to the owner.
 */
#include "views/scenes/SessionBanner.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/controller/ScenesAndConsole.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/BannerTexts.hpp"

namespace tickwell {

// The callback holds `scenes` by reference, so that object must outlive the banner.
SessionBanner::SessionBanner(ScenesAndConsole& scenes, QWidget* parent)
    : Banner(Palette::amber, [&scenes] { scenes.keepShowForSession(); }, parent),
      message_(Labels::make(Fonts::text(13))) {
    message_->setWordWrap(true);
    row().addWidget(warningSign());
    row().addWidget(message_, 1);
    refresh();
}

void SessionBanner::refresh() {
    Labels::setText(*message_, BannerTexts::sessionMessage());
    button().setText(BannerTexts::keepSessionTitle());
    button().setToolTip(BannerTexts::keepSessionHelp());
}

}  // namespace tickwell

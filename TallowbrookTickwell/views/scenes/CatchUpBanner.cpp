/*
 * Warns with a text that names a scene and offers a button that sends it. The cue is kept as a
 * copy, which the button uses until present brings another.
 */
#include "views/scenes/CatchUpBanner.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/controller/ScenesAndConsole.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/BannerTexts.hpp"

namespace tickwell {

// The action reads cue_ when it runs, not when it is made, so before the first present it does
// nothing.
CatchUpBanner::CatchUpBanner(ScenesAndConsole& scenes, QWidget* parent)
    : Banner(Palette::amber,
             [this, &scenes] {
                 // The banner goes with the scheduler's catch-up cue at the next poll.
                 if (cue_) scenes.sendSceneNow(*cue_);
             },
             parent),
      message_(Labels::make(Fonts::text(13))) {
    message_->setWordWrap(true);
    row().addWidget(warningSign());
    row().addWidget(message_, 1);
}

void CatchUpBanner::present(const SceneCue& cue) {
    cue_ = cue;
    const QString label = QString::fromStdString(sceneNumberLabel(cue));
    Labels::setText(*message_, BannerTexts::catchUpMessage(label));
    button().setText(BannerTexts::sendSceneTitle(label));
    setVisible(true);
}

}  // namespace tickwell

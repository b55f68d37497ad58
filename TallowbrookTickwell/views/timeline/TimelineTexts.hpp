#pragma once

#include <QString>
#include <cstddef>

// The frame's texts in the language in use, made when they are shown.
namespace tickwell::TimelineTexts {

// Under the header while there is no lane.
QString emptyHint(bool drawMode);
QString scenes();
QString markers();
QString height();
QString addFader();
QString addFaderHelp();
QString heightHelp(bool lanesSelected);
QString markersLaneHelp();
QString rulerHelp();
QString namesHelp();
QString widthHandleHelp();
QString addMarkerHelp();
QString readAllHelp();
QString writeAllHelp();
// "1 hidden channel · Show", "3 hidden channels · Show".
QString hiddenChannels(std::size_t count);
QString hiddenChannelsNote();
QString showAll();
QString show();
// "1 point", "0 points".
QString points(std::size_t count);

}  // namespace tickwell::TimelineTexts

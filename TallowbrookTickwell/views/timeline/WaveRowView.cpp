/*
 * Limits the names column's width on reading; `labelWidth` itself stays as it is.
 */
#include "views/timeline/WaveRowView.hpp"

#include "views/timeline/TimelineSettings.hpp"

namespace tickwell {

double WaveRowView::labelBlockWidth() const { return TimelineSettings::clampedLabelWidth(labelWidth); }

}  // namespace tickwell

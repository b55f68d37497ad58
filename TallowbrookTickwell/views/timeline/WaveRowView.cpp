#include "views/timeline/WaveRowView.hpp"

#include <algorithm>

namespace tickwell {

double WaveRowView::labelBlockWidth() const { return std::clamp(labelWidth, 150.0, 400.0); }

}  // namespace tickwell

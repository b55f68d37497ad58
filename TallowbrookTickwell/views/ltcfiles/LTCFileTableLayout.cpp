/*
 * Computes the guide lines from the right edge inward, because only the Name column on the left
 * varies in width.
 */
#include "views/ltcfiles/LTCFileTableLayout.hpp"

namespace tickwell::LTCFileTableLayout {

// A width of 600 gives 181, 321, 411 and 541.
std::vector<qreal> guideLines(qreal width) {
    const qreal x4 = width - trailing - removeWidth - gap / 2.0;
    const qreal x3 = x4 - gap / 2.0 - statusWidth - gap / 2.0;
    const qreal x2 = x3 - gap / 2.0 - lengthWidth - gap / 2.0;
    const qreal x1 = x2 - gap / 2.0 - startWidth - gap / 2.0;
    return {x1, x2, x3, x4};
}

}  // namespace tickwell::LTCFileTableLayout

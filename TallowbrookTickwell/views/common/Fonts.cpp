/*
 * Builds both faces through one helper, so family, fallback, size and weight are set the same way.
 */
#include "views/common/Fonts.hpp"

namespace tickwell::Fonts {

namespace {

QFont face(const QString& family, QFont::StyleHint fallback, int points, QFont::Weight weight) {
    QFont font(family);
    // The hint steers Qt to a face of the same kind when the family is not installed.
    font.setStyleHint(fallback);
    font.setPixelSize(points);
    font.setWeight(weight);
    return font;
}

}  // namespace

QFont text(int points, QFont::Weight weight) {
    return face(QStringLiteral("Inter"), QFont::SansSerif, points, weight);
}

QFont mono(int points, QFont::Weight weight) {
    QFont font = face(QStringLiteral("JetBrains Mono"), QFont::Monospace, points, weight);
    font.setFixedPitch(true);
    return font;
}

}  // namespace tickwell::Fonts

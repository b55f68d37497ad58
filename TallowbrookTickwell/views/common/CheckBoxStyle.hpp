#pragma once

#include <QProxyStyle>

namespace tickwell {

// Fusion, with check boxes drawn in the program's colours: a rounded `Palette::control` box with
// a `Palette::line` outline, light (`Palette::text`) with a dark tick when checked. Fusion's own
// box takes its outline from the window colour, which leaves it invisible on the dark panels.
class CheckBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    CheckBoxStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace tickwell

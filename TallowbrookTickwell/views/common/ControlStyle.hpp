#pragma once

#include <QProxyStyle>

namespace tickwell {

// Fusion, with check boxes and text-field boxes drawn in the program's colours.
//
// A check box is a rounded `Palette::control` box with a `Palette::line` outline, light
// (`Palette::text`) with a dark tick when checked; Fusion's own box takes its outline from the
// window colour, which leaves it invisible on the dark panels. A text field is a rounded
// `Palette::control` box outlined in `Palette::line`, in `Palette::amber` while its "attention"
// property is set and in `Palette::red` while its "bad" property is, drawn from a cached picture:
// tables hold many fields, and a style sheet's rounded border costs several times as much.
class ControlStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The text-field properties that colour the outline.
    static constexpr const char* badProperty = "bad";
    static constexpr const char* attentionProperty = "attention";

    ControlStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace tickwell

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>

class QPainter;

namespace tickwell {

// The small symbols of the Faders tab, painted with lines so they stay sharp at any size.
enum class FaderSymbol {
    chevronUpDown,  // a picker opens here
    xmark,          // delete
    letterASquare,  // an automation area
    checkedSquare,  // chosen
    square,         // not chosen
    pencil,         // the Draw tool
    gear,           // settings
    waveform,       // an audio file
    playTriangle,   // filled, pointing right: the play position
};

// Paints `symbol` centred in `box`, `size` points tall, in `color`.
void paintFaderSymbol(QPainter& painter, const QRectF& box, FaderSymbol symbol, qreal size, const QColor& color);

// A symbol as a widget of its own size.
class FaderIcon : public QWidget {
    Q_OBJECT

public:
    FaderIcon(FaderSymbol symbol, qreal size, const QColor& color, QWidget* parent = nullptr);

    void setSymbol(FaderSymbol symbol, const QColor& color);
    FaderSymbol symbol() const { return symbol_; }
    QColor color() const { return color_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FaderSymbol symbol_;
    qreal size_;
    QColor color_;
};

// A borderless button that shows only a symbol, centred in a frame of fixed size.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(FaderSymbol symbol, qreal size, const QColor& color, QSize frame, std::function<void()> action,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FaderSymbol symbol_;
    qreal size_;
    QColor color_;
    QSize frame_;
};

}  // namespace tickwell

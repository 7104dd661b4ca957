#pragma once

#include <QProxyStyle>

// Draws a group box's frame line through the middle of its caption, with a
// gap for the caption. Styles such as Fusion start the frame below the
// caption, which leaves the caption floating above the box it names.
class CaptionOnFrameLineStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
};

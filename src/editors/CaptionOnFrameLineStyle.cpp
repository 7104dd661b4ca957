#include "editors/CaptionOnFrameLineStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace {
// Room left clear on either side of the caption.
constexpr int kGapPadding = 2;
// The line's shade against the window, and its corners, as Fusion draws it.
constexpr int kLineDarker = 112;
constexpr qreal kCornerRadius = 2;
} // namespace

QRect CaptionOnFrameLineStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                              SubControl part, const QWidget *widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || box->text.isEmpty())
        return rect;
    switch (part) {
    case SC_GroupBoxFrame:
        rect.setTop(QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget).center().y());
        break;
    case SC_GroupBoxLabel:
    case SC_GroupBoxCheckBox:
        // In from the corner, so the line runs on both sides of the caption.
        if (!(box->textAlignment & (Qt::AlignHCenter | Qt::AlignRight)))
            rect.translate(box->fontMetrics.averageCharWidth(), 0);
        break;
    default: break;
    }
    return rect;
}

void CaptionOnFrameLineStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                 QPainter *painter, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || box->text.isEmpty() || !(box->subControls & SC_GroupBoxFrame)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }

    // Drawn here rather than as the style's group box frame, which some
    // styles (Fusion) push below the caption whatever rectangle they are given.
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (box->subControls & SC_GroupBoxCheckBox)
        caption |= subControlRect(control, option, SC_GroupBoxCheckBox, widget);
    painter->save();
    painter->setClipRegion(QRegion(box->rect).subtracted(caption.adjusted(-kGapPadding, 0, kGapPadding, 0)));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(box->palette.color(QPalette::Window).darker(kLineDarker));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter->restore();

    QStyleOptionGroupBox rest(*box);
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

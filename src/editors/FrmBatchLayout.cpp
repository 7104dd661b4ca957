#include "editors/FrmBatch.h"

#include "batch/BatchOptions.h"
#include "editors/FrmBatchLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <vector>

// The window's controls placed by its layout table (FrmBatchLayout.h), and
// the font that lets every caption fit its place.

using namespace BatchLayout;

namespace {
// The width a drop-down list needs to show the longest of texts whole.
int ListWidthFor(const QComboBox &list, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(text));
    QStyleOptionComboBox option;
    option.initFrom(&list);
    return list.style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, list.fontMetrics().height()), &list)
        .width();
}
} // namespace

// The widths are fixed in twips; the font shrinks (down to 7 points) until
// every caption fits in front of the next control and a list fits its row.
void FrmBatch::UseFontThatFitsTheCaptions()
{
    struct Room {
        QWidget *widget;
        int twips;
    };
    std::vector<Room> rooms = {
        {lblBatch1[0], kOptionX - kTitleX}, {OptBatch1[0], 4200 - kOptionX},
        {OptBatch1[1], 5640 - 4200},        {lblBatch1[1], 7800 - 6720},
        {Label1, kLabelX - kRangeLabelX},   {Label2, kLabelX - kRangeLabelX},
        {OptBatch3[0], kFieldX - kOptionX}, {OptBatch3[1], kFieldX - kOptionX},
        {OptBatch3[2], kFieldX - kOptionX}, {OptBatch5[0], kFieldX - kOptionX},
        {OptBatch5[1], kFieldX - kOptionX}, {ChkBatch4, kRandomWidth},
        {ChkBatch5, kRandomWidth},
    };
    for (QLabel *title : {lblBatch2[0], lblBatch3[0], lblBatch4[0], lblBatch5[0]})
        rooms.push_back({title, kOptionX - kTitleX});
    for (QLabel *label : {lblBatch2[1], lblBatch2[2], lblBatch3[3], lblBatch4[1], lblBatch4[2], lblBatch5[2]})
        rooms.push_back({label, kFieldX - kLabelX});
    for (auto *pair : {&OptBatch2A, &OptBatch3A, &OptBatch3B, &OptBatch4A, &OptBatch5A}) {
        rooms.push_back({(*pair)[0], kPairSecondX - 120});
        rooms.push_back({(*pair)[1], kPairWidth - kPairSecondX});
    }
    for (QLabel *label : lblBatch6) {
        if (label)
            rooms.push_back({label, kOptionsListX - kTitleX});
    }
    rooms.push_back({lblBatch7, kOptionsListX - kTitleX});

    auto fits = [&] {
        for (const Room &room : rooms) {
            if (room.widget->sizeHint().width() > Twips(room.twips))
                return false;
        }
        return CboBatch6[0]->sizeHint().height() <= Twips(kRowPitch) + 1;
    };
    QFont font = this->font();
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    while (size > kSmallestPointSize && !fits()) {
        size -= 0.5;
        font.setPointSizeF(size);
        setFont(font);
    }
}

void FrmBatch::PlaceControls()
{
    const int rowHeight =
        std::max({TxtBatch7->sizeHint().height(), OptBatch1[0]->sizeHint().height(), Twips(285)});
    const int listHeight = std::max(CboBatch6[0]->sizeHint().height(), Twips(345));
    auto place = [&](QWidget *widget, int x, int y, int width, int height = -1) {
        widget->setGeometry(Twips(x), Twips(y), Twips(width), height < 0 ? rowHeight : height);
    };
    auto placeList = [&](QComboBox *list, int x, int y, int width) {
        // A list taller than the text rows is centred on its row.
        const int top = Twips(y) - (listHeight - rowHeight) / 2;
        list->setGeometry(Twips(x), top, Twips(width), listHeight);
    };
    auto placePair = [&](QWidget *frame, std::array<QRadioButton *, 2> &pair, int y) {
        place(frame, kPairX, y, kPairWidth);
        place(pair[0], 120, 0, kPairSecondX - 120);
        place(pair[1], kPairSecondX, 0, kPairWidth - kPairSecondX);
    };
    // A group is at least as tall as its layout says and holds its controls.
    auto placeGroup = [&](QWidget *group, int x, int y, int width, int height) {
        group->setGeometry(Twips(x), Twips(y), Twips(width),
                           std::max(Twips(height), group->childrenRect().bottom() + 2));
    };

    Picture1->setGeometry(Twips(kPanel.x()), Twips(kPanel.y()), Twips(kPanel.width()),
                          Twips(kPanel.height()));

    place(lblBatch1[0], kTitleX, 120, kOptionX - kTitleX);
    place(OptBatch1[0], kOptionX, 120, 4200 - kOptionX);
    place(OptBatch1[1], 4200, 120, 5640 - 4200);
    place(TxtBatch0[0], 5640, 120, 615);
    place(lblBatch1[1], 6720, 120, 7800 - 6720);
    place(TxtBatch0[1], 7800, 120, 615);
    placeGroup(FraRange, kRangeFrame.x(), kRangeFrame.y(), kRangeFrame.width(), kRangeFrame.height());

    LineHorizontal->setGeometry(0, Twips(kRuleY) - 1, Twips(kPanel.width()), 2);
    LineVertical->setGeometry(Twips(kRuleX) - 1, Twips(kRuleY), 2, Twips(kPanel.height() - kRuleY));

    // Receive: start at 240, step at 600.
    place(lblBatch2[0], kTitleX, 0, kTitleWidth);
    place(lblBatch2[1], kLabelX, 240, kLabelWidth);
    place(TxtBatch1[1], kFieldX, 240, kFieldWidth);
    place(Label1, kRangeLabelX, 600, kRangeLabelWidth);
    place(lblBatch2[2], kLabelX, 600, kLabelWidth);
    place(TxtBatch2[1], kFieldX, 600, kFieldWidth);
    placePair(FraBatch2A, OptBatch2A, 600);
    placeGroup(FraReceive, kColumnX, kColumnTop, kGroupWidth, 855);

    // Transmit: "Default" at 120, offset at 480, own start at 840, step at 1200.
    place(lblBatch3[0], kTitleX, 120, kTitleWidth);
    place(OptBatch3[0], kOptionX, 120, kOptionWidth);
    place(OptBatch3[1], kOptionX, 480, kOptionWidth);
    place(TxtBatch1[2], kFieldX, 480, kFieldWidth);
    placePair(FraBatch3A, OptBatch3A, 480);
    place(OptBatch3[2], kOptionX, 840, kOptionWidth);
    place(TxtBatch1[3], kFieldX, 840, kFieldWidth);
    place(Label2, kRangeLabelX, 1200, kRangeLabelWidth);
    place(lblBatch3[3], kLabelX, 1200, kLabelWidth);
    place(TxtBatch2[2], kFieldX, 1200, kFieldWidth);
    placePair(FraBatch3B, OptBatch3B, 1200);
    placeGroup(FraTransmit, kColumnX, kColumnTop + 840, kGroupWidth, 1575);

    // Decode: start at 240, interval at 600.
    place(lblBatch4[0], kTitleX, 0, kTitleWidth);
    place(lblBatch4[1], kLabelX, 240, kLabelWidth);
    placeList(CboBatch[0], kFieldX, 240, kFieldWidth);
    place(ChkBatch4, kRandomX, 240, kRandomWidth);
    place(lblBatch4[2], kLabelX, 600, kLabelWidth);
    place(TxtBatch3[1], kFieldX, 600, kFieldWidth);
    placePair(FraBatch4A, OptBatch4A, 600);
    placeGroup(FraDecode, kColumnX, kColumnTop + 2400, kGroupWidth, 1095);

    // Encode: "Default" at 0, "Incept" at 360, interval at 720.
    place(lblBatch5[0], kTitleX, 0, kTitleWidth);
    place(OptBatch5[0], kOptionX, 0, kOptionWidth);
    place(OptBatch5[1], kOptionX, 360, kOptionWidth);
    placeList(CboBatch[1], kFieldX, 360, kFieldWidth);
    place(ChkBatch5, kRandomX, 360, kRandomWidth);
    place(lblBatch5[2], kLabelX, 720, kLabelWidth);
    place(TxtBatch3[2], kFieldX, 720, kFieldWidth);
    placePair(FraBatch5A, OptBatch5A, 720);
    placeGroup(FraEncode, kColumnX, kColumnTop + 3480, kGroupWidth, 1095);

    // Options: one row per 480 twips, the name last. Every list is as wide as
    // its longest entry in either language, so that no entry is cut (the
    // digit of "Beat Shift2" tells it from "Beat Shift1").
    int listWidth = Twips(kFieldWidth);
    for (int option : kOptionRows) {
        const QComboBox *list = CboBatch6[static_cast<size_t>(BatchOptionControl(option))];
        listWidth = std::max(
            listWidth, ListWidthFor(*list, BatchOptionEntries(option, 0) + BatchOptionEntries(option, 1)));
    }
    for (size_t row = 0; row < kOptionRows.size(); ++row) {
        const auto control = static_cast<size_t>(BatchOptionControl(kOptionRows[row]));
        const int y = static_cast<int>(row) * kOptionsPitch;
        place(lblBatch6[control], kTitleX, y, kOptionsLabelWidth, listHeight);
        CboBatch6[control]->setGeometry(Twips(kOptionsListX), Twips(y), listWidth, listHeight);
    }
    place(lblBatch7, kTitleX, 3360, kOptionsLabelWidth);
    place(TxtBatch7, kOptionsListX, 3360, kFieldWidth);
    placeGroup(FraOptions, kOptionsAt.x(), kOptionsAt.y(), kPanel.width() - kOptionsAt.x(), 3700);
    // Half the left margin on the right of the lists: the window then fits a
    // workspace of 640 pixels (a 1280 pixel wide window at scale 2) in
    // either language.
    FraOptions->resize(std::max(FraOptions->width(), Twips(kOptionsListX) + listWidth + Twips(kTitleX / 2)),
                       FraOptions->height());
    Picture1->resize(std::max(Picture1->width(), FraOptions->geometry().right() + 1), Picture1->height());

    for (size_t i = 0; i < 2; ++i) {
        const QRect &at = i == 0 ? kApply : kClose;
        Command1[i]->setGeometry(Twips(at.x()), Twips(at.y()), Twips(at.width()), Twips(at.height()));
    }

    // The panel plus the window's margins; never less than the controls.
    const QSize panel =
        Picture1->geometry().united(Picture1->childrenRect().translated(Picture1->pos())).size();
    setMinimumSize(Twips(kPanel.x()) + panel.width(), Twips(kPanel.y()) + panel.height());
}

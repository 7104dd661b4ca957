// Every text the user reads in every window fits the widget that shows it,
// in either language. The test program runs once per scale factor
// (QT_SCALE_FACTOR 1, 1.5 and 2, set before the application starts).
#include "shell/MainWindowFixture.h"
#include "support/EveryWindow.h"

#include "files/DataFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTitleBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>

namespace {

// The text as drawn: "&Open" shows as "Open", "&&" as "&".
QString ShownText(const QString &text)
{
    QString shown;
    // A marker ampersand is skipped and the character after it is copied unseen, so "Save &&
    // &Exit" comes out as "Save & Exit". An ampersand at the very end has nothing to mark and is
    // kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The widest line of a text and the height of its lines.
QSize TextSize(const QFontMetrics &metrics, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Only the steps between lines use the line spacing, and the last line adds the plain font
    // height. Three lines with a spacing of 18 and a height of 16 need 2 * 18 + 16 = 52. An empty
    // text still counts as one line of width 0.
    return {width, static_cast<int>(lines.size() - 1) * metrics.lineSpacing() + metrics.height()};
}

// Measures the texts of one window. Walk() hands each widget that belongs to the window to
// Check(), which picks the measuring method by widget type; the results gather in failures and
// checked, to be read after the walk. The object keeps only a bare pointer to the window, so it
// must not outlive it. A second Walk() would add its results to those of the first.
class ClipCheck {
public:
    ClipCheck(const QString &window, QWidget *top) : window_(window), top_(top) { }

    void Walk()
    {
        QList<QWidget *> widgets = top_->findChildren<QWidget *>();
        // findChildren() returns descendants at every depth but not the widget it is called on.
        // The top widget has to be added by hand, or the caption of a child window visited as top
        // would go unmeasured.
        widgets.prepend(top_);
        for (QWidget *widget : widgets) {
            // Hidden widgets show no text. Descendants that are windows of their own, such as an
            // open popup or dialog, are left out too, since their coordinates have nothing to do
            // with the area of this top widget.
            if (!widget->isVisible() || widget->window() != top_->window() || InAnotherChildWindow(widget))
                continue;
            Check(widget);
        }
    }

    QStringList failures;
    // Counts texts that fit as well as those that do not, so the test can tell a clean window from
    // one where the walk found nothing to measure.
    int checked = 0; // texts measured

private:
    // The main window's walk leaves its child windows to their own visits.
    bool InAnotherChildWindow(QWidget *widget) const
    {
        // The climb stops at top_ before testing it. When top_ is itself a child window, its own
        // contents are therefore not mistaken for those of another one.
        for (QWidget *up = widget; up && up != top_; up = up->parentWidget())
            if (qobject_cast<QMdiSubWindow *>(up))
                return true;
        return false;
    }

    // The part of `rect` (in the widget's coordinates) that its ancestors
    // show; a scroll area's viewport is a window onto more, not a limit.
    QRect Visible(const QWidget *widget, const QRect &rect) const
    {
        // The rectangle is moved into the coordinates of top_, cut by each ancestor in turn, and
        // moved back at the end. For a widget at (10, 5) in a 100x50 top, a rect of 120x20 at its
        // origin becomes 90x20, because 10 + 120 reaches past 100. For top_ itself the loop does
        // not run and the rect returns unchanged.
        const QPoint origin = widget == top_ ? QPoint(0, 0) : widget->mapTo(top_, QPoint(0, 0));
        QRect shown = rect.translated(origin);
        for (const QWidget *up = widget; up != top_ && up->parentWidget(); up = up->parentWidget()) {
            const QWidget *parent = up->parentWidget();
            // This is the object name Qt gives the viewport of a scroll area. Leaving the loop
            // here drops the viewport and everything above it from the cut, so a text that is
            // merely scrolled out of view is not reported.
            if (parent->objectName() == QLatin1String("qt_scrollarea_viewport"))
                break;
            const QPoint at = parent == top_ ? QPoint(0, 0) : parent->mapTo(top_, QPoint(0, 0));
            shown = shown.intersected(QRect(at, parent->size()));
        }
        return shown.translated(-origin);
    }

    void Fail(const QWidget *widget, const QString &text, QSize needed, QSize available)
    {
        // A widget without an object name is reported by its class and the name of its parent, so
        // that the line in the failure list can still be traced to a place in the window.
        QString name = widget->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" in ")
                + widget->parentWidget()->objectName();
        failures << QStringLiteral("%1 | %2 | \"%3\" | needs %4x%5 | has %6x%7")
                        .arg(window_, name, text)
                        .arg(needed.width())
                        .arg(needed.height())
                        .arg(available.width())
                        .arg(available.height());
    }

    // A text of `needed` size drawn inside `area` of the widget.
    void Fits(const QWidget *widget, const QString &text, QSize needed, const QRect &area)
    {
        ++checked;
        const QRect visible = Visible(widget, area);
        // Rectangles that do not overlap intersect to an invalid QRect, whose size is no use in a
        // report. It is taken as 0x0, which makes a text that is wholly cut off fail with "has
        // 0x0". A text exactly as large as its area passes.
        const QSize available = visible.isValid() ? visible.size() : QSize(0, 0);
        if (needed.width() > available.width() || needed.height() > available.height())
            Fail(widget, text, needed, available);
    }

    void Check(QWidget *widget)
    {
        // The order of the casts matters for QHeaderView, which is also a QAbstractItemView. Were
        // the general cast tried first, headers would land in CheckEntries(), which leaves at once
        // for anything that is neither a table nor a list. Widgets that match no cast are passed
        // over and not counted.
        if (auto *label = qobject_cast<QLabel *>(widget))
            CheckLabel(label);
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            CheckGroupBox(box);
        else if (auto *list = qobject_cast<QComboBox *>(widget))
            CheckComboBox(list);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            CheckButton(button);
        else if (auto *header = qobject_cast<QHeaderView *>(widget))
            CheckHeader(header);
        else if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            CheckEntries(view);
        else if (auto *sub = qobject_cast<QMdiSubWindow *>(widget))
            CheckTitle(sub);
    }

    void CheckLabel(QLabel *label)
    {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        const int margin = label->margin();
        // The area left for the text is rebuilt from the label's settings: contents rectangle,
        // less the margin on all four sides, less the indent on one. With contents 100 wide, a
        // margin of 2 and an indent of 5, the text has 100 - 4 - 5 = 91.
        QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        // A negative indent means Qt chooses it: half the width of an "x" if the label has a
        // frame, and none otherwise. The same rule is applied here to get the width the label
        // really has for its text.
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0)
            area.setWidth(area.width() - indent);
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // heightForWidth() answers for the whole label, so margin and frame come off again to
        // compare with the inner area. For a height of 40, a margin of 2 and a frame of 1 the text
        // needs 40 - 4 - 2 = 34. The needed width is the area's own, so the width can fail only
        // where an ancestor cuts the label.
        if (label->wordWrap()) {
            // Wrapped text needs the height its lines take at this width.
            const int height = label->heightForWidth(label->width());
            Fits(label, text, QSize(area.width(), height - 2 * margin - label->frameWidth() * 2), area);
            return;
        }
        // Tags have no width on screen, so font metrics over the raw string would give far too
        // much. A text document lays the markup out instead. Its default margin must be set to 0,
        // or it would be added to the needed size, and the report shows the plain text without
        // tags.
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            Fits(label, document.toPlainText(), document.size().toSize(), area);
            return;
        }
        // QLabel treats an ampersand as a shortcut marker only when it has a buddy. Without one
        // the character is drawn, and so it has to be measured.
        const QString shown = label->buddy() ? ShownText(text) : text;
        Fits(label, shown, TextSize(label->fontMetrics(), shown), area);
    }

    void CheckButton(QAbstractButton *button)
    {
        const QString shown = ShownText(button->text());
        if (shown.isEmpty())
            return;
        // The option is filled in as the button would do it, since the style works out the
        // contents rectangle from it. The text goes in with its ampersands; only the measured copy
        // has them removed.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents;
        if (qobject_cast<QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QPushButton *>(button))
            contents = QStyle::SE_PushButtonContents;
        else
            return; // tool buttons show their icons
        // An icon sits beside the text and takes its own width plus a gap of 4 pixels. A text of
        // 60 with a 16 pixel icon needs 60 + 16 + 4 = 80. The height is left to the text alone.
        QSize needed = TextSize(button->fontMetrics(), shown);
        if (!option.icon.isNull())
            needed.rwidth() += option.iconSize.width() + 4;
        Fits(button, shown, needed, button->style()->subElementRect(contents, &option, button));
    }

    void CheckGroupBox(QGroupBox *box)
    {
        const QString shown = ShownText(box->title());
        if (shown.isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = Qt::Alignment(box->alignment());
        // The sub-controls tell the style which parts exist. For a checkable box the check box
        // must be among them, because it moves the title along and so decides where the label
        // rectangle lies.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The style places the title at its full size; it must lie inside
        // the box as shown.
        ++checked;
        // Position counts here as well as size, so the two rectangles are compared whole. If any
        // edge of the title is cut by an ancestor, they differ and the title is reported with the
        // size that remains.
        const QRect shownPart = Visible(box, label);
        if (shownPart != label)
            Fail(box, shown, label.size(), shownPart.isValid() ? shownPart.size() : QSize(0, 0));
    }

    void CheckComboBox(QComboBox *list)
    {
        if (list->isEditable() || list->count() == 0)
            return;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        option.frame = list->hasFrame();
        option.subControls = QStyle::SC_All;
        // The label is drawn one pixel in from each side of the field.
        const QRect field =
            list->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                .adjusted(1, 0, -1, 0);
        // Closed, it shows one entry: each must fit.
        QString longest;
        // Starting at -1 lets the first entry win even if its text is empty and 0 wide. Of entries
        // with equal width the first is kept for the report. However many entries there are, the
        // box adds one to checked.
        int widest = -1;
        for (int i = 0; i < list->count(); ++i) {
            const int width = list->fontMetrics().horizontalAdvance(list->itemText(i));
            if (width > widest) {
                widest = width;
                longest = list->itemText(i);
            }
        }
        QSize needed(widest, list->fontMetrics().height());
        if (!list->itemIcon(0).isNull())
            needed.rwidth() += list->iconSize().width() + 4;
        Fits(list, longest, needed, field);
    }

    void CheckHeader(QHeaderView *header)
    {
        QAbstractItemModel *model = header->model();
        if (!model || header->isHidden())
            return;
        // The style keeps this margin on both sides of a section's text. With a margin of 4, a
        // text of 50 needs a section of at least 58.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text =
                model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = header->font();
            // A model may give a section its own font, for instance bold, which is wider than the
            // header's. A model without one returns an invalid variant, canConvert() is false and
            // the header's font stays.
            if (const QVariant role = model->headerData(section, header->orientation(), Qt::FontRole);
                role.canConvert<QFont>())
                font = role.value<QFont>();
            const QSize textSize = TextSize(QFontMetrics(font), text);
            const QSize needed(textSize.width() + 2 * margin, textSize.height());
            ++checked;
            // The section size runs along the header, so it is the width of a column heading but
            // the height of a row heading. The other dimension comes from the header itself.
            // Sections scrolled out of view are measured like the rest.
            const QSize available = header->orientation() == Qt::Horizontal
                ? QSize(header->sectionSize(section), header->height())
                : QSize(header->width(), header->sectionSize(section));
            if (needed.width() > available.width() || needed.height() > available.height())
                Fail(header, text, needed, available);
        }
    }

    // Every entry of a list or table against its column.
    void CheckEntries(QAbstractItemView *view)
    {
        QAbstractItemModel *model = view->model();
        if (!model)
            return;
        // Qt's item drawing keeps this margin plus one pixel free on each side of a text. It is
        // taken off the text rectangle twice below, so a rectangle of 80 with a margin of 3 leaves
        // 74.
        const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        auto *table = qobject_cast<QTableView *>(view);
        auto *list = qobject_cast<QListView *>(view);
        if (!table && !list)
            return;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            if (table && table->isRowHidden(row))
                continue;
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                if (table && (table->isColumnHidden(column) || table->columnWidth(column) == 0))
                    continue;
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                QFont font = view->font();
                if (const QVariant role = index.data(Qt::FontRole); role.canConvert<QFont>())
                    font = role.value<QFont>();
                // The style needs to know everything that shares the cell with the text. A check
                // box or an icon is announced through the features, and the style then returns a
                // text rectangle that is narrower by that much.
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.font = font;
                option.fontMetrics = QFontMetrics(font);
                option.text = text;
                option.features = QStyleOptionViewItem::HasDisplay;
                option.index = index;
                option.widget = view;
                if (index.data(Qt::CheckStateRole).isValid())
                    option.features |= QStyleOptionViewItem::HasCheckIndicator;
                if (const QVariant icon = index.data(Qt::DecorationRole); icon.isValid()) {
                    option.features |= QStyleOptionViewItem::HasDecoration;
                    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
                }
                // A table gives each column its own width, while a list has the whole viewport for
                // each row. The rectangle starts at (0, 0) because only the size of the resulting
                // text rectangle is used, not its place.
                const int width = table ? table->columnWidth(column) : list->viewport()->width();
                const int height = table ? table->rowHeight(row) : view->sizeHintForRow(row);
                option.rect = QRect(0, 0, width, height);
                const QRect textRect =
                    view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
                const QSize textSize = TextSize(option.fontMetrics, text);
                const QSize available(textRect.width() - 2 * textMargin, textRect.height());
                ++checked;
                if (textSize.width() > available.width() || textSize.height() > available.height())
                    Fail(view, text, textSize, available);
            }
        }
    }

    // A child window's caption in its title bar.
    void CheckTitle(QMdiSubWindow *sub)
    {
        const QString title = sub->windowTitle();
        if (title.isEmpty())
            return;
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = sub->windowFlags();
        option.titleBarState = sub->windowState() | QStyle::State_Active;
        option.text = title;
        // The title bar lies inside the window frame, so its width is the window's less the frame
        // on both sides: 300 wide with a frame of 4 leaves 292. The window flags in the option let
        // the style keep room for the buttons, and what remains is the label.
        const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
        option.rect = QRect(frame, frame, sub->width() - 2 * frame, height);
        const QRect label =
            sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub);
        // Qt draws these captions in the font registered for this class name, in bold. Measuring
        // with the child window's own font could let a caption pass that is cut on screen.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QSize needed(QFontMetrics(font).horizontalAdvance(title), QFontMetrics(font).height());
        ++checked;
        if (needed.width() > label.width() || needed.height() > label.height())
            Fail(sub, title, needed, label.size());
    }

    QString window_;
    QWidget *top_;
};

// Opens every window in English and Chinese and lists each text that does
// not fit, with what it needs and what it has.
TEST_F(MainWindowFixture, EveryTextFitsItsWidgetInBothLanguages)
{
    // The scale factor this run was started with took effect.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    // The channels of the sample file fill the grid and the memory map.
    const datafile::ReadResult sample = datafile::ReadDataFile(QStringLiteral(ZQP3_SAMPLE_DATA));
    // Without the sample image the grid would have few texts to measure, so the test ends here.
    // The image has to be in place before Start() builds the window from the state.
    ASSERT_EQ(sample.status, datafile::ReadResult::Status::Ok);
    state_.RadioImage = sample.image;
    MDIForm1 &window = Start();
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), scale);
    EveryWindow windows(window);
    QStringList failures;
    int looked = 0;
    // Language 0 is English and 1 is Chinese. Failures from all windows and both languages are
    // collected and reported together at the end, so one run shows the complete list.
    for (int language : {0, 1}) {
        windows.SetLanguage(language);
        windows.VisitEach([&](const QString &name, QWidget *top) {
            ClipCheck check(name + (language ? QStringLiteral(" (zh)") : QStringLiteral(" (en)")), top);
            check.Walk();
            // Each window shows texts; a walk that measured none missed them
            // (the print preview shows Qt's own tools, mostly icons).
            if (name != QLatin1String("frmPreview")) {
                EXPECT_GT(check.checked, 0) << name.toStdString();
            }
            failures << check.failures;
            ++looked;
        });
    }
    // Guards against a visit that silently leaves out a window: each name must have been seen once
    // per language.
    EXPECT_EQ(looked, 2 * EveryWindow::Names().size());
    EXPECT_TRUE(failures.isEmpty()) << "scale " << scale << ", " << failures.size() << " clipped:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace

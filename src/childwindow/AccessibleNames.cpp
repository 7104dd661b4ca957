#include "childwindow/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// The name this code gave a control last time, so the next call can tell it
// from a name the window set.
constexpr char kGivenName[] = "zqp3GivenAccessibleName";
// The window's own name of a control that got its group in front.
constexpr char kOwnName[] = "zqp3OwnAccessibleName";

bool IsNamedControl(const QWidget *widget)
{
    if (!(widget->focusPolicy() & Qt::TabFocus))
        return false;
    // The text field inside a spin box or an editable list is part of it.
    const QWidget *parent = widget->parentWidget();
    if (qobject_cast<const QLineEdit *>(widget)
        && (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent)))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QAbstractSlider *>(widget);
}

// The text of the label whose buddy the control is, if any.
QString LabelText(const QWidget *top, const QWidget *control)
{
    for (const QLabel *label : top->findChildren<QLabel *>()) {
        if (label->buddy() == control && !label->text().trimmed().isEmpty())
            return SpokenCaption(label->text()).trimmed();
    }
    return {};
}

QString WithoutColon(QString caption)
{
    caption = caption.trimmed();
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
        caption.chop(1);
    return caption.trimmed();
}

QString GroupCaption(const QWidget *top, const QWidget *control,
                     const QHash<const QWidget *, const QLabel *> &groupCaptions)
{
    for (const QWidget *up = control->parentWidget(); up && up != top; up = up->parentWidget()) {
        if (const QLabel *caption = groupCaptions.value(up))
            return WithoutColon(SpokenCaption(caption->text()));
        if (const auto *box = qobject_cast<const QGroupBox *>(up); box && !box->title().isEmpty())
            return WithoutColon(SpokenCaption(box->title()));
    }
    return {};
}

// Qt names a list by its current entry on Linux, whatever name it was
// given (a screen reader is to find the label through the labelled-by
// relation). This interface names it by its accessible name where it has
// one; the entry stays its value. Children and actions are those of Qt's
// own: the drop-down's list (and the text field of an editable list), and
// pressing opens or closes the drop-down.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) { }

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value || (type == QAccessible::Name && box()->accessibleName().isEmpty()))
            return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(type);
    }
    int childCount() const override { return box()->isEditable() && box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == box()->view())
            return 0;
        if (child && box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction())
            return QAccessibleWidget::doAction(name);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
};

QAccessibleInterface *NamedComboBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new NamedComboBoxAccessible(static_cast<QComboBox *>(object));
    return nullptr;
}

void Give(QWidget *control, const QString &name)
{
    if (control->property(kGivenName).toString().isEmpty())
        control->setProperty(kOwnName, control->accessibleName());
    control->setAccessibleName(name);
    control->setProperty(kGivenName, name);
}

} // namespace

void NameListsByTheirAccessibleNames()
{
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString SpokenCaption(const QString &caption)
{
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&&" reads as "&", "&F" as "F"
        read += caption.at(i);
    }
    return read;
}

void NameControlsForScreenReaders(QWidget *top, const QHash<const QWidget *, const QLabel *> &groupCaptions)
{
    NameListsByTheirAccessibleNames();
    QList<QWidget *> controls;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (!IsNamedControl(widget))
            continue;
        controls << widget;
        const QString given = widget->property(kGivenName).toString();
        if (!given.isEmpty() && widget->accessibleName() == given)
            widget->setAccessibleName(widget->property(kOwnName).toString());
        widget->setProperty(kGivenName, QVariant());
        widget->setProperty(kOwnName, QVariant());
    }
    // Each control's own name: the window's, its caption or its label's.
    QMap<QString, QList<QWidget *>> byName;
    for (QWidget *control : controls) {
        QString name = control->accessibleName();
        if (name.isEmpty()) {
            const auto *button = qobject_cast<QAbstractButton *>(control);
            if (button && !button->text().isEmpty()) {
                name = SpokenCaption(button->text()).trimmed();
            } else {
                name = LabelText(top, control);
                if (!name.isEmpty())
                    Give(control, name);
            }
        }
        if (!name.isEmpty())
            byName[name] << control;
    }
    // Alike names get their group in front.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        for (QWidget *control : it.value()) {
            const QString group = GroupCaption(top, control, groupCaptions);
            if (!group.isEmpty())
                Give(control, group + QStringLiteral(": ") + it.key());
        }
    }
}

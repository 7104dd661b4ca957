// What a screen reader says for each control that takes the focus: its
// caption, or the text of the label beside it, in the current language.

#include "AccessKeys.h"
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/frmSet.h"
#include "options/OptionTexts.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QComboBox>

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The text the control's name must read: a button's caption, or the text of
// the label beside it; empty when it has neither.
QString ShownName(QWidget *top, QWidget *control)
{
    if (!control->accessibleName().isEmpty())
        return {}; // named on purpose, where nothing on screen names it
    if (auto *button = qobject_cast<QAbstractButton *>(control); button && !button->text().isEmpty())
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return box->title();
    if (QLabel *label = LabelOf(top, control))
        return label->text();
    return {};
}

// The label whose buddy the control is (a field's, a list's or a spin
// box's), or nullptr.
QLabel *BuddyLabelOf(QWidget *top, QWidget *control)
{
    for (QLabel *label : top->findChildren<QLabel *>()) {
        if (label->buddy() == control && !label->text().isEmpty())
            return label;
    }
    return nullptr;
}

QStringList NameFaults(QWidget *top)
{
    QStringList faults;
    QHash<QString, QWidget *> names;
    // A control disabled for now is read out too, and takes the focus once
    // enabled.
    for (QWidget *control : TabControls(top, true)) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        if (!face) {
            faults << QStringLiteral("%1 has no accessibility interface").arg(Describe(control));
            continue;
        }
        const QString name = face->text(QAccessible::Name);
        if (name.trimmed().isEmpty()) {
            faults << QStringLiteral("%1 has no name").arg(Describe(control));
            continue;
        }
        if (QWidget *other = names.value(name); other && other != control)
            faults << QStringLiteral("%1 and %2 are both named \"%3\"")
                          .arg(Describe(other), Describe(control), name);
        names.insert(name, control);
        // A list, a field or a spin box is named by its label itself, not
        // only through a relation: its value stays its value. Where two
        // would be named alike, the group's caption comes first.
        const bool button = qobject_cast<QAbstractButton *>(control) != nullptr;
        QLabel *label = button ? nullptr : BuddyLabelOf(top, control);
        const QString shown = label ? label->text() : ShownName(top, control);
        if (!shown.isEmpty() && name != CaptionAsRead(shown)
            && !name.endsWith(QStringLiteral(": ") + CaptionAsRead(shown))
            && name != CaptionWithoutAccessKey(shown))
            faults << QStringLiteral("%1 is named \"%2\", not \"%3\"")
                          .arg(Describe(control), name, CaptionAsRead(shown));
        else if (AccessKey(name) != QChar())
            faults << QStringLiteral("%1 is named \"%2\", with an access key marker")
                          .arg(Describe(control), name);
    }
    return faults;
}

TEST_F(MainWindowFixture, EveryControlThatTakesTheFocusIsNamedInTheCurrentLanguage)
{
    Start();
    ExpectNoFaultsInAnyWindow(*window_, [](const QString &, QWidget *top) { return NameFaults(top); });
}

// A toolbar button shows only its icon: it is named by its tooltip, in the
// current language.
TEST_F(MainWindowFixture, EveryToolbarButtonIsNamedByItsTooltip)
{
    Start();
    for (const char *language : {"miChinese", "miEnglish"}) {
        SCOPED_TRACE(language);
        Click("miLanguage", language);
        int buttons = 0;
        QToolBar *toolbar = Bar().ToolBar();
        for (QAction *action : toolbar->actions()) {
            QWidget *button = toolbar->widgetForAction(action);
            if (action->isSeparator() || !button)
                continue;
            ++buttons;
            EXPECT_FALSE(action->toolTip().isEmpty()) << action->objectName().toStdString();
            EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                      action->toolTip());
        }
        EXPECT_GE(buttons, 5);
    }
}

// A language switch renames the controls of the windows that stay open.
TEST_F(MainWindowFixture, ALanguageSwitchRenamesTheControlsOfOpenWindows)
{
    Start();
    Click("miProgram", "miFunctionSet");
    auto *options = window_->findChild<frmSet *>();
    ASSERT_NE(options, nullptr);
    auto *squelch = options->findChild<QComboBox *>(QStringLiteral("CboSet0"));
    auto nameOf = [](QWidget *control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    ChannelGrid *grid = window_->channelForm()->grid();
    EXPECT_EQ(nameOf(grid), LoadText(0, TextId::ChannelEditorCaption));
    EXPECT_EQ(nameOf(squelch), CaptionAsRead(OptionLabel(OptionSetting::SquelchLevel, 0)));

    Click("miLanguage", "miChinese");
    EXPECT_EQ(nameOf(grid), LoadText(1, TextId::ChannelEditorCaption));
    EXPECT_EQ(nameOf(squelch), CaptionAsRead(OptionLabel(OptionSetting::SquelchLevel, 1)));
    for (QWidget *top : {static_cast<QWidget *>(window_->channelForm()), static_cast<QWidget *>(options)}) {
        const QStringList faults = NameFaults(top);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

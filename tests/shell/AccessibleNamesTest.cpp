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

QStringList NameFaults(QWidget *top)
{
    QStringList faults;
    // A control disabled for now is read out too, and takes the focus once
    // enabled.
    for (QWidget *control : TabControls(top, true)) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        if (!face) {
            faults << QStringLiteral("%1 has no accessibility interface").arg(Describe(control));
            continue;
        }
        const QString name = face->text(QAccessible::Name);
        // On Linux Qt gives a list's current entry as its name and names it
        // through the label it is labelled by, as the desktop's screen
        // readers expect.
        QStringList heard{name};
        for (const auto &[label, relation] : face->relations(QAccessible::Label))
            heard << label->text(QAccessible::Name);
        const QString shown = ShownName(top, control);
        if (name.trimmed().isEmpty())
            faults << QStringLiteral("%1 has no name").arg(Describe(control));
        else if (!shown.isEmpty() && !heard.contains(CaptionAsRead(shown))
                 && !heard.contains(CaptionWithoutAccessKey(shown)))
            faults << QStringLiteral("%1 is named \"%2\", not \"%3\"")
                          .arg(Describe(control), name, CaptionAsRead(shown));
        else if (shown.isEmpty() && AccessKey(name) != QChar())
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

// A language switch renames the controls of the windows that stay open.
TEST_F(MainWindowFixture, ALanguageSwitchRenamesTheControlsOfOpenWindows)
{
    Start();
    Click("miProgram", "miFunctionSet");
    auto *options = window_->findChild<frmSet *>();
    ASSERT_NE(options, nullptr);
    auto *squelch = options->findChild<QComboBox *>(QStringLiteral("CboSet0"));
    auto labelOf = [](QWidget *control) {
        const auto labels = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
    };
    auto nameOf = [](QWidget *control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    ChannelGrid *grid = window_->channelForm()->grid();
    EXPECT_EQ(nameOf(grid), LoadText(0, TextId::ChannelEditorCaption));
    EXPECT_EQ(labelOf(squelch), OptionLabel(OptionSetting::SquelchLevel, 0));

    Click("miLanguage", "miChinese");
    EXPECT_EQ(nameOf(grid), LoadText(1, TextId::ChannelEditorCaption));
    EXPECT_EQ(labelOf(squelch), OptionLabel(OptionSetting::SquelchLevel, 1));
    for (QWidget *top : {static_cast<QWidget *>(window_->channelForm()), static_cast<QWidget *>(options)}) {
        const QStringList faults = NameFaults(top);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

// What a screen reader says for each control that takes the focus: its
// caption, or the text of the label beside it, in the current language.

#include "AccessKeys.h"
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"
#include "support/EveryWindow.h"

#include "texts/StringTable.h"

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
    for (QWidget *control : TabControls(top)) {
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
    EveryWindow windows(*window_);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        windows.SetLanguage(language);
        windows.VisitEach([&](const QString &name, QWidget *top) {
            // The main window's controls are those of its child windows,
            // each walked on its own.
            if (name == QLatin1String("MDIForm1"))
                return;
            const QStringList faults = NameFaults(top);
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
        });
    }
}

} // namespace

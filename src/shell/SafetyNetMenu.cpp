/*
 * Connects the safety net to the window's menus and message boxes. The net calls back through the
 * private SafetyNetUi side of this class: a state change leads to RefreshTools, which reads the
 * undo step, the redo step and the recent files afresh and sets the menu tools from them. A reload
 * request is passed on to the function given at construction.
 */
#include "shell/SafetyNetMenu.h"

#include "model/ProgramState.h"
#include "shell/CommandBar.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QDir>
#include <QMessageBox>
#include <QWidget>

namespace {
const QString kEditBand = QStringLiteral("miEdit");
const QString kFileBand = QStringLiteral("miFile");

// A text shown in a menu caption as it is, not as access keys.
QString EscapeAmpersands(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
} // namespace

// net_ is built last, after the references and the callback it reaches through this object have
// been set.
SafetyNetMenu::SafetyNetMenu(ProgramState &state, CommandBar &bar, QWidget &window, const QString &dataFolder,
                             std::function<void()> reloadImage)
    : state_(state),
      bar_(bar),
      window_(window),
      reloadImage_(std::move(reloadImage)),
      net_(std::make_unique<SafetyNet>(state, static_cast<SafetyNetUi &>(*this), dataFolder))
{
}

SafetyNetMenu::~SafetyNetMenu() = default;

void SafetyNetMenu::RefreshTools()
{
    const int language = state_.LanguageIndex;
    auto refresh = [&](const QString &tool, const std::optional<StepDescription> &step, int withStepId,
                       int plainId) {
        // With a step, the caption names it and the tool is enabled; without one, the plain
        // caption is shown and the tool is greyed out.
        bar_.SetCaption(kEditBand, tool,
                        step ? LoadText(language, withStepId).arg(EscapeAmpersands(step->Text(language)))
                             : LoadText(language, plainId));
        bar_.SetEnabled(kEditBand, tool, step.has_value());
    };
    refresh(QStringLiteral("miUndo"), net_->UndoStep(), TextId::UndoStepCommand, TextId::UndoCommand);
    refresh(QStringLiteral("miRedo"), net_->RedoStep(), TextId::RedoStepCommand, TextId::RedoCommand);

    const QStringList files = net_->RecentFileList();
    bar_.SetVisible(kFileBand, QStringLiteral("miRecentSeparator"), !files.isEmpty());
    for (int i = 0; i < RecentFiles::Max; ++i) {
        const QString tool = QStringLiteral("miRecent%1").arg(i + 1);
        // With three files, entries 1 to 3 are shown and any further ones hidden. The path is
        // filled in by the last arg call, so a percent sign in it is not taken for a placeholder.
        const bool shown = i < files.size();
        bar_.SetVisible(kFileBand, tool, shown);
        if (shown)
            bar_.SetCaption(kFileBand, tool,
                            QStringLiteral("&%1 %2").arg(i + 1).arg(
                                EscapeAmpersands(QDir::toNativeSeparators(files.at(i)))));
    }
}

void SafetyNetMenu::ReloadImage() { reloadImage_(); }

void SafetyNetMenu::SafetyStateChanged() { RefreshTools(); }

void SafetyNetMenu::Tell(const QString &text)
{
    QMessageBox::warning(&window_, QStringLiteral("ZQ-P3"), text);
}

bool SafetyNetMenu::AskYesNo(const QString &text)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("ZQ-P3"), text,
                         QMessageBox::Yes | QMessageBox::No, &window_);
    // Enter answers yes; closing the box with Esc counts as no.
    question.setDefaultButton(QMessageBox::Yes);
    return question.exec() == QMessageBox::Yes;
}

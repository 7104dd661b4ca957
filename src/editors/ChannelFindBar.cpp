/*
 * Holds the search text and turns the user's requests into signals; the search itself is left to
 * whoever handles FindNext and FindPrevious, reads Query and reports back through SetStatus. The
 * buttons and the Enter key emit the same two signals, the keys being caught by an event filter on
 * the text field.
 */
#include "editors/ChannelFindBar.h"

#include "childwindow/AccessibleNames.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// A menu caption as a button's: without the access key.
QString ButtonCaption(QString caption)
{
    // The bracketed form is tried first, so that no empty or leftover brackets remain: "Find(&F)"
    // becomes "Find", while "&Find" loses just the ampersand.
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return caption;
}
} // namespace

ChannelFindBar::ChannelFindBar(const ProgramState &state, QWidget *parent)
    : QWidget(parent),
      state_(state),
      label_(new QLabel(this)),
      txtFind_(new QLineEdit(this)),
      cmdNext_(new QPushButton(this)),
      cmdPrevious_(new QPushButton(this)),
      status_(new QLabel(this))
{
    setObjectName(QStringLiteral("ChannelFindBar"));
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    cmdNext_->setObjectName(QStringLiteral("CmdFindNext"));
    cmdPrevious_->setObjectName(QStringLiteral("CmdFindPrevious"));
    status_->setObjectName(QStringLiteral("LblFindStatus"));
    label_->setBuddy(txtFind_);
    // A click on a button leaves the focus in the text, so Enter goes on.
    cmdNext_->setFocusPolicy(Qt::TabFocus);
    cmdPrevious_->setFocusPolicy(Qt::TabFocus);
    txtFind_->setMaxLength(20);
    txtFind_->installEventFilter(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(txtFind_, 1);
    layout->addWidget(cmdNext_);
    layout->addWidget(cmdPrevious_);
    layout->addWidget(status_, 2);
    connect(cmdNext_, &QPushButton::clicked, this, &ChannelFindBar::FindNext);
    connect(cmdPrevious_, &QPushButton::clicked, this, &ChannelFindBar::FindPrevious);
    // textEdited fires only for the user's own changes. A message about the previous text no
    // longer applies once the text differs.
    connect(txtFind_, &QLineEdit::textEdited, this, [this] { status_->clear(); });
    RefreshFace();
    hide();
}

QString ChannelFindBar::Query() const { return txtFind_->text(); }

void ChannelFindBar::Open()
{
    // Shown first, because a hidden field can't take the focus.
    show();
    raise();
    txtFind_->selectAll();
    txtFind_->setFocus();
}

void ChannelFindBar::SetStatus(const QString &text) { status_->setText(text); }

void ChannelFindBar::RefreshFace()
{
    label_->setText(state_.LoadText(TextId::GridFindLabel));
    txtFind_->setPlaceholderText(state_.LoadText(TextId::GridFindHint));
    cmdNext_->setText(ButtonCaption(state_.LoadText(TextId::FindNextCommand)));
    cmdPrevious_->setText(ButtonCaption(state_.LoadText(TextId::FindPreviousCommand)));
    // A message still showing may be in the previous language, and the bar keeps no text id to
    // load it again.
    status_->clear();
    NameControlsForScreenReaders(this);
}

bool ChannelFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFind_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit FindPrevious();
            else
                emit FindNext();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // The text stays in the field, so the next Open offers it again, selected. Hiding
            // comes before the signal, so a Closed handler finds the bar already hidden.
            hide();
            emit Closed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

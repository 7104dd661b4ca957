#pragma once

#include <QWidget>

class ProgramState;
class QLabel;
class QLineEdit;
class QPushButton;

// The channel editor's find bar, under the grid beside its buttons: the text
// to find (a frequency or a name), Next and Previous, and a line that says
// when the search went on from the other end or found nothing. Enter finds
// the next channel, Shift+Enter the previous one, Escape closes the bar.
class ChannelFindBar : public QWidget {
    Q_OBJECT

public:
    ChannelFindBar(const ProgramState &state, QWidget *parent);

    QString Query() const;
    // Shows the bar with its text selected, and gives it the focus.
    void Open();
    void SetStatus(const QString &text);
    // Captions in the current language.
    void RefreshFace();

signals:
    void FindNext();
    void FindPrevious();
    void Closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ProgramState &state_;
    QLabel *label_;
    QLineEdit *txtFind_;
    QPushButton *cmdNext_;
    QPushButton *cmdPrevious_;
    QLabel *status_;
};

/*
 * Builds one row of widgets per serial port, checks the device named in each row as its text
 * changes, and stores the texts on OK. An edit, a pick from the list or a refresh leads to
 * showState, which checks the device and leaves the full findings in the state label's tooltip.
 * showDiagnosis then copies that tooltip into the read-only field, so it has to run after
 * showState for the same port. Port numbers count from 1 while rows_ counts from 0.
 */
#include "portswindow/frmPorts.h"

#include "childwindow/AccessibleNames.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Widths are in twips, 1440 to the inch: 7200 is 5 inches, or 480 pixels at 96 dpi.
constexpr int DeviceWidthTwips = 7200;
constexpr int HelpWidthTwips = 10800;
} // namespace

frmPorts::frmPorts(int languageIndex, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      languageIndex_(languageIndex)
{
    setObjectName(QStringLiteral("frmPorts"));
    lblHelp = new QLabel(this);
    lblHelp->setWordWrap(true);
    lblHelp->setMinimumWidth(twipsToPixels(HelpWidthTwips));
    lblPortHeader = new QLabel(this);
    lblDeviceHeader = new QLabel(this);
    lblStateHeader = new QLabel(this);
    auto *grid = new QGridLayout;
    grid->addWidget(lblPortHeader, 0, 0);
    grid->addWidget(lblDeviceHeader, 0, 1);
    grid->addWidget(lblStateHeader, 0, 2);
    grid->setColumnStretch(1, 1);

    const std::unique_ptr<QSettings> settings = OpenSettings();
    // The devices are listed once, when the dialog is built, and all rows offer the same list. A
    // device plugged in later is not added to it, but its path can still be typed.
    const QList<SerialDeviceInfo> devices = ListSerialDevices(SystemPaths::Real());
    for (int n = 1; n <= SerialPortCount; ++n) {
        Row &row = rows_[n - 1];
        row.port = new QLabel(SerialPortName(n), this);
        row.device = new QComboBox(this);
        row.device->setObjectName(QStringLiteral("CboDevice%1").arg(n));
        row.device->setEditable(true);
        // Without this, pressing Enter on a typed path would add it to the list as an entry with
        // no path in its item data.
        row.device->setInsertPolicy(QComboBox::NoInsert);
        row.device->setMinimumWidth(twipsToPixels(DeviceWidthTwips));
        // Keeps long device descriptions from widening the box, and with it the dialog.
        row.device->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row.state = new QLabel(this);
        row.state->setObjectName(QStringLiteral("lblState%1").arg(n));
        row.note = new QLabel(this);
        row.note->setObjectName(QStringLiteral("lblNote%1").arg(n));
        row.note->setWordWrap(true);
        row.port->setBuddy(row.device);

        // Each device under its own path and under its stable by-id names;
        // the list shows what the system says about it, the box takes the path.
        for (const SerialDeviceInfo &device : devices) {
            const QString details = SerialDeviceDetails(device, languageIndex_);
            // The shown text carries the details, and the item data carries the bare path that the
            // activated handler puts into the box.
            row.device->addItem(
                details.isEmpty() ? device.path : device.path + QStringLiteral(" - ") + details, device.path);
            for (const QString &name : device.byIdNames)
                row.device->addItem(name + QStringLiteral(" \u2192 ") + device.path, name);
        }
        row.fromEnvironment = !SerialPortFromEnvironment(n).isEmpty();
        const QString chosen = settings->value(SerialPortSettingName(n)).toString();
        // The environment variable comes first, then the stored choice, then the default. The text
        // is set before the signals are connected, so no check runs here; RefreshPortsFace makes
        // the first one.
        row.device->setEditText(row.fromEnvironment    ? SerialPortFromEnvironment(n)
                                    : chosen.isEmpty() ? DefaultSerialPortDevice(n)
                                                       : chosen);
        row.device->setEnabled(!row.fromEnvironment);
        row.note->setVisible(row.fromEnvironment);

        // On a pick the box first takes the entry's whole text, such as "path - details", which is
        // no path. Replacing it with the item data also fires editTextChanged, so the state is
        // checked again for the real path.
        connect(row.device, &QComboBox::activated, this, [this, n](int index) {
            Row &picked = rows_[n - 1];
            picked.device->setEditText(picked.device->itemData(index).toString());
        });
        // The order matters: showDiagnosis reads the tooltip that showState has just written.
        connect(row.device, &QComboBox::editTextChanged, this, [this, n] {
            showState(rows_[n - 1]);
            showDiagnosis(n);
        });
        row.device->installEventFilter(this); // the port whose list has the focus is diagnosed

        const int line = 2 * n - 1;
        grid->addWidget(row.port, line, 0);
        grid->addWidget(row.device, line, 1);
        grid->addWidget(row.state, line, 2);
        grid->addWidget(row.note, line + 1, 1, 1, 2);
    }

    // The whole diagnosis, for the keyboard and screen readers as well as
    // for the mouse.
    lblDiagnosis = new QLabel(this);
    lblDiagnosis->setObjectName(QStringLiteral("lblDiagnosis"));
    txtDiagnosis = new QPlainTextEdit(this);
    txtDiagnosis->setObjectName(QStringLiteral("txtDiagnosis"));
    txtDiagnosis->setReadOnly(true);
    txtDiagnosis->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Tab moves on to the next control, so the keyboard focus does not get stuck in the field.
    txtDiagnosis->setTabChangesFocus(true);
    txtDiagnosis->setFocusPolicy(Qt::StrongFocus);
    // Room for five lines of text, plus the frame on both sides and 8 pixels to spare.
    txtDiagnosis->setFixedHeight(txtDiagnosis->fontMetrics().lineSpacing() * 5
                                 + 2 * txtDiagnosis->frameWidth() + 8);
    lblDiagnosis->setBuddy(txtDiagnosis);

    CmdOk = new QPushButton(this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setDefault(true);
    CmdCancel = new QPushButton(this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(CmdOk, &QPushButton::clicked, this, &frmPorts::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &frmPorts::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdCancel);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lblHelp);
    outer->addLayout(grid);
    outer->addWidget(lblDiagnosis);
    outer->addWidget(txtDiagnosis);
    outer->addLayout(buttons);
    // Comes last because it writes to every label, button and row made above, and fills the states
    // and the diagnosis for the first time.
    RefreshPortsFace();
}

// Multiplying before dividing keeps the integer result exact enough: 10800 * 96 / 1440 = 720,
// while 96 / 1440 alone would be 0.
int frmPorts::twipsToPixels(int twips) const { return twips * logicalDpiY() / 1440; }

void frmPorts::RefreshPortsFace()
{
    setWindowTitle(LoadText(languageIndex_, TextId::PortDevicesCaption));
    lblHelp->setText(LoadText(languageIndex_, TextId::PortDevicesHelp));
    lblPortHeader->setText(LoadText(languageIndex_, TextId::PortDevicesPortHeader));
    lblDeviceHeader->setText(LoadText(languageIndex_, TextId::PortDevicesDeviceHeader));
    lblStateHeader->setText(LoadText(languageIndex_, TextId::PortDevicesStateHeader));
    CmdOk->setText(LoadText(languageIndex_, TextId::Ok));
    CmdCancel->setText(LoadText(languageIndex_, TextId::Cancel));
    for (int n = 1; n <= SerialPortCount; ++n) {
        Row &row = rows_[n - 1];
        // Passing both texts to one arg call replaces the two markers in a single pass, so a
        // percent sign in the first text is not taken for a marker.
        row.note->setText(LoadText(languageIndex_, TextId::PortDevicesEnvironmentWins)
                              .arg(SerialPortEnvironmentName(n), SerialPortFromEnvironment(n)));
        row.device->lineEdit()->setPlaceholderText(
            LoadText(languageIndex_, TextId::PortDevicesDefault).arg(DefaultSerialPortDevice(n)));
        // The state texts depend on the language too, so each device is checked again here, before
        // the diagnosis is copied below.
        showState(row);
    }
    showDiagnosis(diagnosedPort_);
    NameControlsForScreenReaders(this);
}

// The port is remembered even when the field does not exist yet, so a later refresh shows the
// right one. portNumber must be 1 to SerialPortCount, as it indexes rows_ unchecked.
void frmPorts::showDiagnosis(int portNumber)
{
    diagnosedPort_ = portNumber;
    if (!txtDiagnosis)
        return; // the lists are being filled
    lblDiagnosis->setText(
        LoadText(languageIndex_, TextId::PortDevicesDiagnosisOf).arg(SerialPortName(portNumber)));
    txtDiagnosis->setPlainText(rows_[portNumber - 1].state->toolTip());
}

bool frmPorts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int n = 1; n <= SerialPortCount; ++n) {
            // Skipping the port already shown leaves the field's text, and a selection in it,
            // untouched when the focus returns to the same box.
            if (watched == rows_[n - 1].device && n != diagnosedPort_)
                showDiagnosis(n);
        }
    }
    // The event is only observed here and goes on to the box as usual.
    return QDialog::eventFilter(watched, event);
}

void frmPorts::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The grid gives a wrapped note the height of its lines at the width it
    // had when the dialog took its size; at another width (a scale factor
    // rounds the text differently) it may wrap to a line more. Each note asks
    // for the height its text takes at the width it has now.
    for (Row &row : rows_) {
        // isHidden tells whether the note itself was hidden, so it also works while the dialog is
        // not on screen yet, when isVisible would be false for every note.
        if (row.note->isHidden())
            continue;
        const int height = row.note->heightForWidth(row.note->width());
        // The minimum is only raised, so a note keeps its extra line when the dialog grows wider
        // again.
        if (height > row.note->height())
            row.note->setMinimumHeight(height);
    }
}

// The port number is worked out from the row's place in rows_, so row must be a reference into
// that array and not a copy.
void frmPorts::showState(Row &row)
{
    // An empty box stands for the default device.
    const int n = static_cast<int>(&row - rows_.data()) + 1;
    const QString typed = row.device->currentText().trimmed();
    const QString path = typed.isEmpty() ? DefaultSerialPortDevice(n) : SerialDeviceLocation(typed);
    const DeviceCheck check = CheckSerialDevice(path, SystemPaths::Real());
    row.state->setText(DeviceStateText(check, languageIndex_));
    row.state->setToolTip(FindingsText(DeviceFindings(check, languageIndex_), languageIndex_));
}

void frmPorts::accept()
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    for (int n = 1; n <= SerialPortCount; ++n) {
        const Row &row = rows_[n - 1];
        // A port set by its variable shows the variable's device, and storing that would overwrite
        // the user's own choice.
        if (!row.fromEnvironment)
            StoreSerialPortDevice(n, row.device->currentText(), *settings);
    }
    QDialog::accept();
}

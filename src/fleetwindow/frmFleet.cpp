/*
 * Runs the dialog that writes one radio image to a list of serial devices, or reads the radios
 * there and compares them with that image. The ticked paths of the device list become the rows of
 * the radio grid, and the same list goes to the write runner fleet_ or the check runner check_, so
 * grid row and runner index mean the same radio. The runners report back by signals: a changed
 * radio is redrawn by its index, and the end of a run sets the buttons anew. The vector rowShows_
 * remembers whether a row last showed a write or a check, which decides how it is redrawn and
 * whether its differences can be opened. Closing during a run only asks for a stop; the window
 * goes once the run has ended.
 */
#include "fleetwindow/frmFleet.h"

#include "childwindow/AccessibleNames.h"
#include "childwindow/ChildWindow.h"
#include "clonewindow/frmClone.h"
#include "comparewindow/frmDifferences.h"
#include "fleet/FleetDocument.h"
#include "fleet/FleetTexts.h"
#include "fleet/ProgrammingLog.h"
#include "link/SerialPortNames.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int WidthTwips = 12600;
constexpr int DevicesHeightTwips = 1200;
constexpr int RadiosHeightTwips = 3000;
// The order must match the header labels that RefreshFleetFace sets. ColumnCount stays last, so
// that it is the number of columns.
enum Column { DeviceColumn, RadioIdColumn, ProgressColumn, StateColumn, ResultColumn, ColumnCount };
constexpr int RowKeys = 9; // the keys 1 to 9 write rows 1 to 9 again

// The radio id's bytes as text, each byte that is no printable character a dot.
QString PrintableId(const QByteArray &id)
{
    // A byte from 0x80 up gives a dot whether char is signed (it is then negative and fails the
    // first test) or unsigned (it fails the second). The bytes 41 00 35 give "A.5".
    QString text;
    for (const char byte : id)
        text += byte >= 0x20 && byte < 0x7F ? QChar::fromLatin1(byte) : QLatin1Char('.');
    return text;
}
} // namespace

frmFleet::frmFleet(ProgramState &state, const GridTexts *grid, const QList<SerialDeviceInfo> &devices,
                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      listedDevices_(devices)
{
    setObjectName(QStringLiteral("frmFleet"));
    // Verifying is on until the user has once chosen otherwise; the handler of ChkVerify further
    // down stores the choice under the same key.
    const bool verify =
        OpenSettings()->value(QString::fromLatin1(frmClone::VerifySettingName), true).toBool();
    const DocumentFleet document = DocumentFleetOptions(state_, verify);
    // Kept in a member because updateButtons builds the warning text anew on each call.
    handshakeWarning_ = document.handshakeWarning;
    if (!handshakeWarning_.isEmpty())
        qWarning("%s", qPrintable(handshakeWarning_));
    // Declared outside the if, so that texts made here for a caller that gave none live until the
    // constructor returns, past the building of both runners.
    std::unique_ptr<ImageGridTexts> imageTexts;
    if (!grid) {
        imageTexts = std::make_unique<ImageGridTexts>(state_);
        grid = imageTexts.get();
    }
    // Both runners get the same image and grid texts, and the check's options are derived from the
    // write's, so a check compares with what a write from this window is set up to send.
    fleet_ = std::make_unique<FleetWrite>(state_.RadioImage, *grid, document.options);
    check_ = std::make_unique<FleetCheck>(state_.RadioImage, *grid, CheckOptionsOf(document.options));

    lblHelp = new QLabel(this);
    lblHelp->setWordWrap(true);
    lblDevices = new QLabel(this);
    lstDevices = new QListWidget(this);
    lstDevices->setObjectName(QStringLiteral("lstDevices"));
    lstDevices->setMinimumHeight(twipsToPixels(DevicesHeightTwips));
    lblDevices->setBuddy(lstDevices);
    // The devices the system knows, described in the window's language by
    // RefreshFleetFace; the rows below them are paths added by hand.
    for (const SerialDeviceInfo &device : devices) {
        // The path in UserRole is what AddDevice and checkedDevices read; the visible text is only
        // a description. The items stand in the order of listedDevices_, which RefreshFleetFace
        // relies on when it looks a device up by its row.
        auto *item = new QListWidgetItem(lstDevices);
        item->setData(Qt::UserRole, device.path);
        // Without ItemIsSelectable a row can be ticked but not selected, so the tick is the only
        // mark that counts.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lblDevicePath = new QLabel(this);
    txtDevice = new QLineEdit(this);
    txtDevice->setObjectName(QStringLiteral("txtDevice"));
    lblDevicePath->setBuddy(txtDevice);
    CmdAdd = new QPushButton(this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    lblDataFile = new QLabel(this);
    lblDataFile->setObjectName(QStringLiteral("lblDataFile"));
    ChkVerify = new QCheckBox(this);
    ChkVerify->setObjectName(QStringLiteral("ChkVerify"));
    // Set before toggled is connected, so opening the window does not write the setting back.
    ChkVerify->setChecked(verify);
    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    imgWarning = new QLabel(this);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    imgWarning->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    imgWarning->setAlignment(Qt::AlignTop);
    grdRadios = new QTableWidget(0, ColumnCount, this);
    grdRadios->setObjectName(QStringLiteral("grdRadios"));
    grdRadios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRadios->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRadios->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table would otherwise get the key press first; eventFilter sees it before the table
    // does.
    grdRadios->installEventFilter(this); // Enter writes the row again
    grdRadios->verticalHeader()->hide();
    grdRadios->horizontalHeader()->setSectionResizeMode(ResultColumn, QHeaderView::Stretch);
    grdRadios->setMinimumHeight(twipsToPixels(RadiosHeightTwips));
    lblTally = new QLabel(this);
    lblTally->setObjectName(QStringLiteral("lblTally"));
    CmdStart = new QPushButton(this);
    CmdStart->setObjectName(QStringLiteral("CmdStart"));
    CmdRetry = new QPushButton(this);
    CmdRetry->setObjectName(QStringLiteral("CmdRetry"));
    CmdWriteAgain = new QPushButton(this);
    CmdWriteAgain->setObjectName(QStringLiteral("CmdWriteAgain"));
    CmdCheck = new QPushButton(this);
    CmdCheck->setObjectName(QStringLiteral("CmdCheck"));
    CmdDifferences = new QPushButton(this);
    CmdDifferences->setObjectName(QStringLiteral("CmdDifferences"));
    CmdStop = new QPushButton(this);
    CmdStop->setObjectName(QStringLiteral("CmdStop"));
    CmdClose = new QPushButton(this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    // Enter in the path field adds the device; it never starts a write.
    for (QPushButton *button :
         {CmdAdd, CmdStart, CmdRetry, CmdWriteAgain, CmdCheck, CmdDifferences, CmdStop, CmdClose})
        button->setAutoDefault(false);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(lblDevicePath);
    pathRow->addWidget(txtDevice, 1);
    pathRow->addWidget(CmdAdd);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdStart);
    buttons->addWidget(CmdRetry);
    buttons->addWidget(CmdWriteAgain);
    buttons->addWidget(CmdCheck);
    buttons->addWidget(CmdDifferences);
    buttons->addWidget(CmdStop);
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lblHelp);
    outer->addWidget(lblDevices);
    outer->addWidget(lstDevices);
    outer->addLayout(pathRow);
    outer->addWidget(lblDataFile);
    outer->addWidget(ChkVerify);
    auto *warningRow = new QHBoxLayout;
    warningRow->addWidget(imgWarning);
    warningRow->addWidget(lblWarning, 1);
    outer->addLayout(warningRow);
    outer->addWidget(grdRadios, 1);
    outer->addWidget(lblTally);
    outer->addLayout(buttons);
    setMinimumWidth(twipsToPixels(WidthTwips));

    connect(CmdAdd, &QPushButton::clicked, this, [this] { AddDevice(txtDevice->text()); });
    connect(txtDevice, &QLineEdit::returnPressed, this, [this] { AddDevice(txtDevice->text()); });
    // A tick changes whether Start and Check have anything to work on. The signal also comes when
    // an item's text changes, so the widgets and runners that updateButtons uses must exist before
    // RefreshFleetFace fills in the descriptions.
    connect(lstDevices, &QListWidget::itemChanged, this, &frmFleet::updateButtons);
    // Only the setting is stored here. The runner gets the value from setVerify, just before a
    // write is started.
    connect(ChkVerify, &QCheckBox::toggled, this,
            [](bool on) { OpenSettings()->setValue(QString::fromLatin1(frmClone::VerifySettingName), on); });
    connect(CmdStart, &QPushButton::clicked, this, &frmFleet::CmdStart_Click);
    connect(CmdRetry, &QPushButton::clicked, this, &frmFleet::CmdRetry_Click);
    connect(CmdWriteAgain, &QPushButton::clicked, this, [this] { WriteRowAgain(grdRadios->currentRow()); });
    connect(CmdCheck, &QPushButton::clicked, this, &frmFleet::CmdCheck_Click);
    connect(CmdDifferences, &QPushButton::clicked, this,
            [this] { ShowRowDifferences(grdRadios->currentRow()); });
    connect(grdRadios, &QTableWidget::itemSelectionChanged, this, &frmFleet::updateWriteAgain);
    connect(grdRadios, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ShowRowDifferences(row); });
    // Anywhere in the window but in the path field, which takes them as text.
    for (int row = 0; row < RowKeys; ++row) {
        // The codes of the digit keys follow one another, so row 0 gets key 1 and row 8 gets key
        // 9. A key beyond the last row does nothing, as WriteRowAgain checks the range.
        auto *key = new QShortcut(QKeySequence(Qt::Key_1 + row), this);
        connect(key, &QShortcut::activated, this, [this, row] { WriteRowAgain(row); });
    }
    // Either runner may be the busy one, so both are told.
    connect(CmdStop, &QPushButton::clicked, this, [this] {
        fleet_->stop();
        check_->stop();
    });
    connect(CmdClose, &QPushButton::clicked, this, &frmFleet::reject);
    // The two runners have a drawing slot each, but share onFinished, which therefore has to ask
    // whether anything is still running.
    connect(fleet_.get(), &FleetWrite::radioChanged, this, &frmFleet::showRadio);
    connect(fleet_.get(), &FleetWrite::finished, this, &frmFleet::onFinished);
    connect(check_.get(), &FleetCheck::radioChanged, this, &frmFleet::showCheck);
    connect(check_.get(), &FleetCheck::finished, this, &frmFleet::onFinished);

    RefreshFleetFace();
    updateButtons();
}

// Defaulted here, where FleetWrite and FleetCheck are complete types: a unique_ptr needs that to
// delete what it owns.
frmFleet::~frmFleet() = default;

// A twip is 1/1440 inch. At 96 dots per inch the 12600 twips of the window's width give 12600 * 96
// / 1440 = 840 pixels, and the 3000 of the grid's height give 200. The division drops a fraction.
int frmFleet::twipsToPixels(int twips) const { return twips * logicalDpiY() / 1440; }

// Loads the texts anew from state_ and redraws the rows from the runners' own data, so calling it
// again puts the window into the language state_ has by then without touching a run.
void frmFleet::RefreshFleetFace()
{
    setWindowTitle(state_.LoadText(TextId::FleetWriteCaption));
    lblHelp->setText(QStringList{state_.LoadText(TextId::FleetHelp),
                                 state_.LoadText(TextId::FleetWriteAgainHelp),
                                 state_.LoadText(TextId::FleetCheckHelp)}
                         .join(QLatin1Char('\n')));
    lblDevices->setText(state_.LoadText(TextId::FleetDevicesLabel));
    lstDevices->setAccessibleName(CaptionWithoutAccessKey(lblDevices->text()));
    grdRadios->setAccessibleName(state_.LoadText(TextId::FleetRadiosName));
    for (int row = 0; row < lstDevices->count(); ++row) {
        // With two listed devices, rows 0 and 1 are described from listedDevices_, and row 2
        // onwards show the path itself. This holds because AddDevice appends and nothing here
        // sorts or removes items.
        QListWidgetItem *item = lstDevices->item(row);
        item->setText(row < listedDevices_.size()
                          ? DescribeSerialDevice(listedDevices_[row], state_.LanguageIndex)
                          : item->data(Qt::UserRole).toString());
    }
    lstDevices->setToolTip(lstDevices->count() == 0 ? state_.LoadText(TextId::PortDevicesNoneFound)
                                                    : QString());
    lblDevicePath->setText(state_.LoadText(TextId::FleetDevicePathLabel));
    CmdAdd->setText(state_.LoadText(TextId::FleetAddDevice));
    lblDataFile->setText(
        state_.LoadText(TextId::FleetDataFile).arg(QFileInfo(state_.CurrentFileName).fileName()));
    ChkVerify->setText(state_.LoadText(TextId::VerifyAfterWriting));
    grdRadios->setHorizontalHeaderLabels(
        {state_.LoadText(TextId::FleetDeviceHeader), state_.LoadText(TextId::FleetRadioIdHeader),
         state_.LoadText(TextId::FleetProgressHeader), state_.LoadText(TextId::FleetStateHeader),
         state_.LoadText(TextId::FleetResultHeader)});
    CmdStart->setText(state_.LoadText(TextId::FleetStart));
    CmdRetry->setText(state_.LoadText(TextId::FleetRetryFailed));
    CmdWriteAgain->setText(state_.LoadText(TextId::FleetWriteAgain));
    CmdCheck->setText(state_.LoadText(TextId::FleetCheckCommand));
    CmdDifferences->setText(state_.LoadText(TextId::FleetShowDifferences));
    CmdStop->setText(state_.LoadText(TextId::FleetStop));
    CmdClose->setText(state_.LoadText(TextId::Close));
    // Each row is drawn again by the method that drew it last. Both methods also set rowShows_, so
    // choosing the wrong one would turn a check's row into a write's, or the reverse.
    for (int row = 0; row < grdRadios->rowCount(); ++row) {
        if (rowShows_.value(row) == RowShows::Check)
            showCheck(row);
        else
            showRadio(row);
    }
    // Needed besides the call in showRadio, because the grid may have no rows or only rows of
    // checks.
    showTally();
    NameControlsForScreenReaders(this);
}

// Ticks the device of that name, adding it to the list first when it is not there. Blank input and
// calls during a run are ignored, and the text field is then left as it is.
void frmFleet::AddDevice(const QString &name)
{
    const QString typed = name.trimmed();
    if (typed.isEmpty() || isRunning())
        return;
    // The resolved path is compared, not the typed text, so a name that resolves to a listed path
    // ticks that row instead of adding a second one.
    const QString path = SerialDeviceLocation(typed);
    QListWidgetItem *item = nullptr;
    for (int row = 0; row < lstDevices->count() && !item; ++row) {
        if (lstDevices->item(row)->data(Qt::UserRole).toString() == path)
            item = lstDevices->item(row);
    }
    if (!item) {
        // Giving the list as parent appends the item, which keeps the rows of listedDevices_ in
        // front.
        item = new QListWidgetItem(path, lstDevices);
        item->setData(Qt::UserRole, path);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    item->setCheckState(Qt::Checked);
    lstDevices->scrollToItem(item);
    txtDevice->clear();
    updateButtons();
}

// Returns the paths in list order. The callers pass them through DistinctDevices before they make
// rows of them.
QStringList frmFleet::checkedDevices() const
{
    QStringList devices;
    for (int row = 0; row < lstDevices->count(); ++row) {
        const QListWidgetItem *item = lstDevices->item(row);
        if (item->checkState() == Qt::Checked)
            devices << item->data(Qt::UserRole).toString();
    }
    return devices;
}

void frmFleet::CmdStart_Click()
{
    const QStringList devices = DistinctDevices(checkedDevices());
    if (devices.isEmpty() || isRunning())
        return;
    // The rows must stand before the start: showRadio drops a report for a row the grid does not
    // have.
    makeRows(devices);
    // The box is locked during a run, so the value read here stays the one on show until the run
    // ends.
    fleet_->setVerify(ChkVerify->isChecked());
    fleet_->start(devices);
    updateButtons();
}

void frmFleet::CmdCheck_Click()
{
    const QStringList devices = DistinctDevices(checkedDevices());
    if (devices.isEmpty() || isRunning())
        return;
    // The rows stay the fleet's radios, so Write Again can follow a check;
    // the same cables keep what their writes came to.
    QStringList written;
    for (const FleetRadio &radio : fleet_->radios())
        written << radio.device;
    // The comparison minds the order too: after writing A, B a check of B, A sets the devices
    // anew. Otherwise row 0 would show B while Write Again on it wrote A.
    if (written != devices)
        fleet_->setDevices(devices);
    makeRows(devices);
    check_->start(devices);
    updateButtons();
}

// Builds an empty row for each device, in the order given, which must be the order the runner
// uses. The callers make sure that the list is not empty.
void frmFleet::makeRows(const QStringList &devices)
{
    grdRadios->clearContents();
    grdRadios->setRowCount(int(devices.size()));
    // Kept as long as the grid has rows, since showRadio and showCheck index it after checking
    // only the radios and the row count. Rows count as writes until showCheck draws them.
    rowShows_.fill(RowShows::Write, devices.size());
    for (int row = 0; row < devices.size(); ++row) {
        // The drawing methods use these four items without a null check, so each must exist. The
        // progress column has no item; it holds a bar, found through cellWidget. The table owns
        // items and bars alike.
        for (int column : {DeviceColumn, RadioIdColumn, StateColumn, ResultColumn})
            grdRadios->setItem(row, column, new QTableWidgetItem);
        grdRadios->item(row, DeviceColumn)->setText(devices[row]);
        auto *bar = new QProgressBar;
        bar->setRange(0, 100);
        grdRadios->setCellWidget(row, ProgressColumn, bar);
    }
    grdRadios->resizeColumnToContents(DeviceColumn);
    // Makes the first row current, so that Write Again and Enter have a row to act on at once.
    grdRadios->setCurrentCell(0, DeviceColumn);
}

// Opens the comparison of a checked row. The row is -1 when none is current, and a double click
// can come on a row in any state, so the method checks for itself instead of relying on the button
// being disabled.
void frmFleet::ShowRowDifferences(int row)
{
    // The check runner may still hold a result for a row that was written since; rowShows_ keeps
    // that older comparison from being opened.
    if (row < 0 || row >= check_->radios().size() || rowShows_.value(row) != RowShows::Check)
        return;
    const FleetCheckRadio &radio = check_->radios()[row];
    // Only these two states come with a comparison to show.
    if (radio.state != FleetCheckRadio::State::Same && radio.state != FleetCheckRadio::State::Differs)
        return;
    frmDifferences differences(radio.comparison, state_.LanguageIndex, this);
    differences.setWindowTitle(state_.LoadText(TextId::FleetCheckCaption).arg(radio.device));
    differences.exec();
    // Back to this window and its row, where no window manager gives it back.
    activateWindow();
    grdRadios->setFocus();
}

// Serves the button, the digit keys and Enter on the grid, of which only the button can be
// disabled, so the conditions are tested here. It asks check_ alone and not isRunning(): a
// finished row may be written again while other rows are still being written.
void frmFleet::WriteRowAgain(int row)
{
    if (closeWhenEnded_ || check_->isRunning() || row < 0 || row >= grdRadios->rowCount())
        return;
    fleet_->setVerify(ChkVerify->isChecked());
    // The runner has the last word; when it refuses the row, the selection stays where it was.
    if (!fleet_->writeAgain(row))
        return;
    // Keeps the current column: with the result column current, key 3 moves to row 2 of that same
    // column. A current column of -1 means there was none.
    grdRadios->setCurrentCell(row,
                              grdRadios->currentColumn() < 0 ? DeviceColumn : grdRadios->currentColumn());
    updateButtons();
}

void frmFleet::CmdRetry_Click()
{
    if (isRunning())
        return;
    // No new rows are made, so the radios that are not retried keep their results on show.
    fleet_->retryFailed();
    updateButtons();
}

// Draws one row from fleet_. It is the slot for a changed radio and also the way RefreshFleetFace
// redraws, so an index outside the radios or the grid is simply ignored.
void frmFleet::showRadio(int index)
{
    if (index < 0 || index >= fleet_->radios().size() || index >= grdRadios->rowCount())
        return;
    // Set before updateWriteAgain is called below, which reads it to switch off the differences
    // button for this row.
    rowShows_[index] = RowShows::Write;
    const FleetRadio &radio = fleet_->radios()[index];
    const int language = state_.LanguageIndex;
    QTableWidgetItem *device = grdRadios->item(index, DeviceColumn);
    device->setText(radio.device);
    device->setToolTip(radio.byIdName);
    // The hex text is what the grid shows, while the raw bytes go along for the tooltip: 41 42 is
    // shown as "4142" with the tooltip "AB".
    showRadioId(index, LogRadioId(radio.radioId), radio.radioId);
    // A written radio shows a full bar whatever percentage was reported last.
    if (auto *bar = qobject_cast<QProgressBar *>(grdRadios->cellWidget(index, ProgressColumn)))
        bar->setValue(radio.state == FleetRadio::State::Written ? 100 : radio.percent);
    grdRadios->item(index, StateColumn)->setText(FleetStateText(radio.state, language));
    QTableWidgetItem *result = grdRadios->item(index, ResultColumn);
    result->setText(FleetResultLine(radio, language));
    result->setToolTip(FleetResultDetails(*fleet_, index, language));
    showTally();
    // The two buttons depend on the current row only, so a report for another row need not touch
    // them.
    if (index == grdRadios->currentRow())
        updateWriteAgain();
}

// The counterpart of showRadio for check_. It leaves the tally alone, since that counts writes.
void frmFleet::showCheck(int index)
{
    if (index < 0 || index >= check_->radios().size() || index >= grdRadios->rowCount())
        return;
    rowShows_[index] = RowShows::Check;
    const FleetCheckRadio &radio = check_->radios()[index];
    const int language = state_.LanguageIndex;
    QTableWidgetItem *device = grdRadios->item(index, DeviceColumn);
    device->setText(radio.device);
    device->setToolTip(radio.byIdName);
    // The runner's id is already text, so the bytes for the tooltip are cut from the reply: its
    // first 14, the same ones LogRadioId takes. A shorter reply gives what there is.
    showRadioId(index, radio.radioId, radio.handshakeReply.left(14));
    const bool compared =
        radio.state == FleetCheckRadio::State::Same || radio.state == FleetCheckRadio::State::Differs;
    if (auto *bar = qobject_cast<QProgressBar *>(grdRadios->cellWidget(index, ProgressColumn)))
        bar->setValue(compared ? 100 : radio.percent);
    grdRadios->item(index, StateColumn)->setText(FleetCheckStateText(radio.state, language));
    QTableWidgetItem *result = grdRadios->item(index, ResultColumn);
    result->setText(FleetCheckResultLine(radio, language));
    result->setToolTip(FleetCheckResultDetails(*check_, index, language));
    if (index == grdRadios->currentRow())
        updateWriteAgain();
}

// The id as the programming log writes it; its printable characters in the tooltip.
void frmFleet::showRadioId(int row, const QString &id, const QByteArray &bytes)
{
    // Progress reports redraw the row again and again with the same id; leaving early spares
    // measuring the whole column each time.
    QTableWidgetItem *radioId = grdRadios->item(row, RadioIdColumn);
    if (radioId->text() == id)
        return;
    radioId->setText(id);
    radioId->setToolTip(PrintableId(bytes));
    grdRadios->resizeColumnToContents(RadioIdColumn);
}

void frmFleet::showTally()
{
    const FleetTally &tally = fleet_->tally();
    // Each arg fills the lowest placeholder left, so %1 is written, %2 verified and %3 failed in
    // the text of every language.
    lblTally->setText(
        state_.LoadText(TextId::FleetTally).arg(tally.written).arg(tally.verified).arg(tally.failed));
}

void frmFleet::onFinished()
{
    // One runner's end is not the end of the work while the other is busy; the buttons stay as
    // they are and the signal waits for the last one.
    if (isRunning())
        return; // the write or the check that goes on
    updateButtons();
    emit RunFinished();
    // RunFinished goes out first, while the window is still open. Then the closing that reject()
    // put off is carried out.
    if (closeWhenEnded_)
        QDialog::reject();
}

// Sets the two buttons that depend on the current row. It is separate from updateButtons because
// moving the selection or redrawing a row changes nothing for the others.
void frmFleet::updateWriteAgain()
{
    const int row = grdRadios->currentRow();
    // Asks the runner about this row alone, so the button is available for an ended row while
    // other rows are still being written.
    CmdWriteAgain->setEnabled(!closeWhenEnded_ && !check_->isRunning() && row >= 0
                              && row < grdRadios->rowCount() && !fleet_->isRunning(row));
    // Indexes the radios without a check of its own, so the range tests must stand before it in
    // the condition below.
    const auto compared = [this](int row) {
        const FleetCheckRadio::State state = check_->radios()[row].state;
        return state == FleetCheckRadio::State::Same || state == FleetCheckRadio::State::Differs;
    };
    CmdDifferences->setEnabled(row >= 0 && row < check_->radios().size()
                               && rowShows_.value(row) == RowShows::Check && compared(row));
}

// Derives the state of the controls from the runners and closeWhenEnded_, so it has to be called
// after anything that starts, ends or stops a run. Once closing is asked for, no new run can be
// started from the buttons.
void frmFleet::updateButtons()
{
    const bool running = isRunning();
    // Stopped radios count as failed here, so a run that was broken off can be taken up with
    // Retry.
    const bool anyFailed =
        std::any_of(fleet_->radios().begin(), fleet_->radios().end(), [](const FleetRadio &radio) {
            return radio.state == FleetRadio::State::Failed || radio.state == FleetRadio::State::Stopped;
        });
    lstDevices->setEnabled(!running);
    txtDevice->setEnabled(!running);
    CmdAdd->setEnabled(!running);
    ChkVerify->setEnabled(!running);
    CmdStart->setEnabled(!running && !closeWhenEnded_ && !checkedDevices().isEmpty());
    CmdRetry->setEnabled(!running && !closeWhenEnded_ && anyFailed);
    CmdCheck->setEnabled(!running && !closeWhenEnded_ && !checkedDevices().isEmpty());
    updateWriteAgain();
    CmdStop->setEnabled(running);
    QStringList warnings;
    if (!handshakeWarning_.isEmpty())
        warnings << handshakeWarning_;
    // One log error is shown at most, and the check's goes before the write's when both have one.
    const QString logError = !check_->logError().isEmpty() ? check_->logError() : fleet_->logError();
    if (!logError.isEmpty())
        warnings << state_.LoadText(TextId::FleetLogNotWritten).arg(logError);
    lblWarning->setText(warnings.join(QLatin1Char('\n')));
    lblWarning->setVisible(!warnings.isEmpty());
    imgWarning->setVisible(!warnings.isEmpty());
}

// Return and the keypad's Enter on the grid write the current row again. Returning true ends the
// event there, so neither the table nor the dialog acts on the key as well.
bool frmFleet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdRadios && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            WriteRowAgain(grdRadios->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Ctrl+W is the window's own here, not a shortcut of the main window's menus.
bool frmFleet::event(QEvent *event) { return ClaimCloseKey(event) || QDialog::event(event); }

// Ctrl+W closes it as Escape and Close do (a running write is stopped first).
void frmFleet::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Close)) {
        reject();
        return;
    }
    // Escape is handled by QDialog, which calls the virtual reject() and so ends up in the same
    // place.
    QDialog::keyPressEvent(event);
}

// The close button, Escape, Ctrl+W and the title bar all come through here. With nothing running
// the window closes at once; otherwise it stays open until onFinished closes it. Calling it again
// meanwhile only repeats the request to stop.
void frmFleet::reject()
{
    if (!isRunning()) {
        QDialog::reject();
        return;
    }
    // Set before the stops, so that onFinished finds it however soon a runner reports its end.
    closeWhenEnded_ = true;
    fleet_->stop();
    check_->stop();
    updateButtons();
}

/*
 * Builds the driver's settings dialog and keeps its controls in step with the driver instance it
 * was opened for. Values are copied from the driver into the widgets on opening. They go back
 * through applyTo only on OK, which also saves them; a connection check applies them to a separate
 * temporary instance instead. Port map edits are written to the settings at once, and the earlier
 * user entry of each touched COM number is remembered so that Cancel can restore it. The emulator
 * buttons act directly on the selected emulator's state file after a confirmation, which an
 * optional confirmer hook can answer in place of a message box.
 */
#include "driver/PropertiesDialogForm.h"

#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "driver/BuiltInEmulator.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using kassio::PortMap;

namespace {

// The driver's BaudRate holds the combo index, not the rate itself: index 2 stands for 9600.
constexpr int kBaudRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

struct ConnectionKind {
    int type;
    const char *text;
};
// The numbers are the ConnectionType values the driver keeps, and the combo items carry them as
// data. Gaps such as 3 to 5 are simply not offered.
const ConnectionKind kConnectionKinds[] = {
    {0, "COM-порт"},
    {1, "COM-порт удалённого компьютера"},
    {2, "COM-порт удалённого компьютера (сервер)"},
    {6, "TCP-сокет"},
};

// Gives a widget its object name and returns it, so creating and naming fit in one expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Labels a port for the combo, for example COM18 — /dev/ttyUSB0. The built-in emulator and
// emulator state files are described in words instead of shown as raw paths.
QString portText(const kassio::PortEntry &e)
{
    QString where = e.path;
    if (e.path == PortMap::builtInEmulatorPath())
        where = QStringLiteral("встроенный эмулятор ККТ");
    else if (PortMap::isEmulatorPath(e.path))
        where = QStringLiteral("эмулятор ККТ: %1").arg(PortMap::emulatorStateFile(e.path));
    return QStringLiteral("COM%1 — %2").arg(e.comNumber).arg(where);
}

// Rebuilds the whole port map on each call, so the answer reflects settings changed a moment ago.
std::optional<kassio::PortEntry> findEntry(int com)
{
    for (const auto &e : PortMap::entries())
        if (e.comNumber == com)
            return e;
    return std::nullopt;
}

// Shows a wait cursor while a blocking call runs.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restoring in the destructor puts the cursor back even when the blocking call returns early
    // or throws.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TfmProperties::TfmProperties(TKassio &driver, QWidget *parent) : QDialog(parent), m_driver(driver)
{
    setObjectName(QStringLiteral("TfmProperties"));
    setWindowTitle(QStringLiteral("Свойства драйвера"));
    buildControls();
    showValues();
}

void TfmProperties::buildControls()
{
    cbConnectionType = named(new QComboBox, "cbConnectionType");
    for (const auto &k : kConnectionKinds)
        cbConnectionType->addItem(QString::fromUtf8(k.text), k.type);
    cbComNumber = named(new QComboBox, "cbComNumber");
    cbBaudRate = named(new QComboBox, "cbBaudRate");
    for (int rate : kBaudRates)
        cbBaudRate->addItem(QString::number(rate));
    edtComputerName = named(new QLineEdit, "edtComputerName");
    edtIPAddress = named(new QLineEdit, "edtIPAddress");
    seTCPPort = named(new QSpinBox, "seTCPPort");
    seTCPPort->setRange(1, 65535);
    seTCPPort->setToolTip(QStringLiteral("TCPPort"));
    seTimeout = named(new QSpinBox, "seTimeout");
    // The timeout is in milliseconds, from 0 up to ten minutes, stepping by 100.
    seTimeout->setRange(0, 600000);
    seTimeout->setSingleStep(100);
    seTimeout->setToolTip(QStringLiteral("Timeout"));
    edtPassword = named(new QLineEdit, "edtPassword");
    // The validator accepts one to nine digits only, so applyTo's toInt cannot overflow an int. OK
    // stays disabled until the text is acceptable.
    edtPassword->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,9}")), edtPassword));
    edtPassword->setToolTip(QStringLiteral("Password"));

    auto *connection = new QGroupBox(QStringLiteral("Подключение"));
    auto *form = new QFormLayout(connection);
    form->addRow(QStringLiteral("Тип подключения:"), cbConnectionType);
    form->addRow(QStringLiteral("COM-порт:"), cbComNumber);
    form->addRow(QStringLiteral("Скорость, бод:"), cbBaudRate);
    form->addRow(QStringLiteral("Компьютер:"), edtComputerName);
    form->addRow(QStringLiteral("IP-адрес:"), edtIPAddress);
    form->addRow(QStringLiteral("TCP-порт:"), seTCPPort);
    form->addRow(QStringLiteral("Таймаут, мс:"), seTimeout);
    form->addRow(QStringLiteral("Пароль:"), edtPassword);

    grpPortMap = named(new QGroupBox(QStringLiteral("Назначение COM-портов")), "grpPortMap");
    sePortMapCom = named(new QSpinBox, "sePortMapCom");
    sePortMapCom->setRange(1, PortMap::MaxComNumber);
    sePortMapCom->setPrefix(QStringLiteral("COM"));
    edtPortMapPath = named(new QLineEdit, "edtPortMapPath");
    edtPortMapPath->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, /dev/pts/3 или emulator"));
    btnPortMapAssign = named(new QPushButton(QStringLiteral("Назначить")), "btnPortMapAssign");
    btnPortMapRemove = named(new QPushButton(QStringLiteral("Удалить")), "btnPortMapRemove");
    auto *mapRow = new QHBoxLayout(grpPortMap);
    mapRow->addWidget(sePortMapCom);
    mapRow->addWidget(edtPortMapPath, 1);
    mapRow->addWidget(btnPortMapAssign);
    mapRow->addWidget(btnPortMapRemove);

    btnCheckConnection = named(new QPushButton(QStringLiteral("Проверка связи")), "btnCheckConnection");
    lblCheckResult = named(new QLabel, "lblCheckResult");
    lblCheckResult->setWordWrap(true);
    // Selectable so the result text of a check can be copied.
    lblCheckResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(btnCheckConnection, 0, Qt::AlignTop);
    checkRow->addWidget(lblCheckResult, 1);

    grpEmulator = named(new QGroupBox(QStringLiteral("Эмулятор ККТ")), "grpEmulator");
    cbModel = named(new QComboBox, "cbModel");
    for (const auto &m : kassio::builtInEmulator().models())
        cbModel->addItem(m.description, m.id);
    btnFactoryReset = named(new QPushButton(QStringLiteral("Сброс к заводским настройкам")), "btnFactoryReset");
    btnNewFN = named(new QPushButton(QStringLiteral("Новый ФН")), "btnNewFN");
    lblServiceResult = named(new QLabel, "lblServiceResult");
    lblServiceResult->setWordWrap(true);
    auto *emuForm = new QFormLayout(grpEmulator);
    emuForm->addRow(QStringLiteral("Модель:"), cbModel);
    auto *emuButtons = new QHBoxLayout;
    emuButtons->addWidget(btnFactoryReset);
    emuButtons->addWidget(btnNewFN);
    emuButtons->addStretch();
    emuForm->addRow(emuButtons);
    emuForm->addRow(lblServiceResult);

    btnOK = named(new QPushButton(QStringLiteral("ОК")), "btnOK");
    btnOK->setDefault(true);
    btnCancel = named(new QPushButton(QStringLiteral("Отмена")), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(connection);
    layout->addWidget(grpPortMap);
    layout->addLayout(checkRow);
    layout->addWidget(grpEmulator);
    layout->addLayout(buttons);

    // Every control that affects another control's enabled state re-runs updateControls when it
    // changes.
    const auto update = [this] { updateControls(); };
    connect(cbConnectionType, &QComboBox::currentIndexChanged, this, update);
    connect(cbComNumber, &QComboBox::currentIndexChanged, this, [this] {
        // Offer the selected port for editing in the port map row.
        showPortEntry(comNumber());
        updateControls();
    });
    connect(edtIPAddress, &QLineEdit::textChanged, this, update);
    connect(edtPassword, &QLineEdit::textChanged, this, update);
    connect(sePortMapCom, &QSpinBox::valueChanged, this, update);
    connect(edtPortMapPath, &QLineEdit::textChanged, this, update);
    connect(btnPortMapAssign, &QPushButton::clicked, this, &TfmProperties::assignPort);
    connect(btnPortMapRemove, &QPushButton::clicked, this, &TfmProperties::removePort);
    connect(btnCheckConnection, &QPushButton::clicked, this, &TfmProperties::checkConnection);
    connect(btnFactoryReset, &QPushButton::clicked, this, &TfmProperties::factoryReset);
    connect(btnNewFN, &QPushButton::clicked, this, &TfmProperties::newFiscalDrive);
    // OK and Cancel go through the overridden accept and reject, which keep or undo the settings.
    connect(btnOK, &QPushButton::clicked, this, &TfmProperties::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfmProperties::reject);
}

void TfmProperties::showValues()
{
    // A stored type the combo does not offer falls back to the first item, the local COM port.
    const int typeIndex = cbConnectionType->findData(m_driver.ConnectionType);
    cbConnectionType->setCurrentIndex(typeIndex >= 0 ? typeIndex : 0);
    // Ports must be filled before showPortEntry, because comNumber reads the combo's current item.
    fillPorts(m_driver.ComNumber);
    showPortEntry(comNumber());
    // An out-of-range stored index is clamped: -1 becomes 0 (2400), and 15 becomes 9 (921600).
    cbBaudRate->setCurrentIndex(std::clamp(m_driver.BaudRate, 0, cbBaudRate->count() - 1));
    edtComputerName->setText(m_driver.ComputerName);
    edtIPAddress->setText(m_driver.IPAddress);
    seTCPPort->setValue(m_driver.TCPPort);
    seTimeout->setValue(m_driver.Timeout);
    edtPassword->setText(QString::number(m_driver.Password));
    updateControls();
}

void TfmProperties::fillPorts(int selectCom)
{
    // Signals are blocked so that rebuilding the list does not fire the combo's handler, which
    // would overwrite the port map row being edited.
    const QSignalBlocker block(cbComNumber);
    cbComNumber->clear();
    bool listed = false;
    for (const auto &e : PortMap::entries()) {
        cbComNumber->addItem(portText(e), e.comNumber);
        listed = listed || e.comNumber == selectCom;
    }
    // Keep a stored number that has no device now, so OK does not change it.
    if (!listed && selectCom >= 1 && selectCom <= PortMap::MaxComNumber)
        cbComNumber->addItem(QStringLiteral("COM%1 — не назначен").arg(selectCom), selectCom);
    // A selectCom that is outside 1 to MaxComNumber and not listed gives -1 from findData. max
    // turns that into the first item.
    cbComNumber->setCurrentIndex(std::max(0, cbComNumber->findData(selectCom)));
}

void TfmProperties::showPortEntry(int com)
{
    sePortMapCom->setValue(com);
    const auto e = findEntry(com);
    // A number with no mapping shows an empty path, which disables Assign.
    edtPortMapPath->setText(e ? e->path : QString());
}

int TfmProperties::connectionType() const { return cbConnectionType->currentData().toInt(); }

int TfmProperties::comNumber() const { return cbComNumber->currentData().toInt(); }

void TfmProperties::updateControls()
{
    const int type = connectionType();
    // Types 0, 1 and 2 are all COM ports, local or on another computer. Only they use the port,
    // the baud rate and the port map.
    const bool serial = type == 0 || type == 1 || type == 2;
    cbComNumber->setEnabled(serial);
    cbBaudRate->setEnabled(serial);
    grpPortMap->setEnabled(serial);
    edtComputerName->setEnabled(type == 1 || type == 2);
    edtIPAddress->setEnabled(type == 6);
    seTCPPort->setEnabled(type == 6);

    const auto mapped = findEntry(sePortMapCom->value());
    btnPortMapAssign->setEnabled(!edtPortMapPath->text().trimmed().isEmpty());
    // Remove is offered only for numbers that have a user entry. Automatic ones from /dev and the
    // built-in emulator cannot be removed.
    btnPortMapRemove->setEnabled(mapped && mapped->user);

    // OK needs a valid password and, for a TCP socket, a non-empty address.
    btnOK->setEnabled(edtPassword->hasAcceptableInput() && (type != 6 || !edtIPAddress->text().trimmed().isEmpty()));

    grpEmulator->setEnabled(!selectedEmulatorFile().isEmpty());
    showEmulatorModel();
}

void TfmProperties::showEmulatorModel()
{
    // Open the register only when another emulator gets selected.
    const QString file = selectedEmulatorFile();
    // updateControls runs on every keystroke, so the model is read from the state file only when
    // the selected file changes. Reading it each time would reset the user's pick in cbModel.
    if (file == m_shownEmulatorFile)
        return;
    m_shownEmulatorFile = file;
    if (file.isEmpty())
        return;
    // A model that is not in the list leaves the combo as it was.
    const int index = cbModel->findData(kassio::builtInEmulator().modelOf(file));
    if (index >= 0)
        cbModel->setCurrentIndex(index);
}

QString TfmProperties::selectedEmulatorFile() const
{
    // Only a local COM port can lead to the built-in emulator. Remote types return empty, which
    // disables the emulator group.
    if (connectionType() != 0)
        return {};
    const QString path = PortMap::pathFor(comNumber());
    return PortMap::isEmulatorPath(path) ? PortMap::emulatorStateFile(path) : QString();
}

void TfmProperties::applyTo(TKassio &driver) const
{
    driver.ConnectionType = connectionType();
    driver.ComNumber = comNumber();
    driver.BaudRate = cbBaudRate->currentIndex();
    driver.ComputerName = edtComputerName->text().trimmed();
    driver.IPAddress = edtIPAddress->text().trimmed();
    driver.TCPPort = seTCPPort->value();
    driver.Timeout = seTimeout->value();
    driver.Password = edtPassword->text().toInt();
}

void TfmProperties::accept()
{
    // Guards against accept being reached while OK is disabled, so invalid values are never
    // applied or saved.
    if (!btnOK->isEnabled())
        return;
    applyTo(m_driver);
    m_driver.saveSettings();
    // Once the dialog is accepted the port map edits stay, so nothing is left to undo.
    m_portUndo.clear();
    QDialog::accept();
}

void TfmProperties::reject()
{
    // Each touched number goes back to the user entry it had before its first change, or loses an
    // entry it did not have. For example, assigning COM5 twice and then cancelling restores COM5's
    // original path.
    for (const auto &[com, path] : m_portUndo) {
        if (path)
            PortMap::setUserEntry(com, *path);
        else
            PortMap::removeUserEntry(com);
    }
    m_portUndo.clear();
    QDialog::reject();
}

bool TfmProperties::confirm(const QString &question)
{
    // A confirmer set on the form answers instead of a message box, so no modal box has to appear.
    if (m_confirmer)
        return m_confirmer(question);
    return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
}

void TfmProperties::rememberPortEntry(int com)
{
    // Only the first change to a number is remembered, so undo returns to the state at opening
    // rather than to an intermediate one.
    if (m_portUndo.contains(com))
        return;
    const auto e = findEntry(com);
    // An automatic entry counts as no user entry, so undo removes the user entry rather than
    // storing the /dev path as one.
    m_portUndo[com] = e && e->user ? std::optional<QString>(e->path) : std::nullopt;
}

void TfmProperties::assignPort()
{
    const int com = sePortMapCom->value();
    const QString path = edtPortMapPath->text().trimmed();
    if (path.isEmpty())
        return;
    rememberPortEntry(com);
    PortMap::setUserEntry(com, path);
    // Refills the combo to show the new mapping and selects the assigned number as the
    // connection's port.
    fillPorts(com);
    showPortEntry(com);
    updateControls();
}

void TfmProperties::removePort()
{
    const int com = sePortMapCom->value();
    rememberPortEntry(com);
    PortMap::removeUserEntry(com);
    // The connection's current port stays selected. If that was the removed number, fillPorts
    // keeps it as an unassigned item.
    fillPorts(comNumber());
    showPortEntry(com);
    updateControls();
}

void TfmProperties::checkConnection()
{
    lblCheckResult->clear();
    // The cursor object lives to the end of the method, so it covers the blocking metrics request.
    const WaitCursor wait;
    // A separate instance, so the caller's keeps its values and its link.
    TKassio probe;
    applyTo(probe);
    const int code = probe.GetDeviceMetrics();
    // The code and its description are always shown. The device's own description is added only on
    // success, when the code is 0.
    QString text = QStringLiteral("(%1) %2").arg(code).arg(probe.ResultCodeDescription);
    if (code == 0)
        text += u'\n' + probe.UDescription;
    probe.Disconnect();
    lblCheckResult->setText(text);
}

void TfmProperties::factoryReset()
{
    const QString file = selectedEmulatorFile();
    if (file.isEmpty())
        return;
    const auto &emulator = kassio::builtInEmulator();
    const int model = cbModel->currentData().toInt();
    const int current = emulator.modelOf(file);
    // A model of 0 from modelOf counts as no known model, so only a real change of model gets the
    // stronger warning.
    const bool otherModel = current != 0 && current != model;
    const QString question = otherModel
        ? QStringLiteral("Смена модели сбрасывает ККТ к заводским настройкам: данные ККТ и ФН будут потеряны. Продолжить?")
        : QStringLiteral("Сбросить ККТ к заводским настройкам? Данные ККТ и ФН будут потеряны.");
    if (!confirm(question))
        return;
    QString error;
    // On failure the emulator fills error, which is shown instead of the success text.
    lblServiceResult->setText(emulator.factoryReset(file, model, &error)
                                  ? QStringLiteral("ККТ сброшена к заводским настройкам: %1.").arg(cbModel->currentText())
                                  : QStringLiteral("Ошибка: %1").arg(error));
}

void TfmProperties::newFiscalDrive()
{
    const QString file = selectedEmulatorFile();
    if (file.isEmpty())
        return;
    if (!confirm(QStringLiteral("Заменить ФН новым? Документы текущего ФН будут потеряны.")))
        return;
    QString error;
    lblServiceResult->setText(kassio::builtInEmulator().newFiscalDrive(file, &error)
                                  ? QStringLiteral("Установлен новый ФН.")
                                  : QStringLiteral("Ошибка: %1").arg(error));
}

/*
 * A modal dialog that lists the register's tables, shows every field of the chosen table in a grid
 * and writes an edited value back to the register. It works through the component's table
 * properties. The constructor saves them, loads the table list and selects the first table, which
 * fills m_fields and the grid. An edit in the value column goes through writeValue, and the grid
 * then shows the value read back. The destructor restores the saved properties. showTablesDialog
 * decides whether the dialog may appear, picks its parent, and hands it to a runner when one is
 * set, otherwise running it modally.
 */
#include "driver/TablesDialog.h"

#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/PropertiesDialog.h"
#include "driver/ResultCodes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

using kassio::PropId;

namespace {

// The properties the dialog's calls change.
constexpr PropId kTableProps[] = {
    PropId::TableNumber,     PropId::RowNumber,          PropId::FieldNumber, PropId::ValueOfFieldInteger,
    PropId::ValueOfFieldString, PropId::TableName,       PropId::FieldName,   PropId::FieldType,
    PropId::FieldSize,       PropId::MINValueOfField,    PropId::MAXValueOfField,
};

// The runner is a function-local static, so it exists on first use; setTablesDialogRunner replaces
// it, and showTablesDialog checks whether it is empty.
kassio::TablesDialogRunner &runner()
{
    static kassio::TablesDialogRunner r;
    return r;
}

// Only the editable flag is cleared, so the cell can still be selected.
QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TfmTables::TfmTables(TKassio &driver, QWidget *parent)
    : QDialog(parent)
    , m_driver(driver)
{
    // Saved in the order of kTableProps; the destructor pairs values back by index, so both loops
    // must walk the same array.
    for (PropId id : kTableProps)
        m_saved.push_back(driver.property(id));

    setObjectName(QStringLiteral("TfmTables"));
    setWindowTitle(QStringLiteral("Таблицы"));
    resize(760, 480);

    lbTables = new QListWidget;
    lbTables->setObjectName(QStringLiteral("lbTables"));
    grdFields = new QTableWidget(0, ColumnCount);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    grdFields->setHorizontalHeaderLabels({QStringLiteral("Ряд"), QStringLiteral("Поле"), QStringLiteral("Наименование"),
                                          QStringLiteral("Тип"), QStringLiteral("Значение")});
    grdFields->verticalHeader()->hide();
    grdFields->horizontalHeader()->setStretchLastSection(true);
    grdFields->setSelectionBehavior(QAbstractItemView::SelectItems);
    lblError = new QLabel;
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(QStringLiteral("color: #b00000"));
    lblError->setWordWrap(true);

    auto *splitter = new QSplitter;
    splitter->addWidget(lbTables);
    splitter->addWidget(grdFields);
    splitter->setStretchFactor(1, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(lblError);
    layout->addWidget(buttons);

    // The list is filled before its signal is connected, so filling selects nothing. Setting row 0
    // afterwards emits currentRowChanged, which fills the grid for the first table.
    loadTables();
    connect(lbTables, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0)
            selectTable(lbTables->item(index)->data(Qt::UserRole).toInt());
    });
    connect(grdFields, &QTableWidget::itemChanged, this, &TfmTables::onItemChanged);
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
}

// Restores the address and values the dialog's calls changed, so the caller finds its properties
// as they were.
TfmTables::~TfmTables()
{
    for (std::size_t i = 0; i < m_saved.size(); ++i)
        m_driver.setProperty(kTableProps[i], m_saved[i]);
}

void TfmTables::loadTables()
{
    // Tables are numbered from 1 until the register answers NoSuchTable, which ends the list
    // without an error. Any other failure keeps the code and description for loadResult and
    // loadDescription.
    for (int number = 1;; ++number) {
        m_driver.TableNumber = number;
        const int code = m_driver.GetTableStruct();
        if (code == kassio::rc::NoSuchTable)
            return;
        if (code != kassio::rc::Ok) {
            m_loadResult = code;
            m_loadDescription = m_driver.ResultCodeDescription;
            fail(QStringLiteral("Чтение списка таблиц"));
            return;
        }
        auto *item = new QListWidgetItem(QStringLiteral("%1. %2").arg(number).arg(m_driver.TableName), lbTables);
        item->setData(Qt::UserRole, number);
    }
}

// Always returns false, so callers can write ok = fail(...) or return done(fail(...)) in one step.
bool TfmTables::fail(const QString &what)
{
    lblError->setText(QStringLiteral("%1: (%2) %3").arg(what).arg(m_driver.ResultCode).arg(m_driver.ResultCodeDescription));
    return false;
}

void TfmTables::clearError()
{
    lblError->clear();
}

QString TfmTables::errorText() const
{
    return lblError->text();
}

bool TfmTables::selectTable(int number)
{
    // m_filling stays set while the grid is rebuilt, so the itemChanged signals from setItem are
    // not taken as user edits. done clears it on every return.
    m_filling = true;
    grdFields->setRowCount(0);
    m_fields.clear();
    // With m_table at 0, gridLine refuses every cell until the structure has been read in full.
    m_table = 0;
    clearError();
    const auto done = [this](bool ok) {
        m_filling = false;
        return ok;
    };
    const QString where = QStringLiteral("Таблица %1").arg(number);

    m_driver.TableNumber = number;
    if (m_driver.GetTableStruct() != kassio::rc::Ok)
        return done(fail(where));
    // Taken now because the loop below overwrites FieldNumber.
    const int rows = m_driver.RowNumber;
    const int fields = m_driver.FieldNumber;
    for (int field = 1; field <= fields; ++field) {
        m_driver.TableNumber = number;
        m_driver.FieldNumber = field;
        if (m_driver.GetFieldStruct() != kassio::rc::Ok)
            return done(fail(where));
        m_fields.push_back({m_driver.FieldName, m_driver.FieldType, m_driver.FieldSize, m_driver.MINValueOfField,
                            m_driver.MAXValueOfField});
    }
    m_table = number;
    grdFields->setRowCount(rows * fields);
    for (int row = 1; row <= rows; ++row) {
        for (int field = 1; field <= fields; ++field) {
            m_driver.TableNumber = number;
            m_driver.RowNumber = row;
            m_driver.FieldNumber = field;
            if (m_driver.ReadTable() != kassio::rc::Ok) {
                // On a failed read, the grid is cut to the lines before this field: row 2, field 3
                // of 4 fields leaves 6 lines.
                grdFields->setRowCount(gridLine(row, field));
                return done(fail(where));
            }
            const FieldInfo &f = m_fields[static_cast<std::size_t>(field - 1)];
            // Unsigned fields wider than 31 bits come back wrapped into the integer.
            const QString type = f.isText ? QStringLiteral("Строка, до %1 симв.").arg(f.size)
                                          : QStringLiteral("Число, %1 байт (%2..%3)")
                                                .arg(f.size)
                                                .arg(f.min)
                                                .arg(f.min < 0 ? qint64(f.max) : qint64(quint32(f.max)));
            const int line = gridLine(row, field);
            grdFields->setItem(line, ColRow, readOnlyItem(QString::number(row)));
            grdFields->setItem(line, ColField, readOnlyItem(QString::number(field)));
            grdFields->setItem(line, ColName, readOnlyItem(f.name));
            grdFields->setItem(line, ColType, readOnlyItem(type));
            grdFields->setItem(line, ColValue, new QTableWidgetItem(m_driver.ValueOfFieldString));
        }
    }
    grdFields->resizeColumnsToContents();
    return done(true);
}

int TfmTables::gridLine(int row, int field) const
{
    const int fields = static_cast<int>(m_fields.size());
    if (m_table == 0 || field < 1 || field > fields || row < 1 || (row - 1) * fields + field > grdFields->rowCount())
        return -1;
    return (row - 1) * fields + field - 1;
}

bool TfmTables::writeValue(int row, int field, const QString &value)
{
    const int line = gridLine(row, field);
    if (line < 0)
        return false;
    clearError();
    const FieldInfo &f = m_fields[static_cast<std::size_t>(field - 1)];
    const QString where = QStringLiteral("Ряд %1, поле %2").arg(row).arg(field);
    m_driver.TableNumber = m_table;
    m_driver.RowNumber = row;
    m_driver.FieldNumber = field;
    m_driver.ValueOfFieldString = value;
    bool ok = true;
    // For a numeric field, the trimmed text must parse as a 64-bit integer and the component must
    // accept it. Either failure sets the message and skips WriteTable.
    if (!f.isText) {
        const qint64 number = value.trimmed().toLongLong(&ok);
        if (!ok)
            lblError->setText(QStringLiteral("%1: \"%2\" не является числом").arg(where, value));
        // Beyond 32 bits the value cannot even be sent.
        else if (!(ok = m_driver.setProperty(PropId::ValueOfFieldInteger, number)))
            lblError->setText(QStringLiteral("%1: число %2 вне допустимого диапазона").arg(where, value));
    }
    // Runs only after those checks pass, so a refused write reports the register's own code.
    if (ok && m_driver.WriteTable() != kassio::rc::Ok)
        ok = fail(where);

    // Show what the register keeps, whatever happened.
    m_driver.TableNumber = m_table;
    m_driver.RowNumber = row;
    m_driver.FieldNumber = field;
    // Set again so that setText below does not re-enter onItemChanged and write the value a second
    // time.
    m_filling = true;
    if (m_driver.ReadTable() == kassio::rc::Ok)
        grdFields->item(line, ColValue)->setText(m_driver.ValueOfFieldString);
    else if (ok)
        ok = fail(where);
    m_filling = false;
    return ok;
}

void TfmTables::onItemChanged(QTableWidgetItem *item)
{
    // Ignores the fill's own changes, other columns, and an empty structure, which would divide by
    // zero below.
    if (m_filling || item->column() != ColValue || m_fields.empty())
        return;
    const int fields = static_cast<int>(m_fields.size());
    writeValue(item->row() / fields + 1, item->row() % fields + 1, item->text());
}

namespace kassio {

void setTablesDialogRunner(TablesDialogRunner r)
{
    // Replaces the runner for later calls of showTablesDialog; an empty runner makes the dialog
    // run with exec again.
    runner() = std::move(r);
}

int showTablesDialog(TKassio &driver, QString *description)
{
    // A runner drives the dialog itself, so it needs widgets but no screen.
    const auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Widgets can be made only when the application is a QApplication and this is its thread.
    const bool widgets = app && QThread::currentThread() == app->thread();
    const QString reason = noWindowReason();
    // When there is a reason to show no window, the dialog is refused unless a runner is set and
    // widgets can be made.
    if (!reason.isEmpty() && !(runner() && widgets)) {
        *description = QStringLiteral("Диалог таблиц недоступен: ") + reason;
        return rc::NoUserInterface;
    }
    // ParentWnd carries a native window id; a window of this program owns the dialog.
    QWidget *parent = driver.ParentWnd ? QWidget::find(static_cast<WId>(static_cast<quint32>(driver.ParentWnd))) : nullptr;
    // When no widget of this program has that id, the active window becomes the parent, which may
    // be none.
    if (!parent)
        parent = QApplication::activeWindow();
    TfmTables dialog(driver, parent);
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
    *description = dialog.loadDescription();
    // The result reflects only the loading of the table list; a failed edit shows in the dialog
    // but does not change it.
    return dialog.loadResult();
}

} // namespace kassio

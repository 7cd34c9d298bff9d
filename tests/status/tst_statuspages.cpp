// The "Состояние" pages in the test bench window against the built-in
// emulator: every listing line for known register states, the failure paths
// (empty memo, result panel, abort lines), "Прервать" and saving.
#include "KassioTestEnv.h"

#include "driver/Driver.h"
#include "driver/TablesDialog.h"
#include "emulator/EmulatedRegister.h"
#include "testbench/pages/status/DeviceStatusPage.h"
#include "testbench/pages/status/FullStatusPage.h"
#include "testbench/shell/SaveFileDialog.h"
#include "testbench/pages/status/StatusListing.h"
#include "testbench/shell/MainForm.h"
#include "testbench/shell/MessageBoxes.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// Drives the two status pages of a TfmMain window that holds only those pages, clicking their
// buttons and comparing the memo's lines with expected listings built by the helpers below. Before
// each test, init factory-resets the emulated register to the default model and builds a fresh
// window. After each test, cleanup destroys the window, frees the driver and empties the save-file
// and tables-dialog hooks, so nothing set by one test reaches the next. Failures are provoked with
// injectFault on a named driver method, and message boxes go to a responder that records them in
// FMessages instead of showing them. Clock and factory number lines are written as placeholders
// and filled in by Resolve just before comparing.
const QString S40 = QLatin1Char(' ') + QString(40, QLatin1Char('-'));
// The full listing's separator is twelve dashes wider than the requests page's; the cash register
// heading of the full listing uses a 54-dash line of its own.
const QString S52 = QLatin1Char(' ') + QString(52, QLatin1Char('-'));

// One "label: value" line of the listings ("%-*s: %s" after a blank).
QString Ln(const QString &label, const QString &value, int width)
{
    // leftJustified pads but never truncates: a label longer than width keeps its length and
    // pushes the colon right. For example Ln("ИНН", "не задан", 26) gives a blank, "ИНН" plus 23
    // spaces, then ": не задан".
    return QLatin1Char(' ') + label.leftJustified(width) + QStringLiteral(": ") + value;
}
// R uses the requests page's 26-column label and F the full listing's 24-column one, so the same
// label yields lines two characters apart; expectations for the full page must use F.
QString R(const char *label, const QString &value) { return Ln(QString::fromUtf8(label), value, 26); }
QString F(const char *label, const QString &value) { return Ln(QString::fromUtf8(label), value, 24); }
// Flag lines use a 33-column label and render the flag as [да] or [нет].
QString B(const char *label, bool flag)
{
    return Ln(QString::fromUtf8(label), flag ? QStringLiteral("[да]") : QStringLiteral("[нет]"), 33);
}

// The sixteen device flags of a fresh emulated register (paper in, two
// decimals), without the two EKLZ lines on a register with an FN.
QStringList DeviceFlags(bool fn)
{
    // Order matters because listings are compared line by line. With fn set the list has 14 lines;
    // without it the two EKLZ lines go in at fixed places, giving 16.
    QStringList lines{B("Увеличенная точность количества", false), B("Бумага на выходе из накопителя", false),
                      B("Бумага на входе в накопитель", false)};
    // The "almost full" EKLZ line sits fourth, between the paper lines and the drawer line.
    if (!fn)
        lines << B("ЭКЛЗ почти заполнена", false);
    lines << B("Денежный ящик открыт", false) << B("Крышка корпуса поднята", false)
          << B("Рычаг термоголовки чека опущен", true) << B("Рычаг термоголовки журнала опущен", false)
          << B("Оптический датчик чека", true) << B("Оптический датчик журнала", false);
    // The "EKLZ present" line sits between the optical sensors and the price-decimals flag.
    if (!fn)
        lines << B("ЭКЛЗ есть", false);
    lines << B("2 знака после запятой в цене", true) << B("Нижний датчик ПД", false) << B("Верхний датчик ПД", false)
          << B("Рулон чековой ленты", true) << B("Рулон контрольной ленты", false);
    return lines;
}

// Every test and helper reaches the emulated register through this call, with the default state
// file, for resets, injected errors and snapshots.
std::shared_ptr<emu::EmulatedRegister> Device()
{
    return emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
}

// The listing's clock and factory number lines depend on the moment and the
// register: the golden text names them {DATE}, {TIME} and {SERIAL}.
QStringList Resolve(QStringList lines)
{
    // Date and time are taken from the driver's Date and Time fields, so Resolve is called only
    // after the click that produced the listing. Only the hours and minutes of the time are
    // compared.
    const QString date = Driver()->Date.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = Driver()->Time.time().toString(QStringLiteral("HH:mm"));
    const QString serial = Device()->snapshot().serialNumber;
    // Every placeholder in every line is replaced, and lines without placeholders pass through
    // unchanged.
    for (QString &line : lines)
        line.replace(QLatin1String("{DATE}"), date)
            .replace(QLatin1String("{TIME}"), time)
            .replace(QLatin1String("{SERIAL}"), serial);
    return lines;
}

QString RegisterLine(int number, const QString &name, const QString &value)
{
    // The number is right-aligned in three columns after a blank, and the name is padded to 44.
    // RegisterLine(5, name, "0,00") gives "   5." + name padded to 44 + " : 0,00", which is the
    // prefix interruptDuringCashRegisters waits for.
    return QStringLiteral(" %1.%2 : %3").arg(number, 3).arg(name.leftJustified(44), value);
}

// The tables section of the full listing, from the model's catalogue.
QStringList CatalogueTables(int modelId)
{
    // The tables block opens with a blank line, then a separator, the heading and another
    // separator.
    QStringList lines{QString(), S52, QStringLiteral(" ТАБЛИЦЫ:"), S52};
    // Tables appear in catalogue order. Each gets a blank line, a separator, a header with its row
    // and field counts, a column caption and a separator, then one line per field for every row,
    // and a separator after each row.
    for (const emu::TableDef &t : emu::findModel(modelId)->tables) {
        const int fields = static_cast<int>(t.fields.size());
        lines << QString() << S52
              << QStringLiteral(" ТАБЛИЦА %1. %2. Рядов:%3 Полей:%4").arg(t.number).arg(t.name).arg(t.rows).arg(fields)
              << QStringLiteral(" Ряд.Поле. Наименование:Значение") << S52;
        for (int row = 1; row <= t.rows; ++row) {
            for (int field = 1; field <= fields; ++field) {
                // Listing numbers are 1-based while the field vector is 0-based, hence field - 1.
                const emu::FieldDef &f = t.fields[static_cast<std::size_t>(field - 1)];
                // The expected values are the catalogue's factory values, which matches the
                // factoryReset done before each listing.
                const QVariant v = emu::factoryValue(t, row, field);
                // Row and field are zero-padded to two digits. Row 1, field 3 gives " 01.03.
                // name:value". A text field shows its string and any other field its integer.
                lines << QStringLiteral(" %1.%2. %3:%4")
                             .arg(row, 2, 10, QLatin1Char('0'))
                             .arg(field, 2, 10, QLatin1Char('0'))
                             .arg(f.name, f.isText ? v.toString() : QString::number(v.toLongLong()));
            }
            lines << S52;
        }
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test and calls init before and cleanup after every one. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestStatusPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestListing_data();
    void requestListing();
    void modelParameters();
    void errorDescriptions();
    void requestListEndsAtFailedRead_data();
    void requestListEndsAtFailedRead();
    void failedFirstCallLeavesMemoEmpty_data();
    void failedFirstCallLeavesMemoEmpty();
    void codeTexts();
    void sknoBlock();
    void tablesButtonOpensDialogOverThePage();

    void fullListing();
    void fullListingAborts_data();
    void fullListingAborts();
    void interruptDuringCashRegisters();
    void saveWritesMemoLines();
    void saveFailureShowsError();

private:
    // Splits the memo on '\n'. An empty memo gives one empty string, which is why the
    // serial-number listing counts as exactly one line.
    QStringList MemoLines(QWidget *page) const;
    QPushButton *Button(QWidget *page, const char *name) const;
    // Pages are looked up by class in the window's page list; init verifies that both are present.
    TfmDeviceStatus *RequestsPage() const { return FWindow->Pages().PageByClass<TfmDeviceStatus>(); }
    TfmFullStatus *FullPage() const { return FWindow->Pages().PageByClass<TfmFullStatus>(); }
    // Reads the window's edtResult line edit, where the pages show "(code) text" for the last
    // driver call, such as "(0) Ошибок нет".
    QString PanelResult() const { return FWindow->findChild<QLineEdit *>(QStringLiteral("edtResult"))->text(); }

    // Declared before FWindow, so it is constructed before the window and destroyed after it.
    KassioTestEnv FEnv;
    // Created anew in init and reset in cleanup, so each test gets untouched pages.
    std::unique_ptr<TfmMain> FWindow;
    // Collects every message the code raises. Tests assert it stays empty on paths that must
    // report only through the result panel or the memo.
    QList<TMessage> FMessages;
};

void TestStatusPages::initTestCase()
{
    // Decimal comma and day.month.year: the user's formats are really used.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Every message is answered with Ok, so the code continues as if the user confirmed.
    // initTestCase runs once, so the responder covers the whole run.
    SetMessageResponder([this](const TMessage &message) {
        FMessages.append(message);
        return QMessageBox::Ok;
    });
}

void TestStatusPages::init()
{
    // Each test starts from the default model; tests that need another model reset again
    // themselves.
    QVERIFY(Device()->factoryReset(emu::defaultModelId()));
    FMessages.clear();
    // The window is built from the standard page table filtered down to the two status pages.
    FWindow = std::make_unique<TfmMain>(
        OnlyPages(StandardPageTable(), {QStringLiteral("TfmDeviceStatus"), QStringLiteral("TfmFullStatus")}));
    FWindow->show();
    QVERIFY(RequestsPage());
    QVERIFY(FullPage());
}

void TestStatusPages::cleanup()
{
    // The window goes first and the driver after it. The hooks are replaced with empty functions
    // so a chooser or dialog runner set in one test cannot act in the next.
    FWindow.reset();
    FreeDriver();
    SetSaveFileChooser({});
    kassio::setTablesDialogRunner({});
}

QStringList TestStatusPages::MemoLines(QWidget *page) const
{
    return page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().split(QLatin1Char('\n'));
}

QPushButton *TestStatusPages::Button(QWidget *page, const char *name) const
{
    auto *button = page->findChild<QPushButton *>(QLatin1String(name));
    // qFatal stops the run with the missing object name instead of a later null dereference.
    if (!button)
        qFatal("no button %s", name);
    return button;
}

void TestStatusPages::requestListing_data()
{
    // Each row gives the model to reset to, the objectName of the button to click and the expected
    // lines with {DATE}, {TIME} and {SERIAL} placeholders.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");

    // In the long status the mode value line is indented by two blanks; in shortHead it is
    // indented by one.
    const QStringList longHead{QString(), S40, QStringLiteral(" Запрос состояния:"), S40, QStringLiteral(" Режим: "),
                               QStringLiteral("  4, Закрытая смена"), S40};
    const QStringList identity{R("Последняя закрытая смена", "0")};
    // "0292h, 658" is one value shown in hex and decimal, since 0x292 = 658.
    const QStringList clock{R("Дата", "{DATE}"), R("Время", "{TIME}"), R("Заводской номер", "{SERIAL}"),
                            R("ИНН", "не задан"), S40, R("Флаги кассовой техники", "0292h, 658"), S40};

    // An FN register: no fiscal memory, EKLZ or fiscalization lines; the
    // cash core block without the fiscal memory records.
    QTest::newRow("long status, FN register")
        << 150 << "btnEcrStatus"
        << longHead + QStringList{R("Версия ПО", "D.4"), R("Сборка ПО", "31205"), R("Дата ПО", "15.06.2023"), S40,
                                  R("Подрежим", "0, Бумага есть"), R("Статус режима", "0"), R("Номер ККМ в зале", "1"),
                                  R("Номер документа", "0"), R("Интерфейс подключения", "0, RS-232")}
               + identity + clock + DeviceFlags(true)
               + QStringList{S40, B("Режим АСПД", false), B("Блокировка ККТ по неверному паролю НИ", false), S40};

    // The fiscal memory register adds software lines for the fiscal memory, fiscalization counts
    // and a free-records line between identity and clock. It also keeps the EKLZ flags and ends
    // with a fiscal memory flags block, where "03h, 3" is again hex then decimal.
    QTest::newRow("long status, fiscal memory register")
        << 110 << "btnEcrStatus"
        << longHead
               + QStringList{R("Версия ПО", "A.2"), R("Сборка ПО", "3817"), R("Дата ПО", "15.03.2016"), S40,
                             R("Версия ПО ФП", "A.2"), R("Сборка ПО ФП", "3817"), R("Дата ПО ФП", "15.03.2016"), S40,
                             R("Подрежим", "0, Бумага есть"), R("Статус режима", "0"), R("Номер ККМ в зале", "1"),
                             R("Номер документа", "0"), R("Интерфейс подключения", "0, RS-232"),
                             R("Количество фискализаций", "0"), R("Осталось фискализаций", "16")}
               + identity + QStringList{R("Свободных записей в ФП", "2100")} + clock + DeviceFlags(false)
               + QStringList{S40,
                             R("Флаги ФП", "03h, 3"),
                             S40,
                             B("24 часа в ФП кончились", false),
                             B("Смена в ФП открыта", false),
                             B("Последняя запись в ФП повреждена", false),
                             B("Батарея ФП заряжена более 80 %", true),
                             B("Переполнение ФП", false),
                             B("ФП2 есть", true),
                             B("ФП1 есть", true),
                             S40,
                             B("Режим АСПД", false),
                             B("Блокировка ККТ по неверному паролю НИ", false),
                             B("Повреждены 3 или более записей", false),
                             B("Повреждена запись фискализации", false),
                             R("Тип последней записи ФП", "Фиск./активиз. ЭКЛЗ"),
                             S40};

    // The voltages show a decimal comma because initTestCase sets the Russian locale as default.
    const QStringList shortHead{QString(),
                                S40,
                                QStringLiteral(" Краткий запрос состояния:"),
                                S40,
                                QStringLiteral(" Режим: "),
                                QStringLiteral(" 4, Закрытая смена"),
                                S40,
                                R("Подрежим", "0, Бумага есть"),
                                R("Статус режима", "0"),
                                R("Количество операций в чеке", "0"),
                                R("Напряжение батареи, В", "3,02"),
                                R("Напряжение источника, В", "24,10"),
                                R("Предыдущий режим ККТ", "4"),
                                R("Температура ТПГ", "27")};
    // The short status has the FN flag set, 14 lines, for every model used here.
    const QStringList shortTail = QStringList{R("Результат последней печати", "0"), S40,
                                              R("Флаги кассовой техники", "0292h, 658"), S40}
                                  + DeviceFlags(true) + QStringList{S40};
    // Both short-status rows share head and tail; only model 254 adds the three key-update lines
    // between them.
    QTest::newRow("short status, model 150: no key update lines") << 150 << "btnShortEcrStatus" << shortHead + shortTail;
    // A fresh drive has never needed a key update.
    QTest::newRow("short status, model 254: key update lines")
        << 254 << "btnShortEcrStatus"
        << shortHead
               + QStringList{R("Код ошибки при обновлении ключей", "254, Обновление не производилось, потому что не требуется"),
                             R("Статус обновления ключей", "0, "), R("Кол-во обновленных ключей", "0")}
               + shortTail;

    // On this page the code page line carries the page's name after the number; the full listing's
    // line for model 110 shows only the number.
    QTest::newRow("device parameters")
        << 150 << "btnDeviceMetrics"
        << QStringList{QString(),
                       S40,
                       " Параметры принтера:",
                       S40,
                       " Кодовая страница    : 1251, Русский",
                       " Описание устройства : КАССИО-Ф 01",
                       " Версия протокола    : 1",
                       " Подверсия протокола : 2",
                       " Тип устройства      : 0",
                       " Подтип устройства   : 4",
                       " Модель устройства   : 150"};
    QTest::newRow("driver version") << 150 << "btnDriverVersion"
                                    << QStringList{QString(),          S40,
                                                   " Версия драйвера:", S40,
                                                   " Версия        : 4", " Подверсия     : 13",
                                                   " Релиз         : 0", " Сборка        : 600",
                                                   " Полная версия : 4.13.0.600"};
    // The serial number request writes a single line with no heading or separators.
    QTest::newRow("serial number") << 150 << "btnSerial" << QStringList{R("Заводской номер", "{SERIAL}")};
}

void TestStatusPages::requestListing()
{
    QFETCH(int, model);
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    // Resets to the row's model, overriding the default model init chose.
    QVERIFY(Device()->factoryReset(model));
    TfmDeviceStatus *page = RequestsPage();
    // Button takes a const char*, so the row's name is converted to Latin-1.
    QTest::mouseClick(Button(page, button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(MemoLines(page), Resolve(expected));
    // After the listing is written, the memo's cursor must sit at the very start.
    QCOMPARE(page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->textCursor().position(), 0);
    QVERIFY(FMessages.isEmpty());
}

void TestStatusPages::modelParameters()
{
    TfmDeviceStatus *page = RequestsPage();
    QTest::mouseClick(Button(page, "btnGetModelParams"), Qt::LeftButton);
    const QStringList lines = MemoLines(page);
    // The parameters of model 150 are read, so this relies on init's default model being 150.
    const auto &params = emu::findModel(150)->params;
    // Four heading lines plus one line per model parameter.
    QCOMPARE(lines.size(), 4 + static_cast<int>(params.size()));
    QCOMPARE(lines.mid(0, 4), (QStringList{QString(), S40, QStringLiteral(" Параметры Модели:"), S40}));
    // A boolean value is "[да]"/"[нет]", any other its text; the label is "%4d. %s" in 44 columns.
    QCOMPARE(lines.at(4), Ln(QStringLiteral("   1. Датчик контрольной ленты"), QStringLiteral("[нет]"), 44));
    // This label runs to 48 characters, beyond the 44 columns, so leftJustified adds nothing and
    // ": 9" follows it directly.
    QCOMPARE(lines.at(4 + 11), QStringLiteral("   12. Поле настройки расчета налогов в таблице 1: 9"));
    // The last two lines are parameters 73 and 75, as the model's parameter list numbers them.
    QCOMPARE(lines.at(lines.size() - 2), Ln(QStringLiteral("  73. Номер таблицы параметров ОФД"), QStringLiteral("19"), 44));
    QCOMPARE(lines.last(), Ln(QStringLiteral("  75. Номер таблицы параметров автомата"), QStringLiteral("24"), 44));
}

void TestStatusPages::errorDescriptions()
{
    TfmDeviceStatus *page = RequestsPage();
    QTest::mouseClick(Button(page, "btnErrorList"), Qt::LeftButton);
    const QStringList lines = MemoLines(page);
    // One line per error code from 0 to 255, with the code in two-digit uppercase hex.
    QCOMPARE(lines.size(), 4 + 256);
    QCOMPARE(lines.mid(0, 4), (QStringList{QString(), S40, QStringLiteral(" Описания ошибок"), S40}));
    QCOMPARE(lines.at(4), QStringLiteral(" 00: ") + emu::errorDescription(0));
    // Code 0x5D stands at index 4 + 93, right after the four heading lines.
    QCOMPARE(lines.at(4 + 0x5D), QStringLiteral(" 5D: ") + emu::errorDescription(0x5D));
    QCOMPARE(lines.last(), QStringLiteral(" FF: ") + emu::errorDescription(255));
}

void TestStatusPages::requestListEndsAtFailedRead_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("heading");
    QTest::newRow("model parameters") << "btnGetModelParams" << "ReadModelParam" << " Параметры Модели:";
    QTest::newRow("error descriptions") << "btnErrorList" << "ReadErrorDescription" << " Описания ошибок";
}

void TestStatusPages::requestListEndsAtFailedRead()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(QString, heading);
    // Only the named read method answers 33, so the heading has already been written when the
    // listing reaches the failing read.
    QVERIFY(Device()->injectFault(method, 33, 1));
    TfmDeviceStatus *page = RequestsPage();
    QTest::mouseClick(Button(page, button.toLatin1().constData()), Qt::LeftButton);
    // The listing stops at the first failed read: the heading stays and no item line follows.
    QCOMPARE(MemoLines(page), (QStringList{QString(), S40, heading, S40}));
    // The error is reported only through the result panel, as "(33) " plus its text.
    QVERIFY2(PanelResult().startsWith(QStringLiteral("(33) ")), qPrintable(PanelResult()));
    QVERIFY(FMessages.isEmpty());
}

void TestStatusPages::failedFirstCallLeavesMemoEmpty_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::newRow("long status") << "btnEcrStatus" << "GetECRStatus";
    QTest::newRow("short status") << "btnShortEcrStatus" << "GetShortECRStatus";
    QTest::newRow("device parameters") << "btnDeviceMetrics" << "GetDeviceMetrics";
    // For the model parameters and error descriptions buttons, GetDeviceMetrics is the first call,
    // so its failure comes before any heading is written.
    QTest::newRow("model parameters") << "btnGetModelParams" << "GetDeviceMetrics";
    QTest::newRow("error descriptions") << "btnErrorList" << "GetDeviceMetrics";
    // Not the number of an earlier answer shown as if it had just been read.
    QTest::newRow("serial number") << "btnSerial" << "ReadSerialNumber";
}

void TestStatusPages::failedFirstCallLeavesMemoEmpty()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    TfmDeviceStatus *page = RequestsPage();
    // A serial number request first puts one line in the memo; the empty memo afterwards then
    // proves the failed request cleared it.
    QTest::mouseClick(Button(page, "btnSerial"), Qt::LeftButton);
    QCOMPARE(MemoLines(page).size(), 1);

    QVERIFY(Device()->injectFault(method, 115, 1));
    QTest::mouseClick(Button(page, button.toLatin1().constData()), Qt::LeftButton);
    // The memo is completely empty, without even the heading.
    QCOMPARE(page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText(), QString());
    QCOMPARE(PanelResult(), QStringLiteral("(115) ") + emu::errorDescription(115));
    QVERIFY(FMessages.isEmpty());
    // The button is enabled again after the failure, so the user can retry.
    QVERIFY(Button(page, button.toLatin1().constData())->isEnabled());
}

void TestStatusPages::codeTexts()
{
    QCOMPARE(PortNumToStr(0), QStringLiteral("RS-232"));
    QCOMPARE(PortNumToStr(1), QStringLiteral("USB vCOM"));
    QCOMPARE(PortNumToStr(2), QStringLiteral("TCP сокет (RNDIS, Ethernet, WI-FI, ppp)"));
    QCOMPARE(PortNumToStr(3), QStringLiteral("I2C (Основная плата)"));
    // Any port number without its own text gives the generic unknown-type text.
    QCOMPARE(PortNumToStr(4), QStringLiteral("неизвестный тип"));
    QCOMPARE(FMRecordTypeToStr(0), QStringLiteral("Фиск./активиз. ЭКЛЗ"));
    QCOMPARE(FMRecordTypeToStr(1), QStringLiteral("Сменный итог"));

    // Bit 1 wins over bit 0; the key count sits from bit 2 up.
    QCOMPARE(UpdateKeysStatusToStr(3), QStringLiteral("Требуется срочное обновление"));
    QCOMPARE(UpdateKeysStatusToStr(1), QStringLiteral("Требуется обновление"));
    // 4 << 2 = 16 has neither bit 0 nor bit 1 set, so the result is empty even though the count
    // bits hold 4.
    QCOMPARE(UpdateKeysStatusToStr(4 << 2), QString());
    // (7 << 2) | 1 = 29: the count 7 is taken from bits 2 up and put into the text for error code
    // 0.
    QCOMPARE(UpdateKeysErrorCodeToStr(0, (7 << 2) | 1), QStringLiteral("ОБНОВЛЕНО КЛЮЧЕЙ: 7, ОШИБОК НЕТ"));
    QCOMPARE(UpdateKeysErrorCodeToStr(254, 0), QStringLiteral("Обновление не производилось, потому что не требуется"));
    QCOMPARE(UpdateKeysErrorCodeToStr(255, 0), QStringLiteral("Нет связи с сервером АС ОКП"));
    QCOMPARE(UpdateKeysErrorCodeToStr(35, 0),
             QStringLiteral("Ошибка сервиса обновления ключей проверки кодов маркировки"));
    // A code without its own text, here 99, gives the generic unknown-code text.
    QCOMPARE(UpdateKeysErrorCodeToStr(99, 0), QStringLiteral("Неизвестный код ошибки"));
}

// No emulated model has an SKNO: the block is written from a status answer set by hand.
void TestStatusPages::sknoBlock()
{
    // A bare driver and a standalone memo: the listing is written without any window or emulated
    // device.
    TDriver d;
    // 0x0881 sets bits 0, 7 and 11. The expected lines follow bits 0 to 11 in order, so "Занят",
    // "Смена открыта" and "СКНО исправно" are the three [да] lines.
    d.SKNOStatus = 0x0881; // busy, shift open, SKNO in order
    QPlainTextEdit memo;
    // The Requests kind gives the S40 separators seen in the expected lines.
    TStatusListing L(TListingKind::Requests, &memo);
    TStatusCaps caps;
    caps.FN = true;
    caps.SKNO = true;
    L.AddLongStatus(d, caps);
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    // The last 14 lines are a separator, the status header and twelve bit lines. Unlike B's lines
    // they have no blank and no padding before the colon.
    QCOMPARE(lines.mid(lines.size() - 14),
             (QStringList{S40, "Статус СКНО: 0881h", "Занят: [да]", "СКЗИ: [нет]", "Соединение с сервером: [нет]",
                          "Запрет обслуживания по окончанию сертификата СКЗИ: [нет]",
                          "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам): [нет]",
                          "Запрет обслуживания по переполнению памяти СКНО: [нет]",
                          "Идентификация прошла успешно: [нет]", "Смена открыта: [да]",
                          "Не завершена процедура по переданному документу: [нет]",
                          "Наличие в памяти СКНО не переданных документов: [нет]",
                          "Превышен максимальный размер электронного кассового документа: [нет]",
                          "СКНО исправно: [да]"}));
}

void TestStatusPages::tablesButtonOpensDialogOverThePage()
{
    QWidget *parent = nullptr;
    int tables = 0;
    // The runner stands in for showing the dialog; it records the dialog's parent and how many
    // tables its list holds.
    kassio::setTablesDialogRunner([&](TfmTables &dialog) {
        parent = dialog.parentWidget();
        tables = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"))->count();
    });
    TfmDeviceStatus *page = RequestsPage();
    QTest::mouseClick(Button(page, "btnTables"), Qt::LeftButton);
    // The dialog must be parented to the page's top-level window.
    QCOMPARE(parent, page->window());
    QCOMPARE(tables, static_cast<int>(emu::findModel(150)->tables.size()));
    // A successful open leaves "(0) Ошибок нет" in the result panel.
    QCOMPARE(PanelResult(), QStringLiteral("(0) Ошибок нет"));
}

// A register with fiscal memory and twelve tables: table 13 answers 93 and
// the listing goes on with the registers.
void TestStatusPages::fullListing()
{
    QVERIFY(Device()->factoryReset(110));
    TfmFullStatus *page = FullPage();
    // Interrupt stays disabled until a listing is running.
    QVERIFY(!Button(page, "btnInterrupt")->isEnabled());
    QTest::mouseClick(Button(page, "btnFullEcrStatus"), Qt::LeftButton);

    QStringList expected{QString(), S52, " Полное состояние", S52};
    // The full listing's long status shows the interface as a bare number and labels the flags
    // "Флаги". It adds "Доп. Флаги ФП" and leaves out three flag lines of the requests page.
    expected << QString() << S52 << " Запрос состояния:" << S52 << " Режим: " << " 4, Закрытая смена" << S52
             << F("Версия ПО", "A.2") << F("Сборка ПО", "3817") << F("Дата ПО", "15.03.2016") << S52
             << F("Версия ПО ФП", "A.2") << F("Сборка ПО ФП", "3817") << F("Дата ПО ФП", "15.03.2016") << S52
             << F("Подрежим", "0, Бумага есть") << F("Статус режима", "0") << F("Номер ККМ в зале", "1")
             << F("Номер документа", "0") << F("Интерфейс подключения", "0") << F("Количество фискализаций", "0")
             << F("Осталось фискализаций", "16") << F("Последняя закрытая смена", "0")
             << F("Свободных записей в ФП", "2100") << F("Дата", "{DATE}") << F("Время", "{TIME}")
             << F("Заводской номер", "{SERIAL}") << F("ИНН", "не задан") << S52 << F("Флаги", "0292h, 658") << S52
             << DeviceFlags(false) << S52 << F("Флаги ФП", "03h, 3") << F("Доп. Флаги ФП", "00h, 0") << S52
             << B("24 часа в ФП кончились", false) << B("Смена в ФП открыта", false)
             << B("Последняя запись в ФП повреждена", false) << B("Батарея ФП заряжена более 80 %", true)
             << B("Переполнение ФП", false) << B("ФП2 есть", true) << B("ФП1 есть", true) << S52
             << B("Режим АСПД", false) << B("Повреждены 3 или более записей", false)
             << B("Повреждена запись фискализации", false) << S52;
    // The short status here adds fiscal memory and EKLZ error lines and has no last-print line.
    expected << QString() << S52 << " Краткий запрос состояния:" << S52 << " Режим: " << " 4, Закрытая смена" << S52
             << F("Подрежим", "0, Бумага есть") << F("Статус режима", "0") << F("Количество операций в чеке", "0")
             << F("Напряжение батареи, В", "3,02") << F("Напряжение источника, В", "24,10") << F("Ошибка ФП", "0")
             << F("Ошибка ЭКЛЗ", "0") << F("Предыдущий режим ККТ", "4") << F("Температура ТПГ", "27") << S52
             << F("Флаги", "0292h, 658") << S52 << DeviceFlags(false) << S52;
    // The code page line shows only the number, unlike the requests page.
    expected << QString() << S52 << " Параметры принтера:" << S52 << " Кодовая страница    : 1251"
             << " Описание устройства : КАССИО-К 01" << " Версия протокола    : 1" << " Подверсия протокола : 0"
             << " Тип устройства      : 0" << " Подтип устройства   : 1" << " Модель устройства   : 110";
    // Exactly twelve tables, so the request for table 13 is the one that answers 93 and ends the
    // tables block.
    QCOMPARE(emu::findModel(110)->tables.size(), std::size_t(12));
    expected << CatalogueTables(110);
    // The cash register block opens with a 54-dash line and no separator after the heading's blank
    // line.
    expected << QString() << " ДЕНЕЖНЫЕ РЕГИСТРЫ:" << QLatin1Char(' ') + QString(54, QLatin1Char('-'));
    // All 256 registers, 0 to 255, read "0,00" after the factory reset, with the comma coming from
    // the Russian locale.
    for (int n = 0; n <= 255; ++n)
        expected << RegisterLine(n, emu::cashRegisterName(n), QStringLiteral("0,00"));
    expected << QString() << S52 << " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:" << S52;
    for (int n = 0; n <= 255; ++n)
        expected << RegisterLine(n, emu::operationRegisterName(n), QStringLiteral("0,00"));
    expected << S52;

    const QStringList lines = MemoLines(page);
    expected = Resolve(expected);
    // Comparing line by line first reports the first differing line with both texts. The size
    // comparison after it still catches a listing that is too short or too long.
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i)
        QVERIFY2(lines.at(i) == expected.at(i),
                 qPrintable(QStringLiteral("line %1: \"%2\" instead of \"%3\"").arg(i).arg(lines.at(i), expected.at(i))));
    QCOMPARE(lines.size(), expected.size());
    QVERIFY(!Button(page, "btnInterrupt")->isEnabled());
    QVERIFY(Button(page, "btnFullEcrStatus")->isEnabled());
}

void TestStatusPages::fullListingAborts_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("lineBefore");
    const QString aborted = QStringLiteral("Operation aborted");
    // Each row gives the method that fails, its code, the expected final line and the heading
    // after which only separators may stand before that line.
    QTest::newRow("first call") << "GetDeviceMetrics" << 115 << aborted << " Полное состояние";
    QTest::newRow("a table's structure") << "GetTableStruct" << 115 << aborted << " ТАБЛИЦЫ:";
    // 93 ends the tables only for a table that does not exist, not inside one.
    QTest::newRow("93 inside a table") << "ReadTable" << 93 << aborted << " Ряд.Поле. Наименование:Значение";
    // A cash register failure ends with a bracketed Russian line holding the code and its
    // description, not "Operation aborted".
    QTest::newRow("cash register")
        << "GetCashReg" << 115
        << QStringLiteral("<Прервано в результате ошибки: 115 %1>").arg(emu::errorDescription(115))
        << QString(QLatin1Char(' ') + QString(54, QLatin1Char('-')));
    QTest::newRow("operation register") << "GetOperationReg" << 115 << aborted << " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:";
}

void TestStatusPages::fullListingAborts()
{
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(QString, lastLine);
    QFETCH(QString, lineBefore);
    QVERIFY(Device()->injectFault(method, code, 1));
    TfmFullStatus *page = FullPage();
    QTest::mouseClick(Button(page, "btnFullEcrStatus"), Qt::LeftButton);
    const QStringList lines = MemoLines(page);
    QCOMPARE(lines.last(), lastLine);
    // Separators may stand between the heading and the failure.
    const int before = lines.lastIndexOf(lineBefore);
    QVERIFY2(before >= 0, qPrintable(lineBefore));
    // Every line between the anchor and the final line must be an S52 separator; when the anchor
    // is the line right before the last, the loop does not run.
    for (int i = before + 1; i < lines.size() - 1; ++i)
        QVERIFY2(lines.at(i) == S52, qPrintable(lines.at(i)));
    QVERIFY(FMessages.isEmpty());
    // The interrupt button is disabled again after an abort.
    QVERIFY(!Button(page, "btnInterrupt")->isEnabled());
}

void TestStatusPages::interruptDuringCashRegisters()
{
    TfmFullStatus *page = FullPage();
    auto *memo = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    QPushButton *interrupt = Button(page, "btnInterrupt");
    bool pressed = false;
    bool enabledWhilePressed = false;
    // Cash register lines are the first in the listing to start with three blanks and "5."; table
    // lines are zero-padded as " 05.". The pressed flag stops a second click on operation register
    // 5.
    connect(memo, &QPlainTextEdit::textChanged, this, [&] {
        if (pressed || !memo->document()->lastBlock().text().startsWith(QStringLiteral("   5.")))
            return;
        pressed = true;
        // Records that Interrupt is enabled while the listing is running.
        enabledWhilePressed = interrupt->isEnabled();
        // Queued like a user's click: it arrives while the listing lets messages through.
        QMetaObject::invokeMethod(interrupt, &QPushButton::click, Qt::QueuedConnection);
    });
    QTest::mouseClick(Button(page, "btnFullEcrStatus"), Qt::LeftButton);
    // Disconnects so the second listing in this test cannot trigger another click.
    disconnect(memo, nullptr, this, nullptr);

    QVERIFY(pressed);
    QVERIFY(enabledWhilePressed);
    const QStringList lines = MemoLines(page);
    QCOMPARE(lines.last(), QStringLiteral("<Прервано пользователем>"));
    // The queued click is handled before register 6 is read, so the user-abort line comes directly
    // after register 5.
    QCOMPARE(lines.at(lines.size() - 2), RegisterLine(5, emu::cashRegisterName(5), QStringLiteral("0,00")));
    QVERIFY(!lines.contains(QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:")));
    QVERIFY(!interrupt->isEnabled());

    // The next listing starts with the flag cleared.
    QVERIFY(Device()->injectFault(QStringLiteral("GetCashReg"), 115, 1));
    QTest::mouseClick(Button(page, "btnFullEcrStatus"), Qt::LeftButton);
    // The second listing runs past register 5 into the injected error, so it ends with the error
    // line rather than the user abort.
    QVERIFY(MemoLines(page).last().startsWith(QStringLiteral("<Прервано в результате ошибки: 115 ")));
}

void TestStatusPages::saveWritesMemoLines()
{
    // The temporary directory and its contents are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("status.txt"));
    TfmFullStatus *page = FullPage();
    // The injected error cuts the listing short, so the saved text is an aborted memo.
    QVERIFY(Device()->injectFault(QStringLiteral("GetCashReg"), 115, 1));
    QTest::mouseClick(Button(page, "btnFullEcrStatus"), Qt::LeftButton);
    const QStringList lines = MemoLines(page);

    QString offered;
    // Returning an empty path counts as cancelling: nothing is written. The chooser also captures
    // the filter the page offers.
    SetSaveFileChooser([&](QWidget *, const QString &filter) {
        offered = filter;
        return QString(); // cancelled
    });
    QTest::mouseClick(Button(page, "btnSaveToFile"), Qt::LeftButton);
    QCOMPARE(offered, QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*.*)"));
    QVERIFY(!QFile::exists(file));

    // The second chooser returns the path, so this click writes the file.
    SetSaveFileChooser([&](QWidget *, const QString &) { return file; });
    QTest::mouseClick(Button(page, "btnSaveToFile"), Qt::LeftButton);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is UTF-8 with CRLF after every line, the last one included. Memo lines {"", " x"}
    // become "\r\n x\r\n".
    QCOMPARE(QString::fromUtf8(saved.readAll()), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QVERIFY(FMessages.isEmpty());
}

void TestStatusPages::saveFailureShowsError()
{
    QTemporaryDir dir;
    // The path points into a subdirectory that does not exist, so writing fails. Exactly one
    // message, starting with the quoted path, must appear, and no file is created.
    const QString file = dir.filePath(QStringLiteral("missing/status.txt"));
    SetSaveFileChooser([&](QWidget *, const QString &) { return file; });
    QTest::mouseClick(Button(FullPage(), "btnSaveToFile"), Qt::LeftButton);
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages.first().text.startsWith(QStringLiteral("Ошибка записи файла \"%1\": ").arg(file)),
             qPrintable(FMessages.first().text));
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(TestStatusPages)
#include "tst_statuspages.moc"

/*
 * Builds a modal list of check boxes, one per entry of the Reasons table, each tagged with its
 * bit, and converts between their states and a 32-bit reason code. SetCode fills the boxes and
 * sets aside bits that have no box, Choose shows the dialog, and GetCode rebuilds the value from
 * the boxes plus those bits. An event filter on the built children sends every wheel turn to the
 * scroll area and makes a left click on a caption toggle its box. One dialog per program lives in
 * a function-local static; TReasonCodesInstance installs it or a maker for it, and ReasonCodes()
 * hands it out.
 */
#include "common/ReasonCodesDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace {

// The reasons in the FFD list order; the number in a caption is bit + 1.
constexpr TReasonCode Reasons[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "1. Замена фискального накопителя")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "2. Замена оператора фискальных данных")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "3. Изменение наименования пользователя контрольно-кассовой техники")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "4. Изменение адреса и (или) места установки (применения) контрольно-кассовой техники")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "5. Перевод ККТ из автономного режима в режим передачи данных")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "6. Перевод ККТ из режима передачи данных в автономный режим")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "7. Изменение версии модели ККТ")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "8. Изменение перечня систем налогообложения, применяемых при осуществлении расчетов")},
    {8, QT_TRANSLATE_NOOP("KassioTest", "9. Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ")},
    {9, QT_TRANSLATE_NOOP("KassioTest", "10. Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)")},
    {10, QT_TRANSLATE_NOOP("KassioTest", "11. Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "12. Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО")},
    {12, QT_TRANSLATE_NOOP("KassioTest", "13. Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО")},
    {13, QT_TRANSLATE_NOOP("KassioTest", "14. Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, позволяющий печатать кассовый чек и БСО")},
    {14, QT_TRANSLATE_NOOP("KassioTest", "15. Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО)")},
    {15, QT_TRANSLATE_NOOP("KassioTest", "16. Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента")},
    {16, QT_TRANSLATE_NOOP("KassioTest", "17. Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента")},
    {17, QT_TRANSLATE_NOOP("KassioTest", "18. Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр")},
    {18, QT_TRANSLATE_NOOP("KassioTest", "19. Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр")},
    {19, QT_TRANSLATE_NOOP("KassioTest", "20. Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей")},
    {20, QT_TRANSLATE_NOOP("KassioTest", "21. Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей")},
    {21, QT_TRANSLATE_NOOP("KassioTest", "22. Изменение версии ФФД")},
    {31, QT_TRANSLATE_NOOP("KassioTest", "32. Иные причины")},
};

// Source text of the title; only the test bench form passes it through the catalogue.
const char *const Caption = QT_TRANSLATE_NOOP("KassioTest", "Коды причин изменения сведений о ККТ");
// Also the starting width given by the resize at the end of CreateControls.
constexpr int MinimumWidth = 736;
// The label beside a box toggles it, like the box's own caption would.
constexpr char LabelOfBox[] = "kassioLabelOfBox";

// Owns the program's one dialog; empty until a holder supplies it or ReasonCodes() runs the maker,
// and reset when the holder is destroyed.
std::unique_ptr<TfmReasonCodes> &Instance()
{
    static std::unique_ptr<TfmReasonCodes> dialog;
    return dialog;
}

// How to make the dialog while an instance holder lives and it is not made yet.
TReasonCodesInstance::TMaker &Maker()
{
    static TReasonCodesInstance::TMaker maker;
    return maker;
}

} // namespace

// No save callback is stored, so the destructor saves nothing for the wizard's form.
TfmReasonCodes::TfmReasonCodes(QWidget *parent)
    : QDialog(parent)
{
    CreateControls(false);
}

TfmReasonCodes::TfmReasonCodes(TTestBenchForm form, QWidget *parent)
    : QDialog(parent)
    , FSaveStates(std::move(form.Save))
{
    // Restore runs only after the controls exist and carry their object names.
    CreateControls(true);
    if (form.Restore)
        form.Restore(*this);
}

TfmReasonCodes::~TfmReasonCodes()
{
    // Saves while the child widgets still exist, before QDialog's destructor deletes them.
    if (FSaveStates)
        FSaveStates(*this);
}

void TfmReasonCodes::CreateControls(bool translated)
{
    // Translated captions go through the test bench catalogue's context; otherwise the Russian
    // source literals are decoded as UTF-8.
    const auto text = [translated](const char *source) {
        return translated ? QCoreApplication::translate("KassioTest", source) : QString::fromUtf8(source);
    };
    setObjectName(QStringLiteral("fmReasonCodes"));
    setWindowFlag(Qt::Tool);
    setWindowTitle(text(Caption));
    setMinimumWidth(MinimumWidth);

    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("pnlReasons"));
    auto *rows = new QVBoxLayout(contents);
    // i numbers the rows, not the bits: object names run chk0 to chk22, and chk22 is the box
    // tagged 31, since bits 22 to 30 have no row.
    for (int i = 0; const TReasonCode &reason : Reasons) {
        auto *row = new QHBoxLayout;
        auto *box = new QCheckBox(contents);
        box->setObjectName(QStringLiteral("chk%1").arg(i++));
        // The tag is the bit that FindCheckBox and GetCode read back.
        box->setProperty("tag", reason.bit);
        // A check box cannot wrap its caption: a word-wrapping label carries it.
        auto *label = new QLabel(text(reason.caption), contents);
        label->setWordWrap(true);
        // Links the label to its box for the click-to-toggle in eventFilter.
        label->setProperty(LabelOfBox, QVariant::fromValue<QObject *>(box));
        // The box has no text of its own, so its accessible name comes from the caption.
        box->setAccessibleName(label->text());
        // Top alignment keeps the box beside the first line of a wrapped caption, while stretch 1
        // gives the label the rest of the width.
        row->addWidget(box, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        rows->addLayout(row);
    }
    // Packs the rows at the top when the area is taller than the list.
    rows->addStretch();

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    // Resizable contents follow the viewport width, so labels wrap rather than scroll sideways.
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setWidget(contents);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlBottom"));
    auto *buttons = new QHBoxLayout(panel);
    btnOk = new QPushButton(QStringLiteral("OK"), panel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(btnOk);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox, 1);
    layout->addWidget(panel);

    // The wheel anywhere over the dialog scrolls the box by its own rule.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Centres the starting size on the primary screen's free area; with no screen the dialog keeps
    // its default position.
    resize(MinimumWidth, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

QCheckBox *TfmReasonCodes::FindCheckBox(int Bit) const
{
    // Linear search over the boxes; null for bits 22 to 30 and for any bit outside the table.
    for (QCheckBox *box : ScrollBox->widget()->findChildren<QCheckBox *>())
        if (box->property("tag").toInt() == Bit)
            return box;
    return nullptr;
}

void TfmReasonCodes::SetCode(quint32 Value)
{
    // Cleared first so bits from an earlier call cannot linger. Example: Value = 1 | 1u << 25
    // checks the bit 0 box and leaves FHiddenBits = 1u << 25.
    FHiddenBits = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const bool set = (Value >> bit) & 1u;
        if (QCheckBox *box = FindCheckBox(bit))
            box->setChecked(set);
        else if (set)
            FHiddenBits |= 1u << bit;
    }
}

quint32 TfmReasonCodes::GetCode() const
{
    // Continuing the example: clearing the bit 0 box and checking the bit 31 box gives 0x80000000
    // | 0x02000000 = 0x82000000.
    quint32 value = FHiddenBits;
    for (const QCheckBox *box : ScrollBox->widget()->findChildren<QCheckBox *>())
        if (box->isChecked())
            value |= 1u << box->property("tag").toInt();
    return value;
}

std::optional<quint32> TfmReasonCodes::Choose(quint32 Value)
{
    SetCode(Value);
    // Any close other than OK (Esc, the title-bar button) gives nothing; the boxes keep what the
    // user left until the next SetCode.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return GetCode();
}

void TfmReasonCodes::ScrollByWheel(const QWheelEvent &event)
{
    // Shift picks the horizontal bar but still reads the vertical delta; a notch away from the
    // user (+120) moves the bar 120 units back, and setValue clamps to the bar's range.
    QScrollBar *bar = event.modifiers().testFlag(Qt::ShiftModifier) ? ScrollBox->horizontalScrollBar()
                                                                    : ScrollBox->verticalScrollBar();
    bar->setValue(bar->value() - event.angleDelta().y());
}

void TfmReasonCodes::wheelEvent(QWheelEvent *event)
{
    ScrollByWheel(*event);
    // Accepting keeps the wheel from reaching the parent window.
    event->accept();
}

bool TfmReasonCodes::eventFilter(QObject *watched, QEvent *event)
{
    // Every wheel event over a filtered child is consumed, so neither the scroll area's own wheel
    // handling nor the boxes see it.
    if (event->type() == QEvent::Wheel) {
        ScrollByWheel(*static_cast<QWheelEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Widgets without the property yield a null object, so only captions toggle; returning
        // true keeps the label from handling the release itself.
        if (auto *box = qobject_cast<QCheckBox *>(watched->property(LabelOfBox).value<QObject *>())) {
            box->toggle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TReasonCodesInstance::TReasonCodesInstance(std::unique_ptr<TfmReasonCodes> dialog)
{
    // Only one holder may exist at a time; checked in debug builds only.
    Q_ASSERT(!Instance() && !Maker());
    Instance() = std::move(dialog);
}

TReasonCodesInstance::TReasonCodesInstance(TMaker maker)
{
    Q_ASSERT(!Instance() && !Maker());
    Maker() = std::move(maker);
}

TReasonCodesInstance::~TReasonCodesInstance()
{
    // Destroyed here, while the application still exists (the test bench
    // form saves its states now, if it was ever made).
    Maker() = nullptr;
    Instance().reset();
}

TfmReasonCodes *ReasonCodes()
{
    // The maker is taken out before it runs, so it runs at most once; if it returns null, later
    // calls return null too.
    if (!Instance() && Maker())
        Instance() = std::exchange(Maker(), nullptr)();
    return Instance().get();
}

std::span<const TReasonCode> ReasonCodeList()
{
    return Reasons;
}

QString WithoutReasonNumber(const QString &Caption)
{
    // With no blank, indexOf gives -1 and the whole text comes back; "3. X" gives "X".
    return Caption.mid(Caption.indexOf(QLatin1Char(' ')) + 1);
}

QString ReasonCodeText(int Bit)
{
    // Uses the untranslated captions; a bit not in the table gives an empty string.
    for (const TReasonCode &reason : Reasons)
        if (reason.bit == Bit)
            return WithoutReasonNumber(QString::fromUtf8(reason.caption));
    return {};
}

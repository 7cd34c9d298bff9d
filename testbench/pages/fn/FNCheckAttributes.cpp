/*
 * Sets receipt attributes: plain texts sent by driver commands, correction data sent as separate
 * tags, and three composite (STLV) tags for customer data, operation data and industry data.
 * Customer and industry members are kept as TMember entries, each holding a tag, its use box and a
 * lambda that reads the current value. The sending code therefore loops over the entries without
 * knowing whether the value comes from an edit, a date or a combo. Each composite follows the same
 * order: BeginSTLVTag, then one Add call per checked member, then the Send call for the same tag.
 */
#include "testbench/pages/fn/FNCheckAttributes.h"

#include "common/Tlv.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FnLists.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

KASSIO_PAGE_FACTORY(TfmFNCheckAttributes)

namespace {

namespace tag = kassio::tag;

// Dates are sent as text: 4 April 2000 becomes "04.04.2000".
QString DateText(const QDateEdit *Edit) { return Edit->date().toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

TfmFNCheckAttributes::TfmFNCheckAttributes(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Атрибуты чека"));
    TPageForm form(this);

    // The commands on top, the attributes in sheets below them.
    form.Buttons(4);
    auto btnFnSendCustomerEmail = form.Button("btnFnSendCustomerEmail", KassioTest::tr("Передать e-mail (тел.) покупателя"),
                                              QStringLiteral("FNSendCustomerEmail"));
    auto btnSendSenderEmail = form.Button("btnSendSenderEmail", KassioTest::tr("Передать e-mail отправителя"),
                                          QStringLiteral("FNSendSenderEmail"));
    auto btnSendUserAttribute = form.Button("btnSendUserAttribute", KassioTest::tr("Передать доп. реквизит пользователя"),
                                            QStringLiteral("FNSendUserAttribute"));
    auto btnSendCorrectionData = form.Button("btnSendCorrectionData", KassioTest::tr("Передать данные коррекции"));
    auto btnSendCustomerData = form.Button("btnSendCustomerData", KassioTest::tr("Передать сведения о покупателе"));
    auto btnSendOperationRequisite = form.Button("btnSendOperationRequisite", KassioTest::tr("Передать операционный реквизит"));
    auto btnSendIndustryRequisite = form.Button("btnSendIndustryRequisite", KassioTest::tr("Передать рекв. чека"));
    auto btnSendIndustryRequisiteOperation = form.Button("btnSendIndustryRequisiteOperation",
                                                         KassioTest::tr("Передать рекв. предмета расчета"));

    // A member's edit with its box in front of it: only checked members are sent.
    const auto useBox = [](const QString &name) {
        auto *box = new QCheckBox;
        box->setObjectName(name);
        box->setChecked(true);
        return box;
    };

    form.Band();
    form.Sheet(KassioTest::tr("Атрибуты"));
    edtCustomerEmail = form.Edit("edtCustomerEmail", KassioTest::tr("E-mail или Тел. покупателя:"), QStringLiteral("+71234567890"))
                           .MaxLength(64)
                           .Binds(&TKassio::CustomerEmail, "CustomerEmail");
    edtSenderEmail = form.Edit("edtSenderEmail", KassioTest::tr("E-mail отправителя:"), QStringLiteral("sender@example.org"))
                         .MaxLength(64)
                         .Binds(&TKassio::EmailAddress, "EmailAddress");
    edtUserAttributeName = form.Edit("edtUserAttributeName", KassioTest::tr("Имя доп. реквизита пользователя:"))
                               .MaxLength(64)
                               .Binds(&TKassio::UserAttributeName, "UserAttributeName");
    edtUserAttributeValue = form.Edit("edtUserAttributeValue", KassioTest::tr("Значение доп. реквизита пользователя:"))
                                .MaxLength(256)
                                .Binds(&TKassio::UserAttributeValue, "UserAttributeValue");

    form.Sheet(KassioTest::tr("Коррекция"));
    form.Note(KassioTest::tr("Атрибуты чека коррекции"));
    // The item index is the correction type value itself: 0 or 1 is sent as a byte by the
    // correction button.
    cbCorrectionType = form.Combo("cbCorrectionType", KassioTest::tr("Тип коррекции:"),
                                  {KassioTest::tr("0. Cамостоятельно "), KassioTest::tr("1. По предписанию")});
    edtDocNumber = form.Edit("edtDocNumber", KassioTest::tr("Номер предписания налог. органа:"), QStringLiteral("0")).MaxLength(32);
    dtpDate = form.Date("dtpDate", KassioTest::tr("Дата док-та основания корр.:"), QDate(2020, 4, 4));

    form.Sheet(KassioTest::tr("Покупатель"));
    form.Note(KassioTest::tr("Сведения о покупателе (ФФД 1.2)"));
    // The Digits rule receives maxLength as its digit limit. Any other rule only sets the edit's
    // maximum length.
    const auto member = [&](const char *box, const char *edit, const QString &label, int tag, int maxLength,
                            TFieldRule rule = TFieldRule::Any) {
        QCheckBox *use = useBox(QLatin1String(box));
        TFieldEdit *field = form.Edit(edit, label, {}, use);
        if (rule == TFieldRule::Digits)
            SetFieldRule(field, label, TFieldRule::Digits, maxLength);
        else
            field->setMaxLength(maxLength);
        return std::pair{use, field};
    };
    {
        auto [use, edit] = member("chkCustomer", "edtCustomer", KassioTest::tr("Покупатель:"), tag::Customer, 256);
        // The lambda captures the edit pointer and reads the text at send time, not at
        // construction.
        FCustomer << TMember{tag::Customer, use, [e = edit] { return e->text(); }};
    }
    {
        auto [use, edit] = member("chkCustomerINN", "edtCustomerINN", KassioTest::tr("ИНН покупателя:"), tag::CustomerInn, 12,
                                  TFieldRule::Digits);
        FCustomer << TMember{tag::CustomerInn, use, [e = edit] { return e->text(); }};
    }
    {
        QCheckBox *use = useBox(QStringLiteral("chkCustomerBirthday"));
        QDateEdit *date = NewDateEdit("dtCustomerBirthday", QDate(2000, 4, 4));
        form.Row(KassioTest::tr("Д.р.. покупателя:"), RowOf({date, use}));
        FCustomer << TMember{tag::CustomerBirthday, use, [date] { return DateText(date); }};
    }
    {
        auto [use, edit] = member("chkCustomerOrigin", "edtCustomerOrigin", KassioTest::tr("Гражданство:"), tag::CustomerCitizenship, 3,
                                  TFieldRule::Digits);
        // Defaults to country code 643. Up to three digits are allowed.
        edit->setText(QStringLiteral("643"));
        edit->setToolTip(KassioTest::tr("Код страны происхождения (до 3-х цифр)"));
        FCustomer << TMember{tag::CustomerCitizenship, use, [e = edit] { return e->text(); }};
    }
    {
        QCheckBox *use = useBox(QStringLiteral("chkCustomerDocumentType"));
        auto *types = new QComboBox;
        types->setObjectName(QStringLiteral("cbCustomerDocumentType"));
        // The combo holds codes. CodeOf gives the selected one, which is sent as decimal text.
        FillCodes(types, CustomerDocumentTypes());
        types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        types->setMinimumContentsLength(12);
        // The box stays narrow, about 12 characters, while its popup list is wide enough to show
        // long document names.
        types->view()->setMinimumWidth(1600);
        form.Row(KassioTest::tr("Вид док-та, удост. личность:"), RowOf({types, use}));
        FCustomer << TMember{tag::CustomerDocumentType, use, [types] { return QString::number(CodeOf(types)); }};
    }
    form.Sheet(KassioTest::tr("Покупатель 2"));
    {
        auto [use, edit] = member("chkCustomerDocumentData", "edtCustomerDocumentData", KassioTest::tr("Данные док-та, удост. личность:"),
                                  tag::CustomerDocumentData, 64);
        FCustomer << TMember{tag::CustomerDocumentData, use, [e = edit] { return e->text(); }};
    }
    {
        auto [use, edit] = member("chkCustomerAddress", "edtCustomerAddress", KassioTest::tr("Адрес покупателя:"), tag::CustomerAddress, 256);
        FCustomer << TMember{tag::CustomerAddress, use, [e = edit] { return e->text(); }};
    }

    form.Sheet(KassioTest::tr("Операция"));
    form.Note(KassioTest::tr("Операционный реквизит чека (ФФД 1.2)"));
    // The operation members stay separate fields rather than TMember entries, because the
    // identifier is sent as a byte and the date-time as Unix time, not as text.
    chkOperationID = useBox(QStringLiteral("chkOperationID"));
    // The identifier is a byte: 0 to 255.
    edtOperationID = form.Edit("edtOperationID", KassioTest::tr("Ид. операции:"), QStringLiteral("0"), chkOperationID).Range(0, 255);
    chkOperationData = useBox(QStringLiteral("chkOperationData"));
    edtOperationData = form.Edit("edtOperationData", KassioTest::tr("Данные операции:"), {}, chkOperationData).MaxLength(64);
    chkOperationDateTime = useBox(QStringLiteral("chkOperationDateTime"));
    dtOperationDate = NewDateEdit("dtOperationDate", QDate(2000, 4, 4));
    dtOperationTime = NewTimeEdit("dtOperationTime", QTime(0, 0));
    form.Row(KassioTest::tr("Дата, время операции:"), RowOf({dtOperationDate, dtOperationTime, chkOperationDateTime}));

    form.Sheet(KassioTest::tr("Отрасль"));
    form.Note(KassioTest::tr("Отраслевой реквизит (ФФД 1.2)"));
    {
        auto [use, edit] = member("chkFOIV", "edtFOIV", KassioTest::tr("Ид. ФОИВ:"), tag::FoivId, 3);
        edit->setText(QStringLiteral("001"));
        FIndustry << TMember{tag::FoivId, use, [e = edit] { return e->text(); }};
    }
    {
        QCheckBox *use = useBox(QStringLiteral("chkIndustryDocDate"));
        QDateEdit *date = NewDateEdit("dtIndustryDocDate", QDate(2020, 4, 4));
        form.Row(KassioTest::tr("Дата док-та основан.:"), RowOf({date, use}));
        FIndustry << TMember{tag::BasisDocumentDate, use, [date] { return DateText(date); }};
    }
    {
        auto [use, edit] = member("chkIndustryDocNumber", "edtIndustryDocNumber", KassioTest::tr("№ док-та основания:"),
                                  tag::BasisDocumentNumber, 32);
        FIndustry << TMember{tag::BasisDocumentNumber, use, [e = edit] { return e->text(); }};
    }
    {
        auto [use, edit] = member("chkIndustryReqValue", "edtIndustryReqValue", KassioTest::tr("Значение отрасл. рекв:"),
                                  tag::IndustryValue, 256);
        FIndustry << TMember{tag::IndustryValue, use, [e = edit] { return e->text(); }};
    }

    // Runs on each change and once now, so the document number edit matches the initial type.
    connect(cbCorrectionType, &QComboBox::currentIndexChanged, this, [this] { UpdateCorrection(); });
    UpdateCorrection();

    btnFnSendCustomerEmail.Command(TCommand(&TKassio::FNSendCustomerEmail).Sends({edtCustomerEmail}));
    btnSendSenderEmail.Command(TCommand(&TKassio::FNSendSenderEmail).Sends({edtSenderEmail}));
    btnSendUserAttribute.Command(TCommand(&TKassio::FNSendUserAttribute).Sends({edtUserAttributeName, edtUserAttributeValue}));
    // The type is sent as a byte tag. The basis number follows only for type 1, while the basis
    // date is always sent, at midnight of the chosen day.
    btnSendCorrectionData.Call([this] {
        TDriver &d = *Driver();
        d.TagNumber = tag::CorrectionType;
        d.TagType = kassio::tlv::typecode::Byte;
        d.TagValueInt = cbCorrectionType->currentIndex();
        Check(d.FNSendTag());
        if (cbCorrectionType->currentIndex() == 1)
            d.SendTagStr(tag::BasisNumber, edtDocNumber->text());
        d.SendTagUnixTime(tag::BasisDate, QDateTime(dtpDate->date(), QTime(0, 0)));
    });
    btnSendCustomerData.Call([this] { SendCustomerData(); });
    btnSendOperationRequisite.Call([this] { SendOperationRequisite(); });
    btnSendIndustryRequisite.Call([this] { SendIndustryRequisite(false); });
    btnSendIndustryRequisiteOperation.Call([this] { SendIndustryRequisite(true); });
}

void TfmFNCheckAttributes::UpdateCorrection() { edtDocNumber->setEnabled(cbCorrectionType->currentIndex() == 1); }

// Members are added in FCustomer order. If no box is checked, an empty composite is begun and
// sent.
void TfmFNCheckAttributes::SendCustomerData()
{
    TDriver &d = *Driver();
    d.BeginSTLVTag(tag::CustomerData);
    for (const TMember &m : std::as_const(FCustomer))
        if (m.Use->isChecked())
            d.AddTagStr(m.Tag, m.Text());
    d.SendSTLVTag(tag::CustomerData);
}

void TfmFNCheckAttributes::SendOperationRequisite()
{
    // The identifier's tag holds one byte: a larger number is refused here,
    // before the composite is begun.
    bool ok = true;
    // With the box off, id is 0 and ok stays true, so no error is raised. Text such as "300"
    // throws here, before BeginSTLVTag, so no composite is left half built.
    const int id = chkOperationID->isChecked() ? edtOperationID->text().toInt(&ok) : 0;
    if (!ok || id < 0 || id > 255)
        throw EKassioError(KassioTest::tr("Ид. операции: число от 0 до 255"));
    TDriver &d = *Driver();
    d.BeginSTLVTag(tag::OperationAttribute);
    if (chkOperationID->isChecked())
        d.AddTagByte(tag::OperationId, id);
    if (chkOperationData->isChecked())
        d.AddTagStr(tag::OperationData, edtOperationData->text());
    if (chkOperationDateTime->isChecked())
        d.AddTagUnixTime(tag::OperationDateTime, QDateTime(dtOperationDate->date(), dtOperationTime->time()));
    d.SendSTLVTag(tag::OperationAttribute);
}

// The receipt's industry attribute is one composite; the position's is a
// composite on a register with the cash-core capability, otherwise each
// member bound to the position on its own.
void TfmFNCheckAttributes::SendIndustryRequisite(bool Position)
{
    TDriver &d = *Driver();
    // Without the cash-core capability, each checked member is sent on its own, bound to the
    // position, and no composite is built.
    if (Position && !d.CapCashCore()) {
        for (const TMember &m : std::as_const(FIndustry))
            if (m.Use->isChecked())
                d.SendTagStrOperation(m.Tag, m.Text());
        return;
    }
    // The composite tag depends only on whether it goes with the position or with the receipt.
    const int composite = Position ? tag::ItemIndustryAttribute : tag::ReceiptIndustryAttribute;
    d.BeginSTLVTag(composite);
    for (const TMember &m : std::as_const(FIndustry))
        if (m.Use->isChecked())
            d.AddTagStr(m.Tag, m.Text());
    // The position's composite goes through the operation variant, the receipt's through the plain
    // send.
    Position ? d.SendSTLVTagOperation(composite) : d.SendSTLVTag(composite);
}

/*
 * Builds the agent page: seven agent-kind boxes whose checked states become bits of the agent
 * sign, two table-driven sets of tag fields, the supplier INN, and a radio pair that picks
 * position or document mode. Each send button reads the controls at click time through AgentTags()
 * and passes the result to the position or document routine that the radio pair selects.
 * UpdateView disables the supplier name, the supplier INN and the INN button in document mode. It
 * runs after construction, on each toggle of the radio pair, from UpdatePage, and whenever buttons
 * are re-enabled.
 */
#include "testbench/pages/fn/FNAgent.h"

#include "common/Tlv.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

KASSIO_PAGE_FACTORY(TfmFNAgent)

namespace {

// One row of a field table: the tag, the untranslated caption, the maximum length (0 sets none),
// and whether a comma-separated text is sent as several values.
struct TFieldDef
{
    int Tag;
    const char *Caption;
    int MaxLength; // 0: no limit
    bool Several;
};

// The row order is the order in which the fields are built and sent. The last row must stay the
// operator INN, because the constructor puts a 12-digit rule on FAgentFields' last edit.
const TFieldDef AgentFieldDefs[] = {
    {kassio::tag::TransferOperatorPhone, QT_TRANSLATE_NOOP("KassioTest", "Тел. оператора перевода*:"), 0, true},
    {kassio::tag::PaymentAgentOperation, QT_TRANSLATE_NOOP("KassioTest", "Опер. плат. агента:"), 24, false},
    {kassio::tag::PaymentAgentPhone, QT_TRANSLATE_NOOP("KassioTest", "Тел. плат. агента*:"), 0, true},
    {kassio::tag::PaymentOperatorPhone, QT_TRANSLATE_NOOP("KassioTest", "Тел. опер. по приему плат.*:"), 0, true},
    {kassio::tag::TransferOperatorName, QT_TRANSLATE_NOOP("KassioTest", "Наим. операт. перевода:"), 64, false},
    {kassio::tag::TransferOperatorAddress, QT_TRANSLATE_NOOP("KassioTest", "Адр. операт. перевода:"), 256, false},
    {kassio::tag::TransferOperatorInn, QT_TRANSLATE_NOOP("KassioTest", "ИНН операт. перевода:"), 12, false},
};

// The name row's edit gets the object name the constructor later looks up as "edt1225". That
// lookup finds it only while SupplierName's tag number is 1225.
const TFieldDef SupplierFieldDefs[] = {
    {agenttag::SupplierPhone, QT_TRANSLATE_NOOP("KassioTest", "Тел. поставщика*:"), 0, true},
    {agenttag::SupplierName, QT_TRANSLATE_NOOP("KassioTest", "Наим. поставщика:"), 256, false},
};

// Entry n captions box chkAgent[n] and is bit n of the sign. There are seven entries, matching
// chkAgent's size of 7.
const char *const AgentCaptions[] = {
    QT_TRANSLATE_NOOP("KassioTest", "Банк. пл. агент"),   QT_TRANSLATE_NOOP("KassioTest", "Банк. пл. субагент"),
    QT_TRANSLATE_NOOP("KassioTest", "Пл. агент"),         QT_TRANSLATE_NOOP("KassioTest", "Пл. субагент"),
    QT_TRANSLATE_NOOP("KassioTest", "Поверенный"),        QT_TRANSLATE_NOOP("KassioTest", "Комиссионер"),
    QT_TRANSLATE_NOOP("KassioTest", "Агент"),
};

// Copies, in container order, only the fields whose use box is checked, taking their current text.
// An unchecked field is left out entirely, while a checked empty field is still sent with empty
// text.
QList<TAgentTag> UsedTags(const auto &Fields)
{
    QList<TAgentTag> tags;
    for (const auto &field : Fields)
        if (field.Use->isChecked())
            tags << TAgentTag{field.Tag, field.Edit->text(), field.Several};
    return tags;
}

} // namespace

TfmFNAgent::TfmFNAgent(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Агент"));
    TPageForm form(this);

    // The commands, where the tags go and the agent sign on top.
    form.Buttons();
    // Each lambda rebuilds the tags and reads the mode at click time, so edits made since the last
    // click are included.
    btnFNSendAgentSign = form.Button("btnFNSendAgentSign", KassioTest::tr("Передать признак агента")).Call([this] {
        const TAgentTags tags = AgentTags();
        PositionMode() ? SendAgentSignPosition(tags) : SendAgentSignDocument(tags);
    });
    btnSendAgentData = form.Button("btnSendAgentData", KassioTest::tr("Передать данные агента")).Call([this] {
        const TAgentTags tags = AgentTags();
        PositionMode() ? SendAgentDataPosition(tags) : SendAgentDataDocument(tags);
    });
    btnSendSupplierData = form.Button("btnSendSupplierData", KassioTest::tr("Передать данные поставщика")).Call([this] {
        const TAgentTags tags = AgentTags();
        // When no supplier member is checked, nothing is sent in either mode.
        if (tags.SupplierData.isEmpty())
            return;
        PositionMode() ? SendSupplierDataPosition(tags) : SendSupplierDataDocument(tags);
    });
    // This button sends in either mode, but UpdateView keeps it disabled in document mode.
    btnSendSupplierINN = form.Button("btnSendSupplierINN", KassioTest::tr("Передать ИНН поставщика"))
                             .Call([this] { SendSupplierINN(AgentTags()); });
    form.Fields();
    rbTagsPosition = form.Radio("rbTagsPosition", KassioTest::tr("Передавать теги в составе позиции"), true);
    rbTagsDocument = form.Radio("rbTagsDocument", KassioTest::tr("Передавать теги в составе документа"));

    // The agent sign's boxes and the two sets of fields fold into sheets:
    // unfolded, the page is taller than its tab.
    form.Band();
    form.Sheet(KassioTest::tr("Признак агента"));
    // The boxes get the object names chkAgent0 to chkAgent6. Their indices are the sign's bit
    // numbers.
    for (int n = 0; n < static_cast<int>(chkAgent.size()); ++n) {
        chkAgent[n] = form.Check(QStringLiteral("chkAgent%1").arg(n).toLatin1().constData(), KassioTest::tr(AgentCaptions[n]));
        chkAgent[n]->setToolTip(QStringLiteral("TagValueInt"));
    }

    // Each field with its "use" box after it.
    const auto addField = [&](int tag, const QString &caption, int maxLength, bool several) {
        auto *use = new QCheckBox;
        use->setObjectName(QStringLiteral("chkUse%1").arg(tag));
        use->setChecked(true);
        // The names "edt<tag>" and "chkUse<tag>" are built from the tag number, and the findChild
        // lookups below depend on them.
        TFieldEdit *edit = form.Edit(QStringLiteral("edt%1").arg(tag).toLatin1().constData(), caption, {}, use);
        edit->setMinimumWidth(60);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        return TTagField{tag, several, edit, use};
    };
    form.Sheet(KassioTest::tr("Данные агента"));
    for (const TFieldDef &def : AgentFieldDefs)
        FAgentFields << addField(def.Tag, KassioTest::tr(def.Caption), def.MaxLength, def.Several);
    form.Sheet(KassioTest::tr("Данные поставщика"));
    for (const TFieldDef &def : SupplierFieldDefs)
        FSupplierFields << addField(def.Tag, KassioTest::tr(def.Caption), def.MaxLength, def.Several);
    // The INNs are digits only, typed or pasted.
    const TTagField inn = addField(agenttag::SupplierINN, KassioTest::tr("ИНН поставщика:"), 0, false);
    // The cast holds because addField stored the TFieldEdit returned by form.Edit in a QLineEdit
    // pointer.
    edtSupplierINN = static_cast<TFieldEdit *>(inn.Edit);
    // Replaces the "edt<tag>" name that addField gave this edit.
    edtSupplierINN->setObjectName(QStringLiteral("edtSupplierINN"));
    chkUse1226 = inn.Use;
    SetFieldRule(edtSupplierINN, KassioTest::tr("ИНН поставщика"), TFieldRule::Digits, 12);
    // constLast() is the transfer operator INN, the last row of AgentFieldDefs.
    SetFieldRule(static_cast<TFieldEdit *>(FAgentFields.constLast().Edit), KassioTest::tr("ИНН операт. перевода"),
                 TFieldRule::Digits, 12);
    form.Note(KassioTest::tr("* Можно указать несколько телефонных номеров, разделив их запятой"));
    edt1225 = findChild<QLineEdit *>(QStringLiteral("edt1225"));
    chkUse1225 = findChild<QCheckBox *>(QStringLiteral("chkUse1225"));

    // Moving between the two radios changes rbTagsPosition's checked state either way, so this one
    // connection covers both directions.
    connect(rbTagsPosition, &QRadioButton::toggled, this, [this] { UpdateView(); });
    UpdateView();
}

void TfmFNAgent::UpdatePage() { UpdateView(); }

void TfmFNAgent::EnableButtons(bool Value)
{
    // The base class may re-enable every button. Running UpdateView afterwards turns the INN
    // button off again in document mode, so the controls keep following the mode.
    TPage::EnableButtons(Value);
    if (Value)
        UpdateView();
}

bool TfmFNAgent::PositionMode() const { return rbTagsPosition->isChecked(); }

void TfmFNAgent::UpdateView()
{
    const bool position = PositionMode();
    edtSupplierINN->setEnabled(position);
    btnSendSupplierINN->setEnabled(position);
    edt1225->setEnabled(position);
    chkUse1225->setEnabled(position);
}

// Example: with boxes 0 and 2 checked, Sign is 1 | 4 = 5. The INN text is taken even when its box
// is off; UseSupplierINN tells the sending routine whether to use it.
TAgentTags TfmFNAgent::AgentTags() const
{
    TAgentTags tags;
    for (int n = 0; n < static_cast<int>(chkAgent.size()); ++n)
        if (chkAgent[n]->isChecked())
            tags.Sign |= 1 << n;
    tags.AgentData = UsedTags(FAgentFields);
    tags.SupplierData = UsedTags(FSupplierFields);
    tags.UseSupplierINN = chkUse1226->isChecked();
    tags.SupplierINN = edtSupplierINN->text();
    return tags;
}

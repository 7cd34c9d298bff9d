#include "testbench/shell/SettingsWalker.h"

#include "testbench/shell/Page.h"
#include "testbench/shell/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextEdit>

namespace {

const QString ParamGroup = QStringLiteral("KassioDrv/A4/Param");

enum class Direction { Load, Save };

// A control of a kind that holds a value (and so holds no storable controls).
bool IsStorable(const QWidget *control)
{
    return qobject_cast<const QSpinBox *>(control) || qobject_cast<const QLineEdit *>(control)
           || qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control)
           || qobject_cast<const QComboBox *>(control) || qobject_cast<const QCheckBox *>(control)
           || qobject_cast<const QRadioButton *>(control) || qobject_cast<const TRadioGroup *>(control)
           || qobject_cast<const QDateTimeEdit *>(control);
}

// Loads or saves one control of a storable kind (read-only texts are not stored).
void TransferValue(QWidget *control, const QString &name, QSettings &key, Direction direction)
{
    const bool load = direction == Direction::Load;
    const bool present = load && key.contains(name);
    const auto storeText = [&](const QString &text) { key.setValue(name, text.left(MaxStoredText)); };

    if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        if (!load)
            key.setValue(name, spin->value());
        else if (present)
            spin->setValue(key.value(name).toInt());
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (edit->isReadOnly())
            return;
        if (!load)
            storeText(edit->text());
        else if (present)
            edit->setText(key.value(name).toString());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        if (memo->isReadOnly())
            return;
        if (!load)
            storeText(memo->toPlainText());
        else if (present)
            memo->setPlainText(key.value(name).toString());
    } else if (auto *richMemo = qobject_cast<QTextEdit *>(control)) {
        if (richMemo->isReadOnly())
            return;
        if (!load)
            storeText(richMemo->toPlainText());
        else if (present)
            richMemo->setPlainText(key.value(name).toString());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (!load) {
            key.setValue(name, combo->currentIndex());
        } else if (present) {
            const int index = key.value(name).toInt();
            combo->setCurrentIndex(index < 0 || index >= combo->count() ? 0 : index);
        }
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        if (!load)
            key.setValue(name, check->isChecked());
        else if (present)
            check->setChecked(key.value(name).toBool());
    } else if (auto *radio = qobject_cast<QRadioButton *>(control)) {
        if (!load)
            key.setValue(name, radio->isChecked());
        else if (present)
            radio->setChecked(key.value(name).toBool());
    } else if (auto *group = qobject_cast<TRadioGroup *>(control)) {
        if (!load)
            key.setValue(name, group->ItemIndex());
        else if (present)
            group->SetItemIndex(key.value(name).toInt());
    } else if (auto *picker = qobject_cast<QDateTimeEdit *>(control)) {
        if (!load)
            key.setValue(name, picker->dateTime());
        else if (present)
            picker->setDateTime(key.value(name).toDateTime());
    }
}

// Where a walk stands: the scope that new names start with (the page's
// class, or the walk's prefix outside any page), the name the control had
// in the old layout-bound scheme, and the object name of the page around it.
struct TWalkPath
{
    QString scope;
    QString oldName;
    QString pageName;
};

class TWalk
{
public:
    TWalk(const QString &prefix, QSettings &key, Direction direction)
        : FPrefix(prefix)
        , FKey(key)
        , FDirection(direction)
    {
        if (direction == Direction::Load)
            for (const QString &name : key.allKeys())
                if (name.startsWith(prefix + QLatin1Char('.')) && name.count(QLatin1Char('.')) >= 2)
                    FOldNames << name;
    }

    void Run(QWidget *parent) { Walk({FPrefix, FPrefix, QString()}, parent); }

    // One page on its own, named as the walk over its whole window would
    // name it (its old name runs from the window down to the page).
    void RunPage(TPage *page)
    {
        QStringList names;
        for (QWidget *w = page; w && !w->isWindow(); w = w->parentWidget())
            names.prepend(w->objectName());
        const TWalkPath path{QString::fromLatin1(page->metaObject()->className()),
                             FPrefix + QLatin1Char('.') + names.join(QLatin1Char('.')), page->objectName()};
        Walk(path, page);
    }

private:
    void Walk(const TWalkPath &path, QWidget *parent)
    {
        for (QObject *child : parent->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (!control || control->property("tag").toInt() == NoStoreTag)
                continue;
            TWalkPath inner{path.scope, path.oldName + QLatin1Char('.') + control->objectName(), path.pageName};
            if (qobject_cast<TPage *>(control)) {
                inner.scope = QString::fromLatin1(control->metaObject()->className());
                inner.pageName = control->objectName();
            }
            // A storable control is a leaf: its inner widgets (a spin box's
            // editor, a memo's viewport) are its own business. One without a
            // name has nothing to be found by.
            const QString name = inner.scope + QLatin1Char('.') + control->objectName();
            if (!IsStorable(control))
                Walk(inner, control);
            else if (!control->objectName().isEmpty()) {
                if (FDirection == Direction::Load)
                    CarryOver(name, inner);
                TransferValue(control, name, FKey, FDirection);
            }
        }
    }

    // A value stored under the old name, made of every widget's name from
    // the window down, moves once to the new name. The old name is looked
    // for as it would be now and, after a layout change, as any old name of
    // the same page that ends with the control's name.
    void CarryOver(const QString &name, const TWalkPath &path)
    {
        if (FKey.contains(name))
            return;
        QString old;
        if (FOldNames.contains(path.oldName)) {
            old = path.oldName;
        } else {
            const QString tail = QLatin1Char('.') + name.section(QLatin1Char('.'), -1);
            const QString page = QLatin1Char('.') + path.pageName + QLatin1Char('.');
            QStringList found;
            for (const QString &candidate : std::as_const(FOldNames))
                if (candidate.endsWith(tail) && (path.pageName.isEmpty() || candidate.contains(page)))
                    found << candidate;
            if (found.size() != 1)
                return; // none, or no telling which
            old = found.constFirst();
        }
        if (old == name)
            return;
        FKey.setValue(name, FKey.value(old));
        FKey.remove(old);
        FOldNames.removeOne(old);
    }

    QString FPrefix;
    QSettings &FKey;
    Direction FDirection;
    QStringList FOldNames;
};
} // namespace

std::unique_ptr<QSettings> OpenParamKey()
{
#ifdef Q_OS_WIN
    auto key = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Orvan\\Tests"),
                                           QSettings::NativeFormat);
#else
    // Read the folder each time (QSettings' own default paths are fixed at
    // first use), so tests can point XDG_CONFIG_HOME elsewhere.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    auto key = std::make_unique<QSettings>(folder + QStringLiteral("/Orvan/Tests.conf"), QSettings::IniFormat);
#endif
    key->beginGroup(ParamGroup);
    return key;
}

bool ParamKeyExists(const QSettings &key)
{
    return !key.allKeys().isEmpty();
}

void LoadControlParams(const QString &prefix, QWidget *parent, QSettings &key)
{
    TWalk(prefix, key, Direction::Load).Run(parent);
}

void LoadPageParams(const QString &prefix, TPage *page, QSettings &key)
{
    TWalk(prefix, key, Direction::Load).RunPage(page);
}

void SaveControlParams(const QString &prefix, QWidget *parent, QSettings &key)
{
    TWalk(prefix, key, Direction::Save).Run(parent);
}

void SetDefaults(QWidget *root)
{
    for (QComboBox *combo : root->findChildren<QComboBox *>())
        if (combo->metaObject() == &QComboBox::staticMetaObject)
            combo->setCurrentIndex(0);
}

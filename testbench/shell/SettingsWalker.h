#pragma once
// The test bench's stored settings: window state and the value of every
// storable control, under one key (the registry on Windows, an INI file in
// the user's config folder elsewhere).

#include <QString>

#include <memory>

class QSettings;
class QWidget;
class TPage;

// Controls whose "tag" property is 1000 are skipped with all they hold.
inline constexpr int NoStoreTag = 1000;
// Texts are stored cut to this many characters.
inline constexpr int MaxStoredText = 4096;

// The parameter key; nothing is created until a value is written.
std::unique_ptr<QSettings> OpenParamKey();
// True when the key holds any value.
bool ParamKeyExists(const QSettings &key);

// Walk the child controls of parent. A value is named by its page's class
// and the control's object name ("TfmFN.edtDocumentNumber"); outside any
// page by prefix "." object name. So moving a control within its page keeps
// what the user stored. Values stored under the old names (every widget's
// name from parent down, joined by ".") are carried over once when loaded.
void LoadControlParams(const QString &prefix, QWidget *parent, QSettings &key);
void SaveControlParams(const QString &prefix, QWidget *parent, QSettings &key);
// The same load for one page made after the window (pages are made when
// their group is first shown); prefix is the window's. A page never made
// writes nothing on save, so what it stored stays as it was.
void LoadPageParams(const QString &prefix, TPage *page, QSettings &key);

// Item 0 in every plain combo box (exactly QComboBox, not a subclass) under root.
void SetDefaults(QWidget *root);

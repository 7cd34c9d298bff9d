#pragma once
// The file ExportTables writes and ImportTables reads: UTF-8 text, one
// field value a line, "table;row;field;value" after a first line that says
// so. A text value is in double quotes (a quote inside doubled), a number
// bare. Lines that start with '#' (the exported file names each table so)
// and empty lines are skipped.
//
//   table;row;field;value
//   # 1 Кассиры
//   1;1;1;0
//   2;1;1;"Кассир 1"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kassio {

struct TableFileEntry {
    int line = 0; // in the file, from 1
    int table = 0, row = 0, field = 0;
    QString value;
    bool quoted = false; // written as text
};

struct TableFile {
    std::vector<TableFileEntry> entries;
    int badLine = 0; // the first line that is not right; 0 when none
    QString why;     // what is wrong with it
};

inline constexpr char TableFileHeader[] = "table;row;field;value";

TableFile parseTableFile(const QByteArray &data);
// One line of the file.
QString tableFileLine(int table, int row, int field, const QString &value, bool text);

} // namespace kassio

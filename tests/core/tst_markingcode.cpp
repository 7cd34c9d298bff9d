// Marking codes: every kind of code is told apart, the AIs of a GS1
// DataMatrix code are found where they start, the GTIN comes only from AI 01
// (or a tobacco code), malformed codes are refused without reading past their
// end, pasted separators become 1Dh, and the drive's recognition follows.
#include "common/MarkingCode.h"

#include <QtTest>

using namespace kassio::marking;

namespace {

// One group-separator byte; the rows put it after a variable-length value so parse_gs1 can tell
// where that value ends and the next AI starts.
const QByteArray Gs(1, GroupSeparator);
// Fourteen digits, so "01" plus this GTIN fills offsets 0 to 15, and the next AI in every row
// starts at 16.
const QByteArray Gtin("04600439931256");

// A crypto signature of n characters, shaped like the real ones.
QByteArray signature(int n)
{
    // Characters are taken in turn and wrap around through i % size, so any n gives exactly n
    // characters.
    static const QByteArray alphabet("MEUCIQDx7+/kPqZ0aB3nWv9yTr2Lg5sHo8Jc1Ff6Ee4=");
    QByteArray s;
    for (int i = 0; i < n; ++i)
        s.append(alphabet[i % alphabet.size()]);
    return s;
}

// Everything parse_gs1 recorded, as one line to compare; an offset or size
// without its AI is listed as stray.
QString fields(const TMarkingDesc &d)
{
    QStringList f;
    // Skips a field that is absent and has zero offset and size; otherwise writes name@offset,
    // adds +size when size is non-zero, and prefixes "stray " when the flag is off. For example, a
    // present serial at 16 of 13 characters gives "serial@16+13".
    const auto at = [&f](bool present, const char *name, int offset, int size = 0) {
        if (!present && offset == 0 && size == 0)
            return;
        QString s = QStringLiteral("%1@%2").arg(QLatin1String(name)).arg(offset);
        if (size != 0)
            s += QStringLiteral("+%1").arg(size);
        f << (present ? s : QStringLiteral("stray ") + s);
    };
    // The GTIN's position is read from kiz_id_offset.
    at(d.is_gtin_present, "gtin", d.kiz_id_offset);
    at(d.is_sscc_present, "sscc", d.sscc_offset);
    at(d.is_expdate_present, "exp", d.expdate_offset);
    at(d.is_serial_present, "serial", d.serial_offset, d.serial_size);
    // AI 8005 has no flag of its own, so a non-zero up_size counts as present.
    at(d.up_size != 0, "up", d.up_offset, d.up_size);
    // Both crypto flags share one entry at kpkiz_id_offset: it is named id93 when the symmetric
    // flag is set, otherwise id91.
    at(d.is_crypto_asymmetric || d.is_crypto_symmetric, d.is_crypto_symmetric ? "id93" : "id91", d.kpkiz_id_offset);
    // A signature counts as present only when its size is non-zero.
    at(d.kpkiz_sign_size != 0, "sign", d.kpkiz_sign_offset, d.kpkiz_sign_size);
    if (d.is_crypto_tobacco)
        f << QStringLiteral("tobacco");
    if (d.is_crypto_asymmetric_short || d.is_crypto_asymmetric_short_legacy)
        f << QStringLiteral("short");
    // Entries follow the order of the calls above, not their offsets, so an expected line can list
    // exp@16 before serial@43 and then up@33.
    return f.join(QLatin1Char(' '));
}

} // namespace

// Each _data slot fills a table, and QtTest runs the slot of the same name once per row.
class TestMarkingCode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codes_data();
    void codes();
    void pastedText_data();
    void pastedText();
};

void TestMarkingCode::codes_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("result");         // parse_gs1
    QTest::addColumn<QString>("found");      // its fields, on success
    QTest::addColumn<int>("markingType");    // recognise() from here on
    QTest::addColumn<int>("markingTypeEx");
    QTest::addColumn<int>("markingType2");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("gtin");       // GetGTIN and recognise alike
    QTest::addColumn<QString>("serial");

    const QString gtin = QString::fromLatin1(Gtin);
    const QByteArray gtinSerial = "01" + Gtin + "21" + "JgXJ5.T112000";   // AI 21 at 16, 13 characters

    // "21" at 16 and 13 characters from 18 end at 30, so the separator sits at 31, "91" at 32, its
    // six bytes end at 37, the separator sits at 38, and "92" starts at 39.
    QTest::newRow("KM-88: 91 and 92 of 88")
        << gtinSerial + Gs + "91EE06" + Gs + "92" + signature(88) << 0
        << "gtin@0 serial@16+13 id91@32 sign@39+88" << DataMatrix << 0 << 2 << true << gtin << "JgXJ5.T112000";
    // Only the signature length differs from KM-88, and that alone changes markingTypeEx from 0 to
    // 3 and markingType2 from 2 to 4.
    QTest::newRow("KM-44: 91 and 92 of 44")
        << gtinSerial + Gs + "91EE06" + Gs + "92" + signature(44) << 0
        << "gtin@0 serial@16+13 id91@32 sign@39+44" << DataMatrix << 3 << 4 << true << gtin << "JgXJ5.T112000";
    // Without AI 91 the type codes match KM-88, but the drive cannot check the code.
    QTest::newRow("92 without 91 is not checkable")
        << gtinSerial + Gs + "92" + signature(88) << 0
        << "gtin@0 serial@16+13 sign@32+88" << DataMatrix << 0 << 2 << false << gtin << "JgXJ5.T112000";
    // A 60-character signature matches neither 88 nor 44, so markingTypeEx is 255 and markingType2
    // is 0.
    QTest::newRow("92 of another length is not identified")
        << gtinSerial + Gs + "91EE06" + Gs + "92" + signature(60) << 0
        << "gtin@0 serial@16+13 id91@32 sign@39+60" << DataMatrix << 255 << 0 << false << gtin << "JgXJ5.T112000";
    // The serial "5'ABcd" starts after "21" at 18 and ends at 23, the separator is at 24, and "93"
    // is at 25.
    QTest::newRow("symmetric: 93")
        << "01" + Gtin + "215'ABcd" + Gs + "93dGVz" << 0
        << "gtin@0 serial@16+6 id93@25" << DataMatrix << 1 << 5 << false << gtin << "5'ABcd";
    // Twenty characters end at 37, so "91" falls at 39 and "92" at 46.
    QTest::newRow("serial of the longest length, then a separator")
        << "01" + Gtin + "21" + QByteArray("ABCDEFGHIJ0123456789") + Gs + "91EE06" + Gs + "92" + signature(44) << 0
        << "gtin@0 serial@16+20 id91@39 sign@46+44" << DataMatrix << 3 << 4 << true << gtin
        << "ABCDEFGHIJ0123456789";
    // With no separator, the serial is taken up to the end of the code.
    QTest::newRow("serial runs to the end") << gtinSerial << 0 << "gtin@0 serial@16+13" << DataMatrix << 255 << 1
                                            << false << gtin << "JgXJ5.T112000";
    // "17" and six digits fill 16 to 23, and "240AB-12" ends at 31 before a separator. "8005"
    // starts at 33 with six digits, and "21" follows at 43 with no separator, so 8005 is read as a
    // fixed length.
    QTest::newRow("17, 240, 8005 at their first digit")
        << "01" + Gtin + "17270131" + "240AB-12" + Gs + "8005123456" + "21XyZ987" << 0
        << "gtin@0 exp@16 serial@43+6 up@33+6" << DataMatrix << 255 << 1 << false << gtin << "XyZ987";
    // Eighteen digits after "00" end at 19, so the serial's AI is at 20, and GetGTIN finds nothing
    // because there is no AI 01.
    QTest::newRow("SSCC is no GTIN") << QByteArray("00046001234567890128" "21SERIAL12") << 0 << "sscc@0 serial@20+8"
                                     << DataMatrix << 255 << 1 << false << QString() << "SERIAL12";
    // 14 + 7 + 4 + 4 = 29 bytes; the leading 14 digits serve as the GTIN.
    QTest::newRow("tobacco") << "04606203084623" + QByteArray("UExrkqA" "ABsS" "J5Ka") << 0 << "tobacco"
                             << DataMatrix << 2 << 1 << false << "04606203084623" << QString();
    // Length 29 alone makes it tobacco, but the letters yield no GTIN.
    QTest::newRow("tobacco length, letters") << QByteArray(29, 'x') << 0 << "tobacco" << DataMatrix << 2 << 1 << false
                                             << QString() << QString();
    // Plain barcodes are told apart by length (8, 13 or 14 digits) and have no AIs, so the field
    // line is empty.
    QTest::newRow("EAN-8") << QByteArray("46012345") << 0 << "" << Ean8 << 255 << 255 << false << QString()
                           << QString();
    QTest::newRow("EAN-13") << QByteArray("4600439931256") << 0 << "" << Ean13 << 255 << 255 << false << QString()
                            << QString();
    // The bare 14-digit GTIN, without AI 01, reads as ITF-14.
    QTest::newRow("ITF-14") << Gtin << 0 << "" << Itf14 << 255 << 255 << false << QString() << QString();
    // The fur code's dashes sit at fixed positions, as the refused rows below show.
    QTest::newRow("fur") << QByteArray("RU-430302-AAA0000001") << 0 << "" << Fur << 255 << 255 << false << QString()
                         << QString();

    // Refused codes: no type, nothing recognised.
    const auto refused = [](const char *name, const QByteArray &code, int result) {
        // A refused code is always expected as Unrecognised, with markingTypeEx 255, markingType2
        // 0 and no GTIN or serial.
        QTest::newRow(name) << code << result << "" << Unrecognised << 255 << 0 << false << QString() << QString();
    };
    // Results as the rows expect: 5 for a bad fur shape, 3 for an AI whose value is empty, 1 for
    // the other malformed input below.
    refused("fur without dashes", "RU_430302_AAA0000001", 5);
    refused("fur with a dash moved", "RU4-30302-AAA0000001", 5);
    refused("non-digit AI", "01" + Gtin + "2A" + "serial", 1);
    refused("unknown AI", "01" + Gtin + "99" + "serial", 1);
    refused("empty serial", "01" + Gtin + "21" + Gs + "91EE06" + Gs + "92" + signature(44), 3);
    refused("empty field at the end", "01" + Gtin + "10", 3);
    refused("empty 92", gtinSerial + Gs + "91EE06" + Gs + "92", 3);
    // Only ten GTIN digits follow "01", so reading fourteen would run past the end.
    refused("GTIN cut short", "01" + Gtin.left(10), 1);
    refused("SSCC cut short", "00" + Gtin + "1", 1);
    refused("AI cut short", "01" + Gtin + "21ABC" + Gs + "9", 1);
    refused("four-digit AI cut short", "01" + Gtin + "21ABC" + Gs + "800", 1);
    // A fixed-length GTIN is followed directly by a separator where an AI must start.
    refused("separator where an AI starts", "01" + Gtin + Gs + "21ABCDEF", 1);
    refused("serial over 20 characters", "01" + Gtin + "21" + QByteArray(25, 'S'), 1);
    refused("empty", QByteArray(), 1);
    // Each field is well formed, but a signature of 0x10000 characters makes the code too long for
    // the description, and it is refused with 1.
    refused("too long to describe", "01" + Gtin + "21" + QByteArray(20, 'S') + Gs + "92" + signature(0x10000), 1);
}

void TestMarkingCode::codes()
{
    QFETCH(QByteArray, code);
    QFETCH(int, result);
    QFETCH(QString, found);
    QFETCH(int, markingType);
    QFETCH(int, markingTypeEx);
    QFETCH(int, markingType2);
    QFETCH(bool, checkable);
    QFETCH(QString, gtin);
    QFETCH(QString, serial);

    TMarkingDesc desc;
    QCOMPARE(parse_gs1(code, desc), result);
    // Fields are only compared on success, since a refused parse may leave desc partly filled.
    if (result == 0) {
        QCOMPARE(int(desc.data_type), markingType);
        QCOMPARE(fields(desc), found);
    }
    // GetGTIN is called on the raw code, on its own, and must agree with recognise.
    QCOMPARE(GetGTIN(code), gtin);

    const TRecognition r = recognise(code);
    QCOMPARE(r.markingType, markingType);
    QCOMPARE(r.markingTypeEx, markingTypeEx);
    QCOMPARE(r.markingType2, markingType2);
    QCOMPARE(r.checkableInDrive, checkable);
    QCOMPARE(r.gtin, gtin);
    QCOMPARE(r.serial, serial);
}

void TestMarkingCode::pastedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray gs(1, GroupSeparator);
    QTest::newRow("page sample") << QStringLiteral("0104600439931256215Wx=Mn<0x1D>91EE06<0x1D>92abc")
                                 << "0104600439931256215Wx=Mn" + gs + "91EE06" + gs + "92abc";
    QTest::newRow("<0x1d> in any case") << QStringLiteral("a<0x1d>b<0X1D>c<0x1D>d<0X1d>e")
                                        << "a" + gs + "b" + gs + "c" + gs + "d" + gs + "e";
    QTest::newRow("<GS>") << QStringLiteral("21AB<GS>91") << "21AB" + gs + "91";
    QTest::newRow("\\x1d") << QStringLiteral("21AB\\x1d91\\x1D92") << "21AB" + gs + "91" + gs + "92";
    QTest::newRow("\\u001d") << QStringLiteral("21AB\\u001d91\\u001D92") << "21AB" + gs + "91" + gs + "92";
    QTest::newRow("raw 1Dh stays") << QStringLiteral("21AB\x1d" "91") << "21AB" + gs + "91";
    // "^]" is not one of the escapes, so it passes through unchanged.
    QTest::newRow("^] is text") << QStringLiteral("21AB^]91") << QByteArray("21AB^]91");
    QTest::newRow("unfinished escapes are text") << QStringLiteral("<0x1D <GS \\x1 \\u001")
                                                 << QByteArray("<0x1D <GS \\x1 \\u001");
    // Line breaks are dropped before escapes are matched, which is why the next row still finds
    // "<0x1D>" split by CR LF.
    QTest::newRow("line breaks removed") << QStringLiteral("0104600439931256\r\n21AB\n<0x1D>\r91")
                                         << "010460043993125621AB" + gs + "91";
    QTest::newRow("escape across a line break") << QStringLiteral("21AB<0x\r\n1D>91") << "21AB" + gs + "91";
    // Each character keeps its low byte: é (U+00E9) becomes E9h and U+0416 becomes 16h.
    QTest::newRow("Latin-1 and low bytes") << QStringView(u"\u00E9\u041621").toString() << QByteArray("\xE9\x16" "21");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestMarkingCode::pastedText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codeBytes(text), bytes);
}

// QTEST_GUILESS_MAIN supplies main() with a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMarkingCode)
#include "tst_markingcode.moc"

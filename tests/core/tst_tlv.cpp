// The TLV codec of fiscal documents: values keep their form through encoding
// and decoding, composites nest, bad input is refused, and a document renders
// as the same text with and without tag numbers.
#include "common/Tlv.h"

#include <QtTest>

using namespace kassio;
using tlv::Format;
using tlv::Tlv;

// Declaring the metatype lets Tlv be used as a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(Tlv)

class TestTlv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void values_data();
    void values();
    void exactBytes();
    void nested();
    void truncated_data();
    void truncated();
    void everyPrefixOfADocument();
    void badMembersStayBytes();
    void deepNestingIsCut();
    void typeCodes_data();
    void typeCodes();
    void cp866();
};

void TestTlv::values_data()
{
    QTest::addColumn<Tlv>("item");
    QTest::addColumn<int>("valueSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("byte") << Tlv::byte(tag::TaxSystem, 0xFE) << 1 << "254";
    QTest::newRow("uint32 max") << Tlv::uint32(tag::DocumentNumber, 0xFFFFFFFFu) << 4 << "4294967295";
    // 256 needs two bytes; the VLN uses the fewest bytes that hold the number.
    QTest::newRow("vln shortest") << Tlv::vln(tag::Numerator, 256) << 2 << "256";
    // Zero still takes one byte.
    QTest::newRow("vln zero") << Tlv::vln(tag::Denominator, 0) << 1 << "0";
    // The sum is kept in kopecks: 12345 fits in two bytes and reads as 123.45.
    QTest::newRow("amount") << Tlv::amount(tag::Total, 12345) << 2 << "123.45";
    QTest::newRow("amount under a rouble") << Tlv::amount(tag::CashTotal, 5) << 1 << "0.05";
    QTest::newRow("negative amount") << Tlv::amount(tag::CashTotal, -5) << 1 << "0.00";
    // One byte holds the decimal places and two bytes hold 1500, so the value is 3 bytes and reads
    // as 1.500.
    QTest::newRow("fvln") << Tlv::fvln(tag::Quantity, 1500, 3) << 3 << "1.500";
    QTest::newRow("fvln below one") << Tlv::fvln(tag::Quantity, 5, 3) << 2 << "0.005";
    // The value is 4 bytes of seconds, and the text drops the seconds: 23:59:58 reads as 23:59.
    QTest::newRow("time") << Tlv::unixTime(tag::DateTime, QDateTime(QDate(2024, 5, 31), QTime(23, 59, 58)))
                          << 4 << "31.05.2024 23:59";
    // Fourteen characters become fourteen bytes, one per character in code page 866.
    QTest::newRow("text") << Tlv::text(tag::Cashier, QStringLiteral("Ёлкина Я.П. №5")) << 14 << "Ёлкина Я.П. №5";
    // Bytes read as uppercase hex.
    QTest::newRow("bytes") << Tlv::bytes(tag::ProductCode, QByteArray("\x00\xAB", 2)) << 2 << "00AB";
}

// A value decodes to the same tag, format and bytes, and reads as a person
// would write it.
void TestTlv::values()
{
    QFETCH(Tlv, item);
    QFETCH(int, valueSize);
    QFETCH(QString, text);
    // The size checks the encoding the constructor chose, before any round trip.
    QCOMPARE(item.value.size(), valueSize);
    const auto decoded = tlv::decode(tlv::encode(item));
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), std::size_t(1));
    const Tlv &back = decoded->front();
    QCOMPARE(back.tag, item.tag);
    QCOMPARE(back.value, item.value);
    // Decoding knows the format from the dictionary (a VLN of kopecks for sums).
    QCOMPARE(int(back.format), int(item.format));
    QCOMPARE(tlv::valueText(back), text);
}

void TestTlv::exactBytes()
{
    // Tag and length little-endian, text in code page 866.
    QCOMPARE(tlv::encode(Tlv::text(tag::UserInn, QStringLiteral("ИНН"))), QByteArray("\xFA\x03\x03\x00\x88\x8D\x8D", 7));
    // 0x010203 needs three bytes, written low first: 03 02 01.
    QCOMPARE(tlv::encode(Tlv::amount(tag::Total, 0x010203)), QByteArray("\xFC\x03\x03\x00\x03\x02\x01", 7));
    // The value is the decimal places (1) followed by the number (2).
    QCOMPARE(tlv::encode(Tlv::fvln(tag::Quantity, 2, 1)), QByteArray("\xFF\x03\x02\x00\x01\x02", 6));
    // A tag outside the dictionary still encodes: 9999 is 0F 27, and 0xBEEF is EF BE.
    QCOMPARE(tlv::encode(Tlv::uint16(9999, 0xBEEF)), QByteArray("\x0F\x27\x02\x00\xEF\xBE", 6));
    // toUInt gives the stored seconds, one day here.
    QCOMPARE(Tlv::unixTime(tag::DateTime, QDateTime(QDate(1970, 1, 2), QTime(0, 0))).toUInt(), quint64(86400));
    // A value of 0x10000 bytes cannot fit the two-byte length, whose largest value is FFFF, so
    // encode returns an empty array.
    QVERIFY(tlv::encode(Tlv::bytes(tag::ProductCode, QByteArray(0x10000, 'x'))).isEmpty());
}

void TestTlv::nested()
{
    const Tlv item = Tlv::stlv(tag::Item, {Tlv::text(tag::ItemName, QStringLiteral("Хлеб")),
                                           Tlv::amount(tag::Price, 4550),
                                           Tlv::stlv(tag::FractionalQuantity, {Tlv::vln(tag::Numerator, 1),
                                                                               Tlv::vln(tag::Denominator, 3)})});
    const std::vector<Tlv> document{Tlv::uint32(tag::DocumentNumber, 7), item, Tlv::amount(tag::Total, 4550)};
    const auto decoded = tlv::decode(tlv::encode(document));
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), std::size_t(3));
    const Tlv &back = (*decoded)[1];
    QCOMPARE(int(back.format), int(Format::Stlv));
    QCOMPARE(back.children.size(), std::size_t(3));
    // member finds a direct child by tag. Total is a top-level sibling of the item, so it is not
    // found inside it.
    QVERIFY(back.member(tag::Price));
    QCOMPARE(back.member(tag::Price)->toUInt(), quint64(4550));
    QVERIFY(!back.member(tag::Total));
    const Tlv *fraction = back.member(tag::FractionalQuantity);
    QVERIFY(fraction);
    QCOMPARE(fraction->member(tag::Denominator)->toUInt(), quint64(3));
    // Re-encoding the decoded tree must give back the original bytes.
    QCOMPARE(tlv::encode(*decoded), tlv::encode(document));

    // Each nesting level indents by two spaces, and a composite's line has a label but no value.
    const QStringList plain{
        QStringLiteral("ФД: 7"),          QStringLiteral("ПРЕДМЕТ РАСЧЕТА"),   QStringLiteral("  НАИМ. ПР.: Хлеб"),
        QStringLiteral("  ЦЕНА: 45.50"),  QStringLiteral("  ДРОБН. КОЛ."),     QStringLiteral("    ЧИСЛИТЕЛЬ: 1"),
        QStringLiteral("    ЗНАМЕНАТЕЛЬ: 3"), QStringLiteral("ИТОГ: 45.50")};
    QCOMPARE(tlv::renderLines(*decoded, false), plain);
    // With numbers, "[tag]" goes after the indent and before the label.
    const QStringList numbered = tlv::renderLines(*decoded, true);
    QCOMPARE(numbered.size(), plain.size());
    QCOMPARE(numbered[0], QStringLiteral("[1040] ФД: 7"));
    QCOMPARE(numbered[2], QStringLiteral("  [1030] НАИМ. ПР.: Хлеб"));
    QCOMPARE(numbered[6], QStringLiteral("    [1294] ЗНАМЕНАТЕЛЬ: 3"));
    // A tag the dictionary does not know keeps its number in the label and
    // shows its bytes.
    QCOMPARE(tlv::renderLines({Tlv::bytes(9999, "\x01")}, false), QStringList{QStringLiteral("ТЕГ 9999: 01")});
}

void TestTlv::truncated_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("one byte") << QByteArray("\x12", 1);
    QTest::newRow("three bytes") << QByteArray("\x12\x04\x00", 3);
    QTest::newRow("value short") << QByteArray("\x12\x04\x05\x00" "abc", 7);
    // The length says FFFFh bytes follow, but none do.
    QTest::newRow("length near 64k") << QByteArray("\x12\x04\xFF\xFF", 4);
    // One complete TLV is followed by only two header bytes.
    QTest::newRow("half a header after a tag") << QByteArray("\x12\x04\x01\x00" "a" "\x12\x04", 7);
}

void TestTlv::truncated()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!tlv::decode(bytes));
}

// Cut anywhere, a document decodes exactly when the cut falls between its
// top-level tags.
void TestTlv::everyPrefixOfADocument()
{
    const std::vector<Tlv> document{
        Tlv::unixTime(tag::DateTime, QDateTime(QDate(2024, 1, 1), QTime(10, 0))),
        Tlv::stlv(tag::CustomerData, {Tlv::text(tag::Customer, QStringLiteral("ООО Ромашка")),
                                      Tlv::text(tag::CustomerInn, QStringLiteral("7701234567"))}),
        Tlv::amount(tag::Total, 100)};
    const QByteArray bytes = tlv::encode(document);
    // Zero is a boundary: an empty input decodes.
    QSet<qsizetype> boundaries{0};
    qsizetype end = 0;
    for (const Tlv &t : document)
        boundaries.insert(end += tlv::encode(t).size());
    QCOMPARE(end, bytes.size());
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        // A cut inside the composite must fail the whole decode, not return the items before it.
        const auto decoded = tlv::decode(QByteArrayView(bytes).first(n));
        QVERIFY2(decoded.has_value() == boundaries.contains(n), qPrintable(QString::number(n)));
    }
}

// A composite whose members are not TLV is kept as its bytes, and the
// document around it still decodes.
void TestTlv::badMembersStayBytes()
{
    // Three bytes are too short for a member's header, so the composite's value cannot be split
    // into members.
    const QByteArray broken("\x01\x02\x03", 3);
    Tlv odd;
    odd.tag = tag::CustomerData;
    odd.value = broken;
    const auto decoded = tlv::decode(tlv::encode({odd, Tlv::byte(tag::TaxSystem, 1)}));
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), std::size_t(2));
    // CustomerData would otherwise decode as a composite; with unreadable members it stays Bytes,
    // with no children.
    QCOMPARE(int((*decoded)[0].format), int(Format::Bytes));
    QCOMPARE((*decoded)[0].value, broken);
    QVERIFY((*decoded)[0].children.empty());
}

void TestTlv::deepNestingIsCut()
{
    Tlv t = Tlv::byte(tag::TaxSystem, 1);
    // Three times the limit, so at least one full limit's worth of levels lies past the cut.
    const int levels = 3 * tlv::kMaxDepth;
    for (int i = 0; i < levels; ++i)
        t = Tlv::stlv(tag::Item, {t});
    const auto decoded = tlv::decode(tlv::encode(t));
    QVERIFY(decoded);
    int depth = 0;
    const Tlv *level = &decoded->front();
    // Walks down the single child of each composite until it reaches a value that did not decode
    // as one.
    while (level->format == Format::Stlv) {
        QCOMPARE(level->children.size(), std::size_t(1));
        level = &level->children.front();
        ++depth;
    }
    // The levels past the limit stay one value of bytes.
    QCOMPARE(depth, tlv::kMaxDepth);
    QCOMPARE(int(level->format), int(Format::Bytes));
    // The levels left as bytes re-encode unchanged, so the round trip still matches.
    QCOMPARE(tlv::encode(*decoded), tlv::encode(t));
}

void TestTlv::typeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("format");   // -1: no format
    QTest::addColumn<int>("back");     // the code the format answers
    QTest::newRow("byte") << 0 << int(Format::Byte) << 0;
    QTest::newRow("uint16") << 1 << int(Format::UInt16) << 1;
    QTest::newRow("uint32") << 2 << int(Format::UInt32) << 2;
    QTest::newRow("vln") << 3 << int(Format::Vln) << 3;
    // Code 4 is accepted as FVLN, but FVLN answers 11.
    QTest::newRow("fvln old code") << 4 << int(Format::Fvln) << 11;
    // The bit field has no format of its own and is read as Bytes, which answers 9.
    QTest::newRow("bit field") << 5 << int(Format::Bytes) << 9;
    QTest::newRow("unix time") << 6 << int(Format::UnixTime) << 6;
    QTest::newRow("string") << 7 << int(Format::Text) << 7;
    QTest::newRow("stlv") << 8 << int(Format::Stlv) << 8;
    QTest::newRow("byte array") << 9 << int(Format::Bytes) << 9;
    QTest::newRow("fvln") << 11 << int(Format::Fvln) << 11;
    QTest::newRow("10") << 10 << -1 << -1;
    QTest::newRow("negative") << -1 << -1 << -1;
}

void TestTlv::typeCodes()
{
    QFETCH(int, code);
    QFETCH(int, format);
    QFETCH(int, back);
    const auto f = tlv::formatOfTypeCode(code);
    QCOMPARE(f ? int(*f) : -1, format);
    if (f)
        QCOMPARE(tlv::typeCode(*f), back);
    // Amount has no code of its own and is written as a VLN.
    QCOMPARE(tlv::typeCode(Format::Amount), tlv::typecode::Vln);
}

void TestTlv::cp866()
{
    QString all = QStringLiteral("Ab1 ЁёNo№");
    // А through я are contiguous in Unicode, so this adds all 64 basic Cyrillic letters.
    for (char16_t c = u'А'; c <= u'я'; ++c)
        all.append(QChar(c));
    const QByteArray bytes = tlv::toCp866(all);
    // Every character, Cyrillic included, becomes exactly one byte.
    QCOMPARE(bytes.size(), all.size());
    QCOMPARE(tlv::fromCp866(bytes), all);
    // A character code page 866 lacks becomes '?', and a byte the decoder does not map also reads
    // as '?'.
    QCOMPARE(tlv::toCp866(QStringLiteral("€")), QByteArray("?"));
    QCOMPARE(tlv::fromCp866("\xB0"), QStringLiteral("?"));
}

QTEST_GUILESS_MAIN(TestTlv)
#include "tst_tlv.moc"

#pragma once
// Marking codes of goods: what kind of code a scanned or typed code is, the
// parts of a GS1 DataMatrix code (application identifiers, AIs), the product
// code (GTIN) it carries, and what a fiscal drive recognises in it. Qt Core
// only, so the emulator, the driver and the test bench pages share it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kassio::marking {

// Marking type codes (the two-byte product code type).
inline constexpr int Unrecognised = 0, Ean8 = 0x4508, Ean13 = 0x450D, Itf14 = 0x490E, DataMatrix = 0x444D,
                     Fur = 0x5246, Egais2 = 0xC514, Egais3 = 0xC51E, OsuEan8 = 0x4F08, OsuEan13 = 0x4F0D,
                     OsuItf14 = 0x4F0E;

constexpr char GroupSeparator = '\x1d';

// Offsets are 16-bit, so a longer code cannot be described and is refused.
inline constexpr qsizetype MaxCodeLength = 0xFFFF;

// What parse_gs1 found. Offsets are 0-based positions of an AI's first digit
// in the code; a size is the length of the AI's value. Everything is zero
// until the AI it belongs to is found.
struct TMarkingDesc {
    bool is_gtin_present = false;                    // AI 01
    bool is_sscc_present = false;                    // AI 00
    bool is_serial_present = false;                  // AI 21
    bool is_crypto_symmetric = false;                // AI 93
    bool is_crypto_asymmetric = false;               // AI 91
    bool is_crypto_asymmetric_short = false;         // never set: no AI marks it
    bool is_crypto_tobacco = false;                  // a code of exactly 29 characters
    bool is_expdate_present = false;                 // AI 17
    bool is_crypto_asymmetric_short_legacy = false;  // never set: no AI marks it
    quint16 kpkiz_id_offset = 0;                     // AI 91 or 93
    quint16 kpkiz_sign_offset = 0;                   // AI 92
    quint16 kpkiz_sign_size = 0;                     // AI 92's value up to a separator or the end, 0 without AI 92
    quint16 kiz_id_offset = 0;                       // AI 01 only: the GTIN follows it
    quint16 sscc_offset = 0;                         // AI 00: an SSCC is not a GTIN
    quint16 expdate_offset = 0;                      // AI 17
    quint16 serial_offset = 0;                       // AI 21
    quint16 serial_size = 0;
    quint16 up_offset = 0;                           // AI 8005
    quint16 up_size = 0;
    quint16 data_type = Unrecognised;                // one of the marking type codes
};

// Classifies a code by its length (8, 13, 14: EAN-8, EAN-13, ITF-14; 20: a
// fur code "СС-ЦЦЦЦЦЦ-СССССССССС"; 29: a tobacco DataMatrix code) or walks the
// AIs of a GS1 DataMatrix code, whose variable fields end at a group
// separator, at their longest length or at the end of the data. AI 92 and 93
// (the crypto tail) end the walk.
// Returns 0 on success, 1 for a non-digit or an unknown AI (also an empty
// code, an AI cut short by the end of the data, a fixed field longer than
// what is left, or a code longer than MaxCodeLength), 3 for an empty
// variable field, 5 for a malformed fur code. desc is cleared first; on failure it holds what was
// found before the fault.
int parse_gs1(const QByteArray &data, TMarkingDesc &desc);

// The GTIN of a GS1 DataMatrix code: the 14 digits after AI 01, or the first
// 14 characters of a tobacco code. Empty when the code has none, fails to
// parse, or those characters are not all digits.
QString GetGTIN(const QByteArray &code);

// A code as the user typed or pasted it, with the group separator as the raw
// byte 1Dh: the escapes users paste ("<0x1D>" in any letter case, "<GS>",
// "\x1d" / "\x1D", "\u001d" / "\u001D"; not "^]") turned into 1Dh, CR and LF
// removed, every other character as its Latin-1 (low) byte: a marking code is
// ASCII.
QByteArray codeBytes(const QString &text);

// What a fiscal drive recognises in a code (used by the emulated drive).
struct TRecognition {
    int markingType = Unrecognised;   // parse_gs1's data_type, or 0 when parsing fails
    int markingTypeEx = 255;          // DataMatrix: 0 "КМ-88" (AI 92 of 88 chars), 1 symmetric (AI 93), 2 tobacco (29 chars), 3 "КМ-44" (AI 92 of 44 chars), 255 no crypto tail
    int markingType2 = 0;             // 0 not identified, 1 short code (no crypto tail, or tobacco), 2 crypto of 88 checkable in the drive, 4 crypto of 44 checkable, 5 crypto of 4 (AI 93) not checkable, 255 not subject to check (EAN-8/13, ITF-14, fur, EGAIS)
    bool checkableInDrive = false;    // markingType2 2 or 4 with both AI 91 and 92 present
    QString gtin;                     // 14 digits when present
    QString serial;                   // the AI 21 value when present
};
TRecognition recognise(const QByteArray &code);

} // namespace kassio::marking

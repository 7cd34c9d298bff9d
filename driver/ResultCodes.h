#pragma once
// Result codes the component itself produces. Positive codes come from the
// register; negative ones mean the link failed before an answer arrived.

#include <QString>

namespace kassio {

namespace rc {
inline constexpr int Ok = 0;
inline constexpr int NotSupported = 55;        // command not supported by this register
inline constexpr int NoSuchTable = 93;         // past the last table, row or field
inline constexpr int NoLink = -1;              // no answer within the timeout
inline constexpr int PortUnavailable = -2;     // the port cannot be opened
inline constexpr int PortBusy = -3;            // another program holds the port
inline constexpr int BadAnswer = -4;           // the answer is not a valid frame
inline constexpr int ConnectionTypeUnsupported = -5;
inline constexpr int LinkLost = -6;            // the link closed during the exchange
inline constexpr int BadParameter = -7;        // a property value the component cannot send
inline constexpr int NoUserInterface = -8;     // a dialog was asked for where none can be shown
inline constexpr int PortNoPermission = -9;    // the user may not open the port
inline constexpr int FileError = -10;          // a file the component reads cannot be read
inline constexpr int Cancelled = -11;          // the user stopped a long operation
inline constexpr int DatabaseError = -40;      // the receipt database cannot be opened, read or written
inline constexpr int NoMoreDocuments = -41;    // a receipt database walk has handed out every document
inline constexpr int DocumentNotInDatabase = -42; // the receipt database holds no such document
inline constexpr int NoPayment = -43;          // the payment service knows no such payment
inline constexpr int PaymentRefused = -44;     // the payment service refuses the operation in the payment's state
} // namespace rc

// Russian description of a component-side (negative) result code.
QString linkErrorDescription(int code);

} // namespace kassio

#pragma once
// The body of a drive document: its tags as TLV through the shared codec and
// tag dictionary, and the view of them handlers read (FnDocument::tags). The
// body holds what a tag can say; FnDocument::extra keeps the rest: named
// values no tag stands for, a value its tag's format cannot hold as given,
// and the tags sent for the document as they came (their TagType and
// binding to the operation, which TLV does not carry).

#include "common/Tlv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>
#include <vector>

namespace emu {

struct FnDocument;

// A tag sent with FNSendTag and the like (an entry of fntag::Sent) as TLV.
kassio::tlv::Tlv sentTag(const QJsonObject &entry);
bool boundToOperation(const QJsonValue &entry);

// A tag's value as the view shows it: integers as numbers, sums as Currency
// text (kopecks x 100), time as ISO text of the register's clock, text as
// text, bytes in hexadecimal.
QJsonValue viewValue(const kassio::tlv::Tlv &t);
// The tag 'number' with a view value, in its dictionary format; none when
// the dictionary lacks the tag or the format cannot hold the value exactly.
std::optional<kassio::tlv::Tlv> tagFromView(int number, const QJsonValue &value);

// Where the tags sent for a document go in its body.
enum class SentTags {
    Append,                  // all at the end
    AppendDocumentOnes,      // those not bound to the operation; the others are in the leading TLV
    AlreadyInBody,           // the leading TLV holds them all
};

// Makes d's body: the leading TLV items, then the tags of 'tags' (keyed by
// tag number; a tag the leading items already hold is not repeated), then
// the sent tags as 'placement' says.
void setDocumentBody(FnDocument &d, std::vector<kassio::tlv::Tlv> leading, const QJsonObject &tags,
                     const QJsonArray &sent, SentTags placement);
// A body as older state files kept it: the tags as JSON (receipts with their
// TLV in hexadecimal under "tlv"), carried over into TLV.
void setDocumentBodyFromJson(FnDocument &d, QJsonObject tags);

} // namespace emu

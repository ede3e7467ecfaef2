#pragma once

#include <QByteArray>
#include <QString>

namespace instrument {

// Reads the numbered "code,<n>" tokens of an instrument reply.
//
// Last mode (lastOnly true): the number of the last token; the reply is left as
// it is. Sum mode: the sum of every token's number, and the reply is replaced by
// its message text, which is the text between the end of the last token but one
// and the start of the last token or, when that is empty, everything after the
// last token's ending comma or carriage return (a measurement record after code
// 64, a pachymeter record after code 51, a failure text). A final carriage return
// is dropped from the message unless the reply was 1200 bytes or more, so a
// binary sample block keeps its last byte. "code" is found in any case, also
// among the bytes of a record. A reply without a token gives 0 (and "" in sum
// mode). Sums beyond the 32-bit range saturate.
int ParseReplyCodes(QByteArray& reply, bool lastOnly);

// What the measuring loop does with the summed codes of its reading command.
enum class ReadingReply {
    KeepWaiting,     // 0: no code yet
    ReadingStarted,  // 62: "Reading started..." and keep waiting
    RecordFollows,   // 64, 126: a measurement record follows
    Failure,         // a known failure: show readingFailureText(), reject the reading
    Unknown,         // anything else: the run ends without a message
};
ReadingReply classifyReadingReply(int codeSum);

// The message of a failure code of the reading reply; "" for any other value.
QString readingFailureText(int codeSum);

// The eye a head-rest code stands for. The answer to "headrest" knows 80 (left),
// 81 (right) and 82 (centre); any other code there is no eye position.
// Unsolicited reports also use 162 and 243 for the left eye and 163 for the right.
enum class HeadrestPosition { Left, Right, Center, Unknown };
HeadrestPosition headrestFromReply(int codeSum);
HeadrestPosition headrestFromReport(int lastCode);

// The "status" codes that mean the instrument is fit (no fault list follows).
bool isDeviceFitStatus(int statusCode);

// Codes of the pachymeter reading.
enum PachyCode { PachyReadingStarted = 50, PachyRecordFollows = 51, PachyStopped = 52, PachyProbeFailure = 53 };

// Codes awaited by the cleaning-position and demonstration-puff exchanges.
enum MotionCode { PuffDone = 83, CleaningPositionReached = 92, HomePositionReached = 93 };

}  // namespace instrument

/*
 * Finds the "code" tokens in a reply, reduces them to one number and maps that number to what the
 * program does or shows. In sum mode the codes of a reply are added together, so the tables
 * further down list sums next to single codes. The same number can mean different things in
 * different tables, so the caller has to pick the function that fits the command it sent.
 */
#include "instrument/ReplyCodes.h"

#include "core/Numbers.h"
#include "instrument/ReplyNumber.h"

#include <algorithm>
#include <limits>

namespace instrument {

namespace {

constexpr qsizetype kTokenWord = 4;    // "code"
constexpr qsizetype kNumberOffset = 5; // "code" and its separator
constexpr qsizetype kRecordLength = 1200;

qsizetype findToken(const QByteArray& text, qsizetype from) {
    if (from < 0) from = 0;
    for (qsizetype i = from; i + kTokenWord <= text.size(); ++i) {
        if (QByteArrayView(text).sliced(i, kTokenWord).compare("code", Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype findLastToken(const QByteArray& text) {
    // For text shorter than four bytes the start index is negative, so the loop does not run and
    // the result is -1.
    for (qsizetype i = text.size() - kTokenWord; i >= 0; --i) {
        if (QByteArrayView(text).sliced(i, kTokenWord).compare("code", Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The number of a token, read from the bytes between its start and its end.
int tokenNumber(const QByteArray& text, qsizetype numberStart, qsizetype numberEnd) {
    // A token cut off before its number counts as 0, as does one with nothing between its start
    // and its end.
    if (numberStart >= text.size()) return 0;
    const qsizetype end = numberEnd < 0 ? text.size() : numberEnd;
    if (end <= numberStart) return 0;
    return app::RoundHalfEvenToInt(leadingNumber(QByteArrayView(text).sliced(numberStart, end - numberStart)));
}

// The sum is kept in 64 bits and clamped only here, so adding large token numbers cannot wrap
// around.
int saturate(qint64 sum) {
    return static_cast<int>(std::clamp<qint64>(sum, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

int lastCode(const QByteArray& reply) {
    const qsizetype at = findLastToken(reply);
    return at < 0 ? 0 : tokenNumber(reply, at + kNumberOffset, -1);
}

int sumCodes(QByteArray& reply) {
    qint64 result = 0;
    qsizetype searchStart = 0;
    qsizetype previousEnd = -1;  // where the previous token's number ended; -1: nowhere
    QByteArray message;
    for (qsizetype at = findToken(reply, searchStart); at >= 0; at = findToken(reply, searchStart)) {
        const qsizetype numberStart = at + kNumberOffset;
        // The comma may belong to the next token. In "code,62\rcode,64,x" the first end is 12, the
        // comma after the second "code"; the number still reads as 62 because parsing stops at the
        // carriage return.
        qsizetype end = reply.indexOf(',', numberStart);
        if (end < 0) end = reply.indexOf('\r', numberStart);
        result += tokenNumber(reply, numberStart, end);
        // Text lies between two tokens only if the earlier number ended before this token starts.
        // In the example above 12 is not before 8, so the message stays empty and is taken from
        // behind the last token, giving "x" and the sum 126.
        if (previousEnd >= 0 && previousEnd < at) message = reply.mid(previousEnd + 1, at - previousEnd - 1);
        previousEnd = end;
        // Searching on from the number and not from its end keeps a token that starts before that
        // end, like the second one in the example.
        searchStart = numberStart;
    }
    if (message.isEmpty() && previousEnd >= 0) message = reply.mid(previousEnd + 1);
    // The length tested is that of the whole reply, tokens included, so this has to come before
    // the reply is replaced.
    if (reply.size() < kRecordLength && message.endsWith('\r')) message.chop(1);
    reply = message;
    return saturate(result);
}

}  // namespace

// Sum mode strips the tokens from the buffer, so the codes can be summed only once per reply.
int ParseReplyCodes(QByteArray& reply, bool lastOnly) {
    return lastOnly ? lastCode(reply) : sumCodes(reply);
}

// Some cases are sums of a reply with several codes: 62 and 65 together give 127, 65 and 70 give
// 135.
QString readingFailureText(int codeSum) {
    switch (codeSum) {
    case 65: case 127: return QStringLiteral("No measurement taken.");
    case 66: return QStringLiteral("Device was disabled.");
    case 67: case 132: case 194: return QStringLiteral("Proximity Sensor Measurement Terminated.");
    case 68: return QStringLiteral("Touch sensor activated.");
    case 69: return QStringLiteral("Touch sensor deactivated.");
    case 70: case 135: return QStringLiteral("Patient too far away.");
    case 71: case 136: return QStringLiteral("Patient too close.");
    case 72: case 137: return QStringLiteral("Patient too far left.");
    case 73: case 138: return QStringLiteral("Patient too far right.");
    case 74: case 139: return QStringLiteral("Patient too high.");
    case 75: case 140: return QStringLiteral("Patient too low.");
    case 82: case 162: case 163:
        return QStringLiteral("ERROR: Move Forehead Rest fully LEFT or RIGHT and try again.");
    case 144: case 207: case 224: case 225: case 287: case 288:
        return QStringLiteral("ERROR:\tThe Forehead Rest has been moved after the reading was started.\n"
                              "\tMove Forehead Rest fully LEFT or RIGHT and try again.");
    case 202: return QStringLiteral("Touch Sensor Measurement Terminated.");
    default: return {};
    }
}

ReadingReply classifyReadingReply(int codeSum) {
    switch (codeSum) {
    case 0: return ReadingReply::KeepWaiting;
    case 62: return ReadingReply::ReadingStarted;
    case 64: case 126: return ReadingReply::RecordFollows;
    // A sum counts as a failure exactly when it has a text, so a new case in readingFailureText
    // also changes the result here.
    default: return readingFailureText(codeSum).isEmpty() ? ReadingReply::Unknown : ReadingReply::Failure;
    }
}

HeadrestPosition headrestFromReply(int codeSum) {
    switch (codeSum) {
    case 80: return HeadrestPosition::Left;
    case 81: return HeadrestPosition::Right;
    case 82: return HeadrestPosition::Center;
    default: return HeadrestPosition::Unknown;
    }
}

// 162 and 163 are eye positions here, but failures in a reading reply.
HeadrestPosition headrestFromReport(int lastCode) {
    switch (lastCode) {
    case 80: case 162: case 243: return HeadrestPosition::Left;
    case 81: case 163: return HeadrestPosition::Right;
    case 82: return HeadrestPosition::Center;
    default: return HeadrestPosition::Unknown;
    }
}

bool isDeviceFitStatus(int statusCode) {
    return statusCode == 40 || statusCode == 120 || statusCode == 121 || statusCode == 122;
}

}  // namespace instrument

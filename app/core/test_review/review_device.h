#pragma once
// The shared-device review this device joined (ReviewDevice, kept under "review_device" in the
// default box), the review code's forms, the code field's formatter, and the failure that says
// the joined review is gone.
//
//   qm::ReviewCode::normalise(u"k7qm 4txp"_s);    // "K7QM4TXP"
//   qm::ReviewCode::format(u"k7qm 4txp"_s);       // "K7QM-4TXP"
//   auto edit = qm::ReviewCodeFormatter::apply(field->text(), field->cursorPosition(),
//                                              field->cursorPosition());
//   field->setText(edit.text); field->setCursorPosition(edit.caret);
//
//   std::optional<qm::ReviewDevice> joined = qm::ReviewDevice::fromStored(box.get(u"review_device"_s));
//
// Values only; no I/O.
#include "quillmere_api_client/src/instant.h"

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <optional>

namespace qm {

struct ReviewDevice
{
    QString token; // never empty
    qm::api::Instant expiresAt;
    std::optional<QString> testTitle;
    std::optional<QString> courseTitle;
    qint64 questionCount = 0;
    qint64 satCount = 0;
    qint64 absentCount = 0;
    qint64 position = 1; // the question shown last, 1 for the first

    ReviewDevice atPosition(qint64 newPosition) const
    {
        ReviewDevice copy = *this;
        copy.position = newPosition;
        return copy;
    }

    // The stored record; nothing when "token" is not a non-empty text or "expiresAt" does not
    // parse as a date-time (a value of another kind is read as its text).
    static std::optional<ReviewDevice> fromStored(const QJsonValue& stored);
    QJsonValue toStored() const;

    friend bool operator==(const ReviewDevice&, const ReviewDevice&) = default;
};

// Thrown when the joined review is gone: none is held, or the server no longer knows its token.
class ReviewEndedException : public std::exception
{
public:
    const char* what() const noexcept override { return "ReviewEndedException"; }
};

// The forms of a review code: 8 letters and digits, shown as two groups of four.
class ReviewCode
{
public:
    static constexpr int length = 8;
    static constexpr int groupLength = 4;

    // Upper-cased, every character outside A-Z and 0-9 removed.
    static QString normalise(const QString& text);
    // The normalised code cut to 8; with more than 4, the first 4, "-" and the rest.
    static QString format(const QString& text);
};

// The code field's formatter: every edit shows format() of the new text with a collapsed caret.
class ReviewCodeFormatter
{
public:
    struct Edit
    {
        QString text;
        int caret = 0;
        friend bool operator==(const Edit&, const Edit&) = default;
    };

    // `selectionBase` and `selectionExtent` are the new raw text's selection; the caret goes
    // after as many kept characters as stood before the extent (an invalid selection: the end).
    static Edit apply(const QString& raw, int selectionBase, int selectionExtent);
};

} // namespace qm

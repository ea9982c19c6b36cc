#pragma once
// What the flash service keeps on the device besides the server's models.
//
//   qm::TopicTestOrigin origin{space, course, topic, u"Fractions"_s, u"Mathematics"_s};
//   QString stored = origin.encoded();                          // five parts joined by U+001F
//   std::optional<qm::TopicTestOrigin> back = qm::TopicTestOrigin::decode(stored);
#include <QString>

#include <optional>

namespace qm {

// Where a flash topic test was started, so that its result page can lead back there.
struct TopicTestOrigin
{
    // Joins the stored parts.
    static constexpr QChar separator = QChar(0x1F);

    QString spaceId;
    QString courseId;
    QString topicId;
    QString topicName;
    std::optional<QString> subjectName;

    // The five texts in order joined by the separator; no subject name is the empty text.
    QString encoded() const;
    // The origin of a stored text: exactly five parts, an empty last part as no subject name;
    // anything else is no origin.
    static std::optional<TopicTestOrigin> decode(const QString& stored);

    friend bool operator==(const TopicTestOrigin&, const TopicTestOrigin&) = default;
};

} // namespace qm

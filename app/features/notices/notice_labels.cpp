#include "app/features/notices/notice_labels.h"

#include <QStringList>

namespace qm {

namespace {

const QString kLabelsDot = QStringLiteral(" · ");

QString labelsTrimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

QString labelsCount(qint64 n, const QString& word)
{
    return QString::number(n) + word + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString NoticeLabels::place(const std::optional<qm::api::NoticePlaceDto>& place)
{
    if (!place) return QStringLiteral("a class");
    if (!isCourse(place->kind)) return place->name ? *place->name : QStringLiteral("a class");
    const QString code = labelsTrimmed(place->courseCode);
    const QString head = !code.isEmpty() ? code : (place->name ? *place->name : QStringLiteral("a course"));
    const QString className = labelsTrimmed(place->className);
    return className.isEmpty() ? head : head + kLabelsDot + className;
}

QString NoticeLabels::places(const std::optional<std::vector<qm::api::NoticePlaceDto>>& places)
{
    if (!places || places->empty()) return QString();
    QStringList parts;
    for (const auto& one : *places)
        parts << place(one);
    return parts.join(QStringLiteral(", "));
}

QString NoticeLabels::placesShort(const std::optional<std::vector<qm::api::NoticePlaceDto>>& places)
{
    if (!places || places->empty()) return QString();
    const QString first = place(places->front());
    if (places->size() == 1) return first;
    return first + QStringLiteral(" +") + QString::number(qint64(places->size()) - 1) +
                                  QStringLiteral(" more");
}

QString NoticeLabels::chip(const qm::api::NoticeTargetDto& target)
{
    const bool course = isCourse(target.kind);
    const QString code = labelsTrimmed(target.courseCode);
    const QString head = course && !code.isEmpty() ? code : target.name.value_or(QString());
    if (course && target.className)
        return head + QStringLiteral(" (") + *target.className + QStringLiteral(")");
    return head;
}

QString NoticeLabels::targetName(const qm::api::NoticeTargetDto& target)
{
    const QString code = labelsTrimmed(target.courseCode);
    if (isCourse(target.kind) && !code.isEmpty()) return code + kLabelsDot + target.name.value_or(QString());
    return target.name.value_or(QString());
}

QString NoticeLabels::target(const qm::api::NoticeTargetDto& target)
{
    const qint64 students = target.studentCount.value_or(0);
    const qint64 tutors = target.tutorCount.value_or(0);
    QString where;
    if (isCourse(target.kind)) {
        where =
            QStringLiteral("course in ") + (target.className ? *target.className : QStringLiteral("a class"));
    } else {
        where = QStringLiteral("whole class");
        if (target.institutionName && !target.institutionName->isEmpty())
            where += kLabelsDot + *target.institutionName;
    }
    return where + kLabelsDot +
           labelsCount(students, QStringLiteral(" student")) + kLabelsDot +
                       labelsCount(tutors, QStringLiteral(" tutor"));
}

QString NoticeLabels::people(std::optional<qint64> count)
{
    const qint64 n = count.value_or(0);
    return QString::number(n) + (n == 1 ? QStringLiteral(" person") : QStringLiteral(" people"));
}

} // namespace qm

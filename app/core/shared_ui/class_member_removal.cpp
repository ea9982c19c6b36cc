#include "app/core/shared_ui/class_member_removal.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"

namespace qm {

QString andList(const QStringList& texts)
{
    if (texts.isEmpty()) return QString();
    if (texts.size() == 1) return texts.front();
    return texts.mid(0, texts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + texts.back();
}

QStringList removalEnds(const qm::api::ClassMemberRemovalPreviewDto& preview, const QString& name)
{
    QStringList ends{name + QStringLiteral("'s place in the class")};
    const std::vector<QString> courses = preview.courses.value_or(std::vector<QString>{});
    if (courses.size() == 1)
        ends << name + QStringLiteral("'s subject there: ") + courses.front();
    else if (courses.size() > 1)
        ends << name + QStringLiteral("'s %1 subjects there: ").arg(courses.size()) +
                                      QStringList(courses.begin(), courses.end()).join(QStringLiteral(", "));
    ends << QStringLiteral("The enrolment that put ") + name + QStringLiteral(" there");
    return ends;
}

QString removalRolesSentence(const QString& name, const std::vector<qm::api::HeldClassRoleDto>& roles)
{
    QStringList labels;
    for (const auto& role : roles)
        labels << role.label.value_or(QStringLiteral("a course"));
    return name + QStringLiteral(" coordinates ") + andList(labels) +
                      QStringLiteral(". Hand ") +
                                     (roles.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
                                      QStringLiteral(" to somebody else, or take the role off them, first.");
}

quint64 ClassMemberRemoval::open(const QString& userId)
{
    _userId = userId;
    preview.set(std::nullopt);
    error.set(std::nullopt);
    loading.set(false);
    opening.set(opening.peek() + 1);
    return opening.peek();
}

std::optional<qm::api::ClassMemberRemovalPreviewDto> ClassMemberRemoval::previewOf(quint64 which) const
{
    if (which != opening()) return std::nullopt;
    return preview();
}

QString ClassMemberRemoval::shownName(const std::optional<qm::api::ClassMemberRemovalPreviewDto>& preview,
                                      const std::optional<QString>& displayName)
{
    if (preview && preview->personName && !preview->personName->trimmed().isEmpty())
        return *preview->personName;
    if (displayName && !displayName->trimmed().isEmpty()) return *displayName;
    return QStringLiteral("this person");
}

Job<> ClassMemberRemoval::loadJob(QString spaceId, QString userId, quint64 which)
{
    if (which != opening.peek() || !_deps.preview) co_return;
    loading.set(true);
    std::optional<qm::api::ClassMemberRemovalPreviewDto> answer;
    std::optional<QString> failure;
    try {
        auto reading = _deps.preview(spaceId, userId);
        answer = co_await std::move(reading);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    // Another member's dialog opened meanwhile: this answer is not theirs.
    if (which != opening.peek()) co_return;
    preview.set(answer);
    error.set(failure);
    loading.set(false);
}

Job<bool> ClassMemberRemoval::removeJob(QString spaceId, QString userId, std::optional<QString> name)
{
    if (removing.peek() || !_deps.remove) co_return false;
    removing.set(true);
    const auto& held = preview.peek();
    const QString who = name && !name->trimmed().isEmpty()
                            ? *name
                            : (held && held->personName ? *held->personName : QStringLiteral("They"));
    const QString where = held && held->classTitle ? *held->classTitle : QStringLiteral("the class");
    bool done = false;
    try {
        auto sending = _deps.remove(spaceId, userId);
        co_await std::move(sending);
        done = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) NoticeService::success(who + QStringLiteral(" is out of ") + where + u'.');
    removing.set(false);
    co_return done;
}

} // namespace qm

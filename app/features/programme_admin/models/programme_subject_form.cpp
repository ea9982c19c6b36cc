#include "app/features/programme_admin/models/programme_subject_form.h"

#include <algorithm>

namespace qm::programme_admin {

std::optional<QString> ProgrammeSubjectCombinationValidator::validate(qint64 compulsory, qint64 offered,
                                                                      const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("How many subjects a student picks is required — enter a number (for example 4).");
    // An optional sign and digits only; a number too large for the type is refused, never wrapped.
    bool digits = !text.isEmpty();
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (i == 0 && (ch == QLatin1Char('+') || ch == QLatin1Char('-')) && text.size() > 1) continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) digits = false;
    }
    bool ok = false;
    const qint64 n = digits ? text.toLongLong(&ok) : 0;
    if (!ok || n < 1)
        return QStringLiteral("How many subjects a student picks must be a whole number of at least 1.");
    if (offered < n)
        return QStringLiteral("This programme offers ") + QString::number(offered) + QLatin1Char(' ') +
                              (offered == 1 ? QStringLiteral("subject") : QStringLiteral("subjects")) +
                               QStringLiteral(" but asks a student to pick ") + QString::number(n) +
                                              QStringLiteral(". Add more subjects, or lower the number.");
    if (n >= compulsory) return std::nullopt;
    return QString::number(compulsory) + QLatin1Char(' ') +
           (compulsory == 1 ? QStringLiteral("subject is") : QStringLiteral("subjects are")) +
            QStringLiteral(" compulsory, but a student only picks ") + QString::number(n) +
                           QStringLiteral(". Lower the compulsory ones, or raise the number.");
}

std::vector<QString> SubjectFormRow::libraryCourseIds() const
{
    std::vector<QString> ids;
    const std::optional<QString>& primary = libraryCourseId();
    if (!primary) return ids;
    ids.push_back(*primary);
    for (const auto& extra : extraReferences())
        ids.push_back(extra.id);
    return ids;
}

void SubjectFormRow::pickLibraryCourse(const QString& id, const QString& label)
{
    extraReferences.update([&id](std::vector<SubjectReferencePick>& extras) {
        extras.erase(
            std::remove_if(extras.begin(), extras.end(), [&id](const auto& e) { return e.id == id; }),
            extras.end());
    });
    libraryCourseId.set(id);
    libraryCourseLabel.set(label);
    if (titleText.peek().trimmed().isEmpty()) titleText.set(label);
}

void SubjectFormRow::addExtraReference(const QString& id, const QString& label)
{
    if (!libraryCourseId.peek()) return;
    const std::vector<QString> ids = libraryCourseIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    extraReferences.update([&](std::vector<SubjectReferencePick>& extras) { extras.push_back({id, label}); });
}

void SubjectFormRow::removeExtraReference(int index)
{
    if (index < 0 || index >= int(extraReferences.peek().size())) return;
    extraReferences.update(
        [index](std::vector<SubjectReferencePick>& extras) { extras.erase(extras.begin() + index); });
}

void SubjectFormRow::clearLibraryCourse()
{
    extraReferences.set({});
    libraryCourseId.set(std::nullopt);
    libraryCourseLabel.set(std::nullopt);
}

} // namespace qm::programme_admin

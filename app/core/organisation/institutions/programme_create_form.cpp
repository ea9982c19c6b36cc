#include "app/core/organisation/institutions/programme_create_form.h"

#include <QRegularExpression>

namespace qm {

std::optional<QString> ProgrammeSubjectCombinationValidator::validate(qint64 compulsory, qint64 offered,
                                                                      const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("How many subjects a student picks is required — enter a number (for example 4).");
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const qint64 n = whole.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok || n < 1)
        return QStringLiteral("How many subjects a student picks must be a whole number of at least 1.");
    if (offered < n) {
        return QStringLiteral("This programme offers ") + QString::number(offered) +
            QStringLiteral(" ") + (offered == 1 ? QStringLiteral("subject") : QStringLiteral("subjects")) +
                                   QStringLiteral(" but asks a student to pick ") + QString::number(n) +
                                                  QStringLiteral(". Add more subjects, or lower the number.");
    }
    if (n >= compulsory) return std::nullopt;
    return QString::number(compulsory) +
           QStringLiteral(" ") +
                          (compulsory == 1 ? QStringLiteral("subject is") : QStringLiteral("subjects are")) +
                           QStringLiteral(" compulsory, but a student only picks ") + QString::number(n) +
                                          QStringLiteral(". Lower the compulsory ones, or raise the number.");
}

std::vector<QString> SubjectFormRow::libraryCourseIds() const
{
    std::vector<QString> ids;
    const std::optional<QString> primary = libraryCourseId.peek();
    if (!primary) return ids;
    ids.push_back(*primary);
    for (const auto& extra : extraReferences.peek())
        ids.push_back(extra.id);
    return ids;
}

void SubjectFormRow::pickLibraryCourse(const QString& id, const QString& label)
{
    std::vector<SubjectReferencePick> extras = extraReferences.peek();
    std::erase_if(extras, [&](const SubjectReferencePick& pick) { return pick.id == id; });
    extraReferences.set(std::move(extras));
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

StageFormGroup::StageFormGroup() { subjects.set({std::make_shared<SubjectFormRow>()}); }

bool StageFormGroup::isComplete() const
{
    if (titleText.peek().trimmed().isEmpty()) return false;
    const auto& rows = subjects.peek();
    if (rows.empty()) return false;
    for (const auto& row : rows)
        if (row->title().trimmed().isEmpty()) return false;
    return true;
}

void StageFormGroup::addSubjectRow()
{
    subjects.update([](std::vector<std::shared_ptr<SubjectFormRow>>& rows) {
        rows.push_back(std::make_shared<SubjectFormRow>());
    });
}

void StageFormGroup::removeSubjectRow(int index)
{
    if (index < 0 || index >= int(subjects.peek().size())) return;
    subjects.update(
        [index](std::vector<std::shared_ptr<SubjectFormRow>>& rows) { rows.erase(rows.begin() + index); });
}

NewStage NewStage::fromTyped(const QString& level, const QString& semester, const QString& name)
{
    NewStage stage;
    stage.title = name.trimmed();
    if (!level.trimmed().isEmpty()) stage.levelLabel = level.trimmed();
    if (!semester.trimmed().isEmpty()) stage.semesterLabel = semester.trimmed();
    return stage;
}

} // namespace qm

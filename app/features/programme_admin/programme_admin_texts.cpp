#include "app/features/programme_admin/programme_admin_texts.h"

#include "format/qm_format.h"

namespace qm {

QString visibilityBannerText(const ProgrammeAdminStatus& status)
{
    if (status.visibleToStudents)
        return status.ownedByInstitution ? QStringLiteral("Live — students can join it now.")
                                         : QStringLiteral("Live — visible to students now.");
    if (status.ownedByInstitution) {
        if (status.offered)
            return QStringLiteral("Students can find this and ask for a class, but cannot join yet: this programme "
                                  "has no active content licence. Grant one below.");
        if (status.licenceActive)
            return QStringLiteral("Students can find this and ask for a class, but cannot join yet: no class has "
                                  "been published. Publish one from a stage below.");
        return QStringLiteral("Students can find this in your school's tree and ask for a class, but cannot join "
                              "yet: no class has been published and no content licence has been granted. Both "
                              "steps below are still outstanding.");
    }
    if (status.cohortPublished)
        return QStringLiteral("Not visible yet: the cohort is published, but this programme has no active content "
                              "licence. Grant one below.");
    if (status.licenceActive)
        return QStringLiteral("Not visible yet: the platform cohort has not been published.");
    return QStringLiteral("Not visible yet: the platform cohort has not been published, and no content licence has "
                          "been granted. Both steps below are still outstanding.");
}

QString programmeCount(qint64 n, const QString& singular, const QString& plural)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString enrolledStudentsLine(const QString& name, qint64 students, qint64 classes)
{
    return name + QStringLiteral(" has ") + QString::number(students) +
                      QStringLiteral(" enrolled ") +
                          (students == 1 ? QStringLiteral("student") : QStringLiteral("students")) +
                           QStringLiteral(" in ") +
                                          programmeCount(classes, QStringLiteral("class"),
                                                                                 QStringLiteral("classes")) +
                                                                                 QLatin1Char('.');
}

QString subjectDisplayName(const std::optional<QString>& title)
{
    const QString trimmed = title.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("this subject") : trimmed;
}

QString stageRequestText(const qm::api::StageRequestDto& request)
{
    // The level always leads, empty when absent: a request for a semester alone reads " · Semester 1".
    QStringList parts{request.levelLabel.value_or(QString())};
    const QString semester = request.semesterLabel.value_or(QString());
    if (!semester.isEmpty()) parts.append(semester);
    const QString parent = request.parentName.value_or(QString());
    if (!parent.isEmpty()) parts.append(QStringLiteral("at ") + parent);
    return parts.join(QStringLiteral(" · "));
}

QString stageRequestSupporters(const qm::api::StageRequestDto& request)
{
    return QString::number(request.supporters.value_or(0)) + QStringLiteral(" asked");
}

QString stageClassState(const qm::api::ProgrammeClassDto& klass)
{
    if (klass.archived.value_or(false)) return QStringLiteral("Archived");
    if (klass.status.value_or(QString()) == QLatin1String("INACTIVE")) return QStringLiteral("Inactive");
    return QStringLiteral("Active");
}

QString stageClassLine(const qm::api::ProgrammeClassDto& klass)
{
    QStringList parts;
    const QString parent = klass.parentName.value_or(QString());
    if (!parent.isEmpty()) parts.append(parent);
    const QString period = klass.academicPeriod.value_or(QString());
    if (!period.isEmpty()) parts.append(period);
    parts.append(programmeCount(klass.studentCount.value_or(0), QStringLiteral("student"),
                                                                               QStringLiteral("students")));
    return parts.join(QStringLiteral(" · "));
}

QString newStageClassName(const std::optional<QString>& programmeTitle,
                          const std::optional<QString>& stageTitle)
{
    QStringList parts;
    if (programmeTitle && !programmeTitle->isEmpty()) parts.append(*programmeTitle);
    if (stageTitle && !stageTitle->isEmpty()) parts.append(*stageTitle);
    return parts.join(QStringLiteral(" — "));
}

QString mainCourseLabel(const std::optional<qm::api::LibraryCourseReferenceDto>& reference)
{
    if (!reference) return QStringLiteral("the course");
    const QString code = reference->code.value_or(QString()).trimmed();
    if (!code.isEmpty()) return code;
    if (reference->title && !reference->title->isEmpty()) return *reference->title;
    return QStringLiteral("the course");
}

QStringList subjectReferenceLabels(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    QStringList labels;
    for (const auto& reference :
         subject.libraryCourses.value_or(std::vector<qm::api::LibraryCourseReferenceDto>{})) {
        const QString code = reference.code.value_or(QString()).trimmed();
        if (!code.isEmpty())
            labels.append(code);
        else if (reference.title && !reference.title->isEmpty())
            labels.append(*reference.title);
        else
            labels.append(QStringLiteral("Untitled"));
    }
    return labels;
}

std::optional<QString> subjectEditReach(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (subject.scope.value_or(QString()) == QLatin1String("LIBRARY"))
        return QStringLiteral("This subject teaches from a shared library course. The title and code you set here "
                              "are this programme’s own — no other programme sees them.");
    const qint64 stages = subject.stageCount.value_or(0);
    if (stages >= 2)
        return QStringLiteral("This course also sits in ") + QString::number(stages - 1) +
            QStringLiteral(" other stage of this programme, which keeps its own title and code.");
    return std::nullopt;
}

std::optional<SubjectScopeBadge> subjectScopeBadge(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (!subject.scope) return std::nullopt;
    const QString& scope = *subject.scope;
    if (scope == QLatin1String("LIBRARY"))
        return SubjectScopeBadge{QStringLiteral("Library"),
            QStringLiteral("A shared library course. An edit reaches every programme that uses it."), true};
    if (scope == QLatin1String("PROGRAMME")) {
        const qint64 stages = subject.stageCount.value_or(0);
        return SubjectScopeBadge{QStringLiteral("Programme"), stages < 2
                                                ? QStringLiteral("This programme’s own course.")
                                                : QStringLiteral("This programme’s own course, used by ") +
                                                                 QString::number(stages) +
                                                                 QStringLiteral(" of its stages."), false};
    }
    if (scope == QLatin1String("STAGE"))
        return SubjectScopeBadge{QStringLiteral("Stage"), QStringLiteral("This stage’s own course. An edit lands here and nowhere else."), false};
    return SubjectScopeBadge{scope, scope, false};
}

QString subjectCurationLine(const qm::api::ProgrammeSubjectAdminDto& subject)
{
    if (!subject.curationId) return QStringLiteral("Whole course (no curation attached).");
    return subject.curationName.value_or(
        QStringLiteral("Curation")) +
        QStringLiteral(" · ") +
        formatCount(subject.curationNodeCount.value_or(0), QStringLiteral("entry"), QStringLiteral("entries"));
}

} // namespace qm

#include "app/features/exam_formats/models/format_draft.h"

#include <QStringList>

namespace qm {

namespace {

const QString kFdJoin = QStringLiteral(" · ");

QString fdHolds(const DraftSection& section)
{
    if (!section.isPassages()) {
        if (!section.count) return QStringLiteral("questions");
        return QString::number(*section.count) +
               QStringLiteral(" question") + (*section.count == 1 ? QString() : QStringLiteral("s"));
    }
    QString kind = QStringLiteral("passage");
    if (section.stimulusType == QLatin1String("IMAGE"))
        kind = QStringLiteral("image");
    else if (section.stimulusType == QLatin1String("TABLE"))
        kind = QStringLiteral("table");
    QString range;
    if (section.passageMin || section.passageMax) {
        if (section.passageMin && section.passageMax && *section.passageMin == *section.passageMax)
            range = QStringLiteral(" of ") + QString::number(*section.passageMin);
        else
            range = QStringLiteral(" of ") +
                (section.passageMin ? QString::number(*section.passageMin) : QStringLiteral("?")) +
                     QStringLiteral("–") + (section.passageMax ? QString::number(*section.passageMax)
                                                               : QStringLiteral("?"));
    }
    if (!section.count) return kind + range;
    return QString::number(*section.count) +
           QStringLiteral(" ") + kind + (*section.count == 1 ? QString() : QStringLiteral("s")) + range;
}

std::optional<QString> fdUnlessBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

} // namespace

bool DraftSection::hasTopicCounts() const
{
    if (sources.empty()) return false;
    for (const DraftSource& source : sources)
        if (!source.count) return false;
    return true;
}

QString DraftSection::summary() const
{
    const QString marksText =
        marks == 1 ? QStringLiteral("1 mark each") : QString::number(marks) + QStringLiteral(" marks each");
    QString from;
    if (sources.empty()) {
        from = QStringLiteral("the whole course");
    } else {
        QStringList parts;
        for (const DraftSource& source : sources)
            parts << (source.count ? source.title + QStringLiteral(" ") + QString::number(*source.count)
                                   : source.title);
        from = parts.join(QStringLiteral(", "));
    }
    return fdHolds(*this) + kFdJoin + marksText + kFdJoin + from;
}

void DraftSection::add(const TopicChoice& choice)
{
    sources.push_back(DraftSource{choice.nodeType, choice.nodeId, choice.title, std::nullopt});
}

std::vector<DraftPaper> draftFrom(const std::optional<qm::api::ExamFormatSpec>& spec,
                                  const QHash<QString, QString>& titles)
{
    std::vector<DraftPaper> papers;
    if (!spec || !spec->papers) return papers;
    for (const qm::api::ExamPaperSpec& paper : *spec->papers) {
        DraftPaper draft(paper.name.value_or(QString()), paper.durationMinutes,
                         paper.instructions.value_or(QString()));
        for (const qm::api::ExamSectionSpec& section :
             paper.sections.value_or(std::vector<qm::api::ExamSectionSpec>{})) {
            DraftSection s;
            s.name = section.name.value_or(QString());
            s.instructions = section.instructions.value_or(QString());
            s.unit = section.unit.value_or(kDraftUnitQuestion);
            s.count = section.count;
            s.passageMin = section.passageMin;
            s.passageMax = section.passageMax;
            s.stimulusType = section.stimulusType.value_or(QStringLiteral("PASSAGE"));
            s.marks = section.marksPerQuestion.value_or(1);
            for (const qm::api::ExamSourceSpec& source :
                 section.sources.value_or(std::vector<qm::api::ExamSourceSpec>{})) {
                if (!source.nodeId || !source.nodeType) continue;
                s.sources.push_back(DraftSource{*source.nodeType, *source.nodeId,
                                                titles.value(*source.nodeId, kDraftUntitledTopic),
                                                source.count});
            }
            draft.sections.push_back(std::move(s));
        }
        papers.push_back(std::move(draft));
    }
    return papers;
}

qm::api::ExamFormatSpec specFrom(const std::vector<DraftPaper>& papers)
{
    qm::api::ExamFormatSpec spec;
    std::vector<qm::api::ExamPaperSpec> written;
    for (const DraftPaper& paper : papers) {
        qm::api::ExamPaperSpec p;
        p.name = paper.name.trimmed();
        p.durationMinutes = paper.durationMinutes;
        p.instructions = fdUnlessBlank(paper.instructions);
        std::vector<qm::api::ExamSectionSpec> sections;
        for (const DraftSection& section : paper.sections) {
            qm::api::ExamSectionSpec s;
            s.name = section.name.trimmed();
            s.instructions = fdUnlessBlank(section.instructions);
            s.unit = section.unit;
            s.questionType = QStringLiteral("MCQ");
            s.count = section.count;
            if (section.isPassages()) {
                s.passageMin = section.passageMin;
                s.passageMax = section.passageMax;
                s.stimulusType = section.stimulusType;
            }
            s.marksPerQuestion = section.marks;
            std::vector<qm::api::ExamSourceSpec> sources;
            for (const DraftSource& source : section.sources) {
                qm::api::ExamSourceSpec from;
                from.nodeType = source.nodeType;
                from.nodeId = source.nodeId;
                from.count = source.count;
                sources.push_back(std::move(from));
            }
            s.sources = std::move(sources);
            sections.push_back(std::move(s));
        }
        p.sections = std::move(sections);
        written.push_back(std::move(p));
    }
    spec.papers = std::move(written);
    return spec;
}

} // namespace qm

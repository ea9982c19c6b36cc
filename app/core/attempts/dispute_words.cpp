#include "app/core/attempts/dispute_words.h"

#include "app/core/attempts/player_types.h"
#include "format/person_names.h"

namespace qm {

std::optional<QString> shortPersonName(const std::optional<QString>& name)
{
    if (!name) return std::nullopt;
    const QString shortName = personTitledShortName(*name);
    if (shortName.isEmpty()) return std::nullopt;
    return shortName;
}

QString joinNames(const QStringList& names)
{
    if (names.isEmpty()) return {};
    if (names.size() == 1) return names.first();
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString DisputeWords::reasonLabel(const std::optional<QString>& code)
{
    if (!code) return QStringLiteral("Disputed");
    if (*code == u"INCORRECT_ANSWER") return QStringLiteral("Incorrect answer");
    if (*code == u"UNCLEAR") return QStringLiteral("Unclear");
    if (*code == u"OFF_TOPIC") return QStringLiteral("Off topic");
    if (*code == u"TYPO") return QStringLiteral("Typo");
    if (*code == u"OTHER") return QStringLiteral("Other");
    return code->toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString DisputeWords::reasonLabel(const std::optional<qm::api::DisputeSummaryReasonCodeEnum>& code)
{
    if (!code) return QStringLiteral("Disputed");
    return reasonLabel(std::optional<QString>(qm::api::queryText(*code)));
}

QString DisputeWords::studentRulingTitle(const qm::api::TutorRulingDto& ruling,
                                         const std::optional<QString>& keyLabel)
{
    const QString tutor = shortPersonName(ruling.ruledBy ? ruling.ruledBy->displayName : std::nullopt)
                              .value_or(QStringLiteral("Your tutor"));
    if (ruling.outcome == keyChanged) {
        if (ruling.keyLabel && !ruling.keyLabel->isEmpty())
            return tutor + QStringLiteral(" agrees: the key should be ") + *ruling.keyLabel +
                                          QLatin1Char('.');
        return tutor + QStringLiteral(" agrees: the key should change.");
    }
    if (ruling.outcome == keyStands) {
        if (keyLabel && !keyLabel->isEmpty())
            return tutor + QStringLiteral(": the key ") + *keyLabel + QStringLiteral(" stands.");
        return tutor + QStringLiteral(": the question stands.");
    }
    if (ruling.outcome == withdrawn) return tutor + QStringLiteral(": the question itself is faulty.");
    if (ruling.outcome == edited) return tutor + QStringLiteral(" edited the question.");
    return tutor + QStringLiteral(" has ruled.");
}

QString DisputeWords::rulingSentence(const QString& lead, const qm::api::TutorRulingDto& ruling)
{
    if (ruling.outcome == keyChanged) {
        if (ruling.keyLabel && !ruling.keyLabel->isEmpty())
            return lead + QStringLiteral(" the key should be ") + *ruling.keyLabel + QLatin1Char('.');
        return lead + QStringLiteral(" the key should change.");
    }
    if (ruling.outcome == keyStands) return lead + QStringLiteral(" the key stands.");
    if (ruling.outcome == withdrawn) return lead + QStringLiteral(" the question itself is faulty.");
    if (ruling.outcome == edited) return lead + QStringLiteral(" the question was edited.");
    return lead + QStringLiteral(" ruled.");
}

QString DisputeWords::rulingResultNotice(const QString& result)
{
    if (result == u"SETTLED") return QStringLiteral("Done. The change applies now.");
    if (result == u"SENT_FOR_APPROVAL")
        return QStringLiteral("Sent for approval. An SME or admin decides it for every class. Nothing changes for "
                              "students until then.");
    if (result == u"SENT_TO_EXPERT") return QStringLiteral("Sent to an expert, with your recommendation.");
    if (result == u"AWAITING_STUDENTS")
        return QStringLiteral("Sent. Each student can accept it or ask an expert.");
    return QStringLiteral("Ruling sent.");
}

QString DisputeWords::statusLabel(const qm::api::DisputeSummary& d)
{
    if (d.tutorStage) {
        if (*d.tutorStage == u"WITH_TUTOR") return QStringLiteral("With your tutor");
        if (*d.tutorStage == u"TUTOR_RULED") return QStringLiteral("Tutor has ruled");
        if (*d.tutorStage == u"AWAITING_APPROVAL") return QStringLiteral("Awaiting approval");
    }
    if (!d.status) return QStringLiteral("Open");
    switch (*d.status) {
    case qm::api::DisputeSummaryStatusEnum::OPEN:
        return QStringLiteral("Open");
    case qm::api::DisputeSummaryStatusEnum::ESCALATED:
        return QStringLiteral("With an expert");
    case qm::api::DisputeSummaryStatusEnum::RESOLVED:
        return d.upheld.value_or(false) ? QStringLiteral("Upheld") : QStringLiteral("Settled");
    case qm::api::DisputeSummaryStatusEnum::DISMISSED:
        return QStringLiteral("Dismissed");
    }
    return QStringLiteral("Open");
}

bool DisputeWords::isOpen(const qm::api::DisputeSummary& d)
{
    return !d.status || *d.status == qm::api::DisputeSummaryStatusEnum::OPEN ||
           *d.status == qm::api::DisputeSummaryStatusEnum::ESCALATED;
}

QString DisputeWords::outcomeLine(const qm::api::DisputeSummary& d)
{
    const QString outcome = d.rulingOutcome.value_or(QString());
    const bool hasKey = d.keyLabel && !d.keyLabel->isEmpty();
    if (outcome == keyChanged) {
        QString line = hasKey
            ? QStringLiteral("The key was changed: the answer is now ") + *d.keyLabel + QLatin1Char('.')
            : QStringLiteral("An expert reviewed the question and changed the key.");
        if (d.chosenLabel && !d.chosenLabel->isEmpty())
            line += QStringLiteral(" You chose ") + *d.chosenLabel + QLatin1Char('.');
        return line;
    }
    if (outcome == keyStands)
        return hasKey ? QStringLiteral("The answer ") + *d.keyLabel +
                                       QStringLiteral(" stands.")
                                       : QStringLiteral("An expert reviewed the question.");
    if (outcome == withdrawn) return QStringLiteral("The question was withdrawn from tests.");
    if (d.status == qm::api::DisputeSummaryStatusEnum::DISMISSED)
        return QStringLiteral("Classmates disagreed, or the question was found sound.");
    if (d.status == qm::api::DisputeSummaryStatusEnum::RESOLVED)
        return QStringLiteral("An expert reviewed the question.");
    return {};
}

QString DisputeWords::optionLetter(const std::vector<qm::api::QuestionOptionDto>& options, std::size_t index)
{
    // The player's naming: the label when it has one, else "A", "B", ... and "AA", "AB" past "Z".
    const std::optional<QString> label = index < options.size() ? options[index].label : std::nullopt;
    return qm::optionLetter(label, int(index));
}

std::optional<QString> DisputeWords::letterOf(const std::vector<qm::api::QuestionOptionDto>& options,
                                              const std::optional<QString>& optionId)
{
    if (!optionId) return std::nullopt;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].id == optionId) return optionLetter(options, i);
    return std::nullopt;
}

QString DisputeWords::nameOf(const std::optional<qm::api::PersonRef>& person, const QString& fallback)
{
    if (!person || !person->displayName) return fallback;
    const QString name = person->displayName->trimmed();
    return name.isEmpty() ? fallback : name;
}

} // namespace qm

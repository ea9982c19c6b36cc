#include "app/features/question_bank/controllers/question_bank_list_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/resources/resource_service.h"
#include "app/core/study_bank/question_bank_service.h"

namespace qm {

bool questionHasImage(const qm::api::QuestionSummary& question)
{
    return question.stem.value_or(QString()).contains(QLatin1String("](asset:"));
}

QSet<QString> questionLabels(const qm::api::QuestionSummary& q)
{
    QSet<QString> labels;
    if (q.questionType) labels.insert(QString::fromLatin1(qm::api::wireName(*q.questionType)));
    if (q.difficulty) labels.insert(QString::fromLatin1(qm::api::wireName(*q.difficulty)));
    if (questionHasImage(q)) labels.insert(QStringLiteral("IMAGE"));
    if (q.openFlagCount.value_or(0) > 0) labels.insert(QStringLiteral("FLAGGED"));
    if (q.vettingStatus) labels.insert(QString::fromLatin1(qm::api::wireName(*q.vettingStatus)));
    return labels;
}

QuestionBankListController::QuestionBankListController(Deps deps, QString id)
    : resourceId(std::move(id)),
      filtered([this] {
          if (selectedLabels().isEmpty()) return questions();
          std::vector<qm::api::QuestionSummary> out;
          for (const auto& q : questions())
              if (questionLabels(q).contains(selectedLabels())) out.push_back(q);
          return out;
      }),
      availableLabels([this] {
          QStringList groups[4];
          auto add = [&](int group, const QString& label) {
              if (!groups[group].contains(label)) groups[group] << label;
          };
          for (const auto& q : questions()) {
              if (q.questionType) add(0, QString::fromLatin1(qm::api::wireName(*q.questionType)));
              if (q.difficulty) add(1, QString::fromLatin1(qm::api::wireName(*q.difficulty)));
              if (questionHasImage(q)) add(2, QStringLiteral("IMAGE"));
              if (q.openFlagCount.value_or(0) > 0) add(2, QStringLiteral("FLAGGED"));
              if (q.vettingStatus) add(3, QString::fromLatin1(qm::api::wireName(*q.vettingStatus)));
          }
          // "IMAGE" comes before "FLAGGED" within its group.
          std::stable_sort(groups[2].begin(), groups[2].end(), [](const QString& a, const QString& b) {
              return a == QStringLiteral("IMAGE") && b != a;
          });
          return groups[0] + groups[1] + groups[2] + groups[3];
      }),
      _deps(std::move(deps))
{}

Job<> QuestionBankListController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto space = _deps.spaces->mySpace();
        const auto detail = co_await std::move(space);
        QuestionBankService::QuestionFilter filter;
        filter.resourceId = resourceId;
        auto call = _deps.bank->listQuestions(pageSize, detail.id.value_or(QString()), filter);
        auto page = co_await std::move(call);
        questions.set(std::move(page.items));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
    try {
        auto call = _deps.resources->getResource(resourceId);
        const auto resource = co_await std::move(call);
        resourceTitle.set(resource.title);
    } catch (...) {
        // Only the title line goes.
    }
}

void QuestionBankListController::toggleLabel(const QString& label)
{
    selectedLabels.update([&](QSet<QString>& labels) {
        if (!labels.remove(label)) labels.insert(label);
    });
}

void QuestionBankListController::openQuestion(const QString& questionId)
{
    if (_deps.open) _deps.open(Routes::questionDetailPath(questionId));
}

QString QuestionBankListController::countLine() const
{
    const auto all = questions().size();
    if (selectedLabels().isEmpty()) return QStringLiteral("Question Bank (%1)").arg(all);
    return QStringLiteral("Question Bank (%1 of %2)").arg(filtered().size()).arg(all);
}

} // namespace qm

#pragma once
// QuestionBankListController: "/home/resource/:resourceId/questions", the active questions made
// from one material (the first 50), narrowed by label chips that combine with AND (type,
// difficulty, "IMAGE", "FLAGGED", vetting state), each opening the question's detail screen.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/question_summary.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class QuestionBankService;
class ResourceService;
class SpaceService;

// The labels of a question: its type, its difficulty, "IMAGE" with a figure in the stem,
// "FLAGGED" with open flags, its vetting state.
QSet<QString> questionLabels(const qm::api::QuestionSummary& question);
bool questionHasImage(const qm::api::QuestionSummary& question);

class QuestionBankListController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 50;
    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<ResourceService> resources;
        std::shared_ptr<SpaceService> spaces;
        std::function<void(const QString&)> open;
    };

    QuestionBankListController(Deps deps, QString resourceId);

    const QString resourceId;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::QuestionSummary>> questions{{}};
    Rx<std::optional<QString>> resourceTitle{std::nullopt};
    Rx<QSet<QString>> selectedLabels{{}};
    Computed<std::vector<qm::api::QuestionSummary>> filtered;
    Computed<QStringList> availableLabels;

    void onInit() override { launch(load()); }
    [[nodiscard]] Job<> load();
    void toggleLabel(const QString& label);
    void openQuestion(const QString& questionId);
    QString countLine() const;

private:
    Deps _deps;
};

} // namespace qm

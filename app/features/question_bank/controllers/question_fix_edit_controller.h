#pragma once
// QuestionFixEditController: "/home/question-fixes/:fixId/edit", one side of a question fix
// changes it and sends it to the other side (an approver to the tutor, or back). The queue hands
// the fix over as the route argument; without it the user's fix list is searched (10 pages of 50).
//
//   c->launch(c->send(values));   // one revision at a time; closes the page with true when sent
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/question_fix_dto.h"
#include "quillmere_api_client/model/update_question_option_request.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class QuestionBankService;

struct FixRevision
{
    QString stem;
    QString explanation;
    QString note;
    std::optional<QString> correctAnswer;
    std::optional<std::vector<qm::api::UpdateQuestionOptionRequest>> options;
};

class QuestionFixEditController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 searchPageSize = 50;
    static constexpr qint64 searchPages = 10;

    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        std::function<void(const QVariant&)> backWithResult;
        std::function<void(bool, const QString&)> notice; // default: NoticeService
    };

    QuestionFixEditController(Deps deps, QString fixId, std::optional<qm::api::QuestionFixDto> handed);

    const QString fixId;
    Rx<std::optional<qm::api::QuestionFixDto>> fix;
    Rx<bool> loading{false};
    Rx<bool> sending{false};
    Rx<std::optional<QString>> error{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> find();
    [[nodiscard]] Job<> send(FixRevision revision);
    bool isMcq() const;
    QString recipient() const;
    QString recipientShort() const;
    static QString shortOf(const QString& name);

private:
    void notify(bool ok, const QString& message);
    Deps _deps;
};

} // namespace qm

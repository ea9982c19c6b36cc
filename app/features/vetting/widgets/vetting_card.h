#pragma once
// VettingCard: one question of the vetting queue with everything a reviewer needs to decide it:
// badges, a returned fix's note, where it is filed, its passage, the stem and options (with how
// students chose when a check suspects a broken question), the answer, the explanation with its
// verdict chips, the difficulty outcome or conflict, the check panel or the evidence button, and
// the actions (approve, reject, edit or suggest a fix, remove or ask for removal, rule on the
// dispute).
//
//   auto* card = new qm::VettingCard(controller);
//   card->show(controller->cardItem(question));   // redraws; the check panel keeps its form
//
// The card draws a VettingCardItem and calls the controller; it keeps no state of its own
// besides the check panel, which is kept while its key stays the same.
#include "app/features/vetting/controllers/vetting_queue_controller.h"

#include "quillmere_api_client/model/difficulty_chosen_dto.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace qm {

class DifficultyCheckPanel;

// The chosen entry of option `index`: by the option's label, else by position.
std::optional<qm::api::DifficultyChosenDto>
vettingChosenFor(const std::optional<std::vector<qm::api::DifficultyChosenDto>>& chosen,
                 const std::vector<VetOption>& options, int index);
// The wrong option most students chose (the first of equal counts); none when none was chosen.
std::optional<qm::api::DifficultyChosenDto>
vettingTopWrong(const std::optional<std::vector<qm::api::DifficultyChosenDto>>& chosen);
// The sentence under the actions of a question the reviewer may not decide.
QString vettingBlockedText(const VettingQuestion& question, bool disciplineQueue);

class VettingCard : public QWidget
{
    Q_OBJECT
public:
    // Content at least this wide lays the actions out in one row.
    static constexpr int kWideActions = 560;

    explicit VettingCard(VettingQueueController* controller, QWidget* parent = nullptr);

    void show(const VettingCardItem& item);
    const VettingCardItem& item() const { return _item; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QWidget* build();
    QWidget* badges();
    QWidget* optionLine(const VetOption& option, const std::optional<qm::api::DifficultyChosenDto>& entry,
                        bool topWrong);
    QWidget* explanationVerdict();
    QWidget* actions();

    VettingQueueController* _c;
    VettingCardItem _item;
    bool _shown = false;
    QWidget* _body = nullptr;
    QVBoxLayout* _outer = nullptr;
    QPointer<DifficultyCheckPanel> _panel;
    QString _panelKey;
};

} // namespace qm

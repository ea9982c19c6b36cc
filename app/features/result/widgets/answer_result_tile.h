#pragma once
// AnswerResultTile: one answer of a marked test, as a card: the mark (Awaiting grading,
// Correct, Incorrect, Not graded) with the points, the expert badge, the numbered stem, the
// options with the student's choice and the right one, the correct answer and the explanation,
// the note of a re-mark, and a footer with the reference code, "Ask in chat" and the dispute
// action the page gives.
//
//   auto* tile = new qm::AnswerResultTile({.answer = a, .number = 3, .vettingStatus = s}, registry);
//   tile->setFooterActions(askButton, disputeButton);
#include "app/features/result/remark_lines.h"
#include "quillmere_api_client/model/answer_result_dto.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class ServiceRegistry;
class QMLabel;

class AnswerResultTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr QRgb amber = 0xFFE0A100;
    static constexpr QRgb green = 0xFF1E9E5A;
    static constexpr QRgb red = 0xFFD64545;

    struct Options
    {
        qm::api::AnswerResultDto answer;
        std::optional<qint64> number;
        std::optional<QString> vettingStatus;
        QWidget* askAction = nullptr;     // "Ask in chat", when offered
        QWidget* disputeAction = nullptr; // the dispute button, when the answer has a question id
    };

    AnswerResultTile(Options options, ServiceRegistry& registry, QWidget* parent = nullptr);

    // The letter shown in an option's circle (none: no circle).
    static std::optional<QString> optionLetter(const qm::api::AnswerResultDto& answer, int index,
                                               bool numbered);
    static QColor markColor(AnswerMark mark);
    // The points line beside the mark: "1 pt", "N pts".
    static QString pointsText(qint64 points);
};

} // namespace qm

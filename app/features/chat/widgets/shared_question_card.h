#pragma once
// The card under a message that shares a question from a test: the question as the reader may
// see it (or why not), and a tap that opens the whole question in a sheet.
#include "quillmere_api_client/model/message_dto.h"
#include "quillmere_api_client/model/question_card_dto.h"

#include <QWidget>

namespace qm {

class ChatController;

class SharedQuestionCard : public QWidget
{
    Q_OBJECT
public:
    SharedQuestionCard(ChatController* controller, qm::api::MessageDto message, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void rebuild();
    std::optional<qm::api::QuestionCardDto> card() const;

    ChatController* _c;
    qm::api::MessageDto _message;
    QWidget* _lines = nullptr;
};

// The source title of a card: the test's title, else "a test".
QString questionSourceTitle(const std::optional<QString>& title);
// Whether the card shows the one passage line instead of the stem: a passage that is not blank,
// with passages shown everywhere.
bool isPassageLine(const qm::api::QuestionCardDto& card, bool passageEverywhere);
// What the card shows of an available question: the passage line, or the stem and the first five
// options ("shared-question-option" each).
QWidget* questionCardPreview(const qm::api::QuestionCardDto& card, bool passageLine);
// The full question in a sheet: the passage ("shared-question-passage") and its divider when
// there is one, the stem and every option.
QWidget* fullQuestion(const qm::api::QuestionCardDto& card);

} // namespace qm

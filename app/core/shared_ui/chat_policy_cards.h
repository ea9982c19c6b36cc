#pragma once
// ChatPolicyCards: the three cards of a chat policy ("What chat is for", "What chat is not for",
// "What happens if you break these rules"), each text rendered as markdown with maths (no HTML).
// The agreement page shows them, and so does the staff's policy editor as its live preview.
//
//   auto* cards = new qm::ChatPolicyCards(purpose, offLimits, consequences);
//   cards->setTexts(newPurpose, newOffLimits, newConsequences);   // redraws in place
//
// Keys: "chat-policy-cards", "chat-policy-purpose", "chat-policy-off-limits",
// "chat-policy-consequences" (the cards).
#include <QString>
#include <QWidget>

#include <array>

namespace qm {

class MarkdownV1View;

class ChatPolicyCards : public QWidget
{
    Q_OBJECT
public:
    ChatPolicyCards(const QString& purpose, const QString& offLimits, const QString& consequences,
                    QWidget* parent = nullptr);
    void setTexts(const QString& purpose, const QString& offLimits, const QString& consequences);
    // The rendered texts in card order, for tests and inspection.
    QString source(int card) const;

private:
    std::array<MarkdownV1View*, 3> _texts{};
};

} // namespace qm

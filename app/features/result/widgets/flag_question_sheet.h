#pragma once
// The flag sheet: a student reports a problem with a question, or disputes its marking.
//
//   qm::FlagSheetRequest request;
//   request.title = u"Dispute this question"_s;
//   request.options = {{"o1", "A"}, {"o2", "B"}};          // none: a plain flag
//   request.chosenLetter = u"A"_s;
//   request.submit = [](qm::FlagSubmission s, qm::FlagReply reply) { ...; reply(std::nullopt); };
//   qm::showFlagQuestionSheet(std::move(request));
//
// The sheet offers a reason (Incorrect answer, chosen at first; Unclear / confusing; Off topic;
// Typo; Other), with options "Which answer do you think is right?" (one choice per option and
// "None of them", and "You chose <letter> in this test."), a note ("Why? (optional)" with
// options, else "Comment (optional)") and "Send dispute" (with options) or "Submit flag". The
// button hands the choice to `submit` and waits for its reply: none shows "Dispute sent. You
// will hear how it is settled." (with options) or "Flag submitted. Thanks for the feedback.",
// a sentence shows as an error notice; then the sheet closes. The button is busy meanwhile.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;

namespace qm {

class QMButton;
class QMTextField;

struct FlagSheetOption
{
    QString id;
    QString label;
};

struct FlagSubmission
{
    QString reasonCode;
    std::optional<QString> note;
    std::optional<QString> proposedOptionId;
    bool proposedNone = false;
};

using FlagReply = std::function<void(std::optional<QString>)>;

struct FlagSheetRequest
{
    QString title;
    std::optional<std::vector<FlagSheetOption>> options;
    std::optional<QString> chosenLetter;
    std::function<void(FlagSubmission, FlagReply)> submit;
};

class FlagQuestionSheet : public QWidget
{
    Q_OBJECT
public:
    static inline const QString disputeSent =
        QStringLiteral("Dispute sent. You will hear how it is settled.");
    static inline const QString flagSent = QStringLiteral("Flag submitted. Thanks for the feedback.");

    // `close` ends the sheet.
    FlagQuestionSheet(FlagSheetRequest request, std::function<void()> close, QWidget* parent = nullptr);

    static const std::vector<std::pair<QString, QString>>& reasons();
    FlagSubmission submission() const;

private:
    void send();

    FlagSheetRequest _request;
    std::function<void()> _close;
    QButtonGroup* _reasons;
    QButtonGroup* _choices = nullptr;
    QMTextField* _note;
    QMButton* _send;
};

// Opens the sheet over the current page; completes at once.
void showFlagQuestionSheet(FlagSheetRequest request);

} // namespace qm

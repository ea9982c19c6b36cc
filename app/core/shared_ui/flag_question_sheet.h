#pragma once
// The flag sheet: a question reported as faulty (a reason and a comment) or disputed (the same,
// plus the answer thought right, or none of them). The question detail screen and the test
// result screen open it, each with its own options and sending operation.
//
//   qm::FlagSheetRequest request;
//   request.title = u"Dispute this question"_s;
//   request.options = {{"o1", "A"}, {"o2", "B"}};          // none or empty: a plain flag
//   request.chosenLetter = u"A"_s;                         // "You chose A in this test."
//   request.footnote = u"Your tutor looks at it first, within 72 hours."_s;
//   request.submit = [](qm::FlagSubmission s, qm::FlagReply reply) { ...; reply(std::nullopt); };
//   qm::showFlagQuestionSheet(std::move(request));
//
// A "Reason" drop-down (Incorrect answer first and chosen; Unclear / confusing; Off topic; Typo;
// Other); for a dispute the answer chips ("flag-sheet-pick-<label>" and "flag-sheet-pick-none",
// a choice can move but not be emptied); "Why? (optional)" or "Comment (optional)"; "Send
// dispute" or "Submit flag", busy while the sending runs (one send per press); the footnote.
// Sent: the success notice and the sheet closes. A failure: its sentence as an error notice,
// and the sheet stays with everything chosen and typed, so the person can send again.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class QMButton;
class QMChipSet;
class QMDropdown;
class QMTextField;

struct FlagSheetOption
{
    QString id;
    QString label;
    bool operator==(const FlagSheetOption&) const = default;
};

struct FlagSubmission
{
    QString reasonCode;
    std::optional<QString> note;
    std::optional<QString> proposedOptionId;
    bool proposedNone = false;
};

// None: sent; a sentence: what went wrong.
using FlagReply = std::function<void(std::optional<QString>)>;

struct FlagSheetRequest
{
    QString title;
    std::optional<std::vector<FlagSheetOption>> options;
    std::optional<QString> chosenLetter;
    std::optional<QString> footnote;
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
    bool isDispute() const { return _request.options && !_request.options->empty(); }
    FlagSubmission submission() const;

private:
    void send();

    FlagSheetRequest _request;
    std::function<void()> _close;
    QMDropdown* _reason = nullptr;
    QString _reasonCode;
    QMChipSet* _picks = nullptr;
    std::vector<std::pair<QString, QString>> _pickIds; // chip value, option id
    QString _picked;                                   // chip value, or "none"
    QMTextField* _note = nullptr;
    QMButton* _send = nullptr;
};

// Opens the sheet over the current page; completes at once.
void showFlagQuestionSheet(FlagSheetRequest request);

} // namespace qm

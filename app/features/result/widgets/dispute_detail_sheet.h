#pragma once
// The dispute detail sheet "Reported problems": the open disputes of one question, what they
// are about, how far each has got, and, where the student may vote, "Agree" and "Disagree".
//
//   qm::DisputeSheetRequest request;
//   request.disputes = openDisputes;
//   request.vote = [](qm::api::FlagSummary flag, bool agree, qm::DisputeReply reply) { ... };
//   request.tutorFirst = tutorFirstDisputesEnabled();
//   qm::showDisputeDetailSheet(std::move(request));
//
// Its explanation names the class tutor when the tutor-first switch is on and a dispute is with
// the tutor ("WITH_TUTOR"), else the agreement that sends a dispute to a subject expert. A vote
// waits for its reply: none closes the sheet, a sentence shows as an error notice and the sheet
// stays. One vote at a time.
#include "quillmere_api_client/model/flag_summary.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class QMButton;

using DisputeReply = std::function<void(std::optional<QString>)>;

struct DisputeSheetRequest
{
    std::vector<qm::api::FlagSummary> disputes;
    std::function<void(qm::api::FlagSummary, bool agree, DisputeReply)> vote;
    bool tutorFirst = false;
};

class DisputeDetailSheet : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Reported problems");
    static inline const QString tutorExplanation = QStringLiteral("A classmate disputes this question. Your tutor for this subject rules on it first, and sees "
                       "how many of you agree.");
    static inline const QString expertExplanation = QStringLiteral("Other students flagged this question. Say whether you agree — enough agreement sends it to "
                       "a subject expert.");

    DisputeDetailSheet(DisputeSheetRequest request, std::function<void()> close, QWidget* parent = nullptr);

    static QString explanationFor(const std::vector<qm::api::FlagSummary>& disputes, bool tutorFirst);
    // The stage when the dispute names one, else its status, in words.
    static QString stageOf(const qm::api::FlagSummary& dispute);
    static QString reasonOf(const qm::api::FlagSummary& dispute);

private:
    void vote(const qm::api::FlagSummary& dispute, bool agree);

    DisputeSheetRequest _request;
    std::function<void()> _close;
    std::vector<QMButton*> _voteButtons;
    bool _voting = false;
};

void showDisputeDetailSheet(DisputeSheetRequest request);

} // namespace qm

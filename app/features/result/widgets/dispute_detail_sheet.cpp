#include "app/features/result/widgets/dispute_detail_sheet.h"

#include "app/core/common/notice_service.h"
#include "app/core/screen/layout.h"
#include "app/features/result/widgets/result_sheet_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_status_chip.h"

#include "theme/app_theme.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

const QString kDisputeWithTutor = QStringLiteral("WITH_TUTOR");
constexpr int kDisputeCardPadding = 12;

QMStatusTone disputeToneOf(const qm::api::FlagSummary& dispute)
{
    if (dispute.status == qm::api::FlagSummaryStatusEnum::ESCALATED) return QMStatusTone::info;
    return QMStatusTone::caution;
}

} // namespace

QString DisputeDetailSheet::explanationFor(const std::vector<qm::api::FlagSummary>& disputes, bool tutorFirst)
{
    const bool withTutor = std::any_of(disputes.begin(), disputes.end(), [](const auto& d) {
        return d.tutorStage.value_or(QString()) == kDisputeWithTutor;
    });
    return tutorFirst && withTutor ? tutorExplanation : expertExplanation;
}

QString DisputeDetailSheet::stageOf(const qm::api::FlagSummary& dispute)
{
    const QString stage = dispute.tutorStage.value_or(QString());
    if (stage == kDisputeWithTutor) return QStringLiteral("With your tutor");
    if (!stage.isEmpty()) {
        QString words = stage.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
        words[0] = words[0].toUpper();
        return words;
    }
    if (!dispute.status) return QStringLiteral("Open");
    switch (*dispute.status) {
    case qm::api::FlagSummaryStatusEnum::OPEN:
        return QStringLiteral("Open");
    case qm::api::FlagSummaryStatusEnum::ESCALATED:
        return QStringLiteral("With a subject expert");
    case qm::api::FlagSummaryStatusEnum::ACKNOWLEDGED:
        return QStringLiteral("Acknowledged");
    case qm::api::FlagSummaryStatusEnum::RESOLVED:
        return QStringLiteral("Resolved");
    case qm::api::FlagSummaryStatusEnum::DISMISSED:
        return QStringLiteral("Dismissed");
    }
    return QStringLiteral("Open");
}

QString DisputeDetailSheet::reasonOf(const qm::api::FlagSummary& dispute)
{
    if (!dispute.reasonCode) return QStringLiteral("A problem");
    switch (*dispute.reasonCode) {
    case qm::api::FlagSummaryReasonCodeEnum::INCORRECT_ANSWER:
        return QStringLiteral("Incorrect answer");
    case qm::api::FlagSummaryReasonCodeEnum::UNCLEAR:
        return QStringLiteral("Unclear / confusing");
    case qm::api::FlagSummaryReasonCodeEnum::OFF_TOPIC:
        return QStringLiteral("Off topic");
    case qm::api::FlagSummaryReasonCodeEnum::TYPO:
        return QStringLiteral("Typo");
    default:
        return QStringLiteral("Other");
    }
}

DisputeDetailSheet::DisputeDetailSheet(DisputeSheetRequest request, std::function<void()> close,
                                       QWidget* parent)
    : QWidget(parent), _request(std::move(request)), _close(std::move(close))
{
    setObjectName(QStringLiteral("dispute-sheet"));
    setMinimumWidth(resultSheetMinWidth);
    setMaximumWidth(resultSheetMaxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(resultSheetPadding, resultSheetPadding, resultSheetPadding,
                               resultSheetPadding);
    column->setSpacing(px(Space::s));
    column->addWidget(resultLabel(title, resultTitleStyle(), this));
    auto* explanation = resultLabel(explanationFor(_request.disputes, _request.tutorFirst),
                                    resultSmallSecondaryStyle(), this);
    explanation->setObjectName(QStringLiteral("dispute-explanation"));
    column->addWidget(explanation);
    int index = 0;
    for (const auto& dispute : _request.disputes) {
        auto* body = new QWidget;
        auto* chip = new QMStatusChip(stageOf(dispute), disputeToneOf(dispute), true, body);
        chip->setObjectName(QStringLiteral("dispute-stage"));
        auto* reason = resultLabel(
            reasonOf(dispute),
            [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::DemiBold); }, body);
        QBoxLayout* lines =
            layout::Column{layout::Row{reason, layout::Stretch{1}, chip}}.spacing(Space::xs).attachTo(body);
        if (dispute.comment && !dispute.comment->trimmed().isEmpty())
            lines->addWidget(resultLabel(dispute.comment->trimmed(), resultBodyStyle(), body));
        const QString tally = QStringLiteral("%1 agree · %2 disagree") .arg(dispute.agrees.value_or(0)).arg(dispute.disagrees.value_or(0));
        QString mine;
        if (dispute.mine == true)
            mine = QStringLiteral(" · you raised it");
        else if (dispute.myVote)
            mine = *dispute.myVote ? QStringLiteral(" · you agreed") : QStringLiteral(" · you disagreed");
        lines->addWidget(resultLabel(tally + mine, resultSmallSecondaryStyle(), body));
        if (dispute.canVote == true) {
            const qm::api::FlagSummary flag = dispute;
            auto* agree = new QMButton(
                QStringLiteral("Agree"), [this, flag] { vote(flag, true); }, QMButtonVariant::secondary,
                               body);
            agree->setObjectName(QStringLiteral("dispute-agree-%1").arg(index));
            agree->setCompact(true);
            auto* disagree = new QMButton(
                QStringLiteral("Disagree"), [this, flag] { vote(flag, false); }, QMButtonVariant::text, body);
            disagree->setObjectName(QStringLiteral("dispute-disagree-%1").arg(index));
            disagree->setCompact(true);
            _voteButtons.push_back(agree);
            _voteButtons.push_back(disagree);
            lines->addLayout(layout::Row{agree, disagree, layout::Stretch{1}}.spacing(Space::s).build());
        }
        auto* card = new QMCard(body, kDisputeCardPadding, this);
        card->setObjectName(QStringLiteral("dispute-%1").arg(index++));
        column->addWidget(card);
    }
    auto* done = new QMButton(
        QStringLiteral("Close"), [this] { _close(); }, QMButtonVariant::text, this);
    done->setObjectName(QStringLiteral("dispute-close"));
    column->addLayout(layout::Row{layout::Stretch{1}, done}.build());
}

void DisputeDetailSheet::vote(const qm::api::FlagSummary& dispute, bool agree)
{
    if (_voting || !_request.vote) return;
    _voting = true;
    for (auto* button : _voteButtons)
        button->setEnabled(false);
    QPointer<DisputeDetailSheet> self(this);
    _request.vote(dispute, agree, [self](std::optional<QString> failure) {
        if (!self) return;
        self->_voting = false;
        for (auto* button : self->_voteButtons)
            button->setEnabled(true);
        if (!failure) {
            self->_close();
            return;
        }
        NoticeService::error(*failure);
    });
}

void showDisputeDetailSheet(DisputeSheetRequest request)
{
    auto shown = showBottomSheet<bool>([request = std::move(request)](OverlayResult<bool> done) -> QWidget* {
        return new QMSheetBody(new DisputeDetailSheet(request, [done] { done.dismiss(); }), true, 0, 0);
    });
    detach(std::move(shown), QStringLiteral("the dispute sheet"));
}

} // namespace qm

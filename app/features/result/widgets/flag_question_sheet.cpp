#include "app/features/result/widgets/flag_question_sheet.h"

#include "app/core/common/notice_service.h"
#include "app/core/screen/layout.h"
#include "app/features/result/widgets/result_sheet_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kFlagNoteMaxLength = 1000;
const QString kNoneId = QStringLiteral("none");
} // namespace

const std::vector<std::pair<QString, QString>>& FlagQuestionSheet::reasons()
{
    static const std::vector<std::pair<QString, QString>> list = {
        {QStringLiteral("INCORRECT_ANSWER"), QStringLiteral("Incorrect answer")},
         {QStringLiteral("UNCLEAR"), QStringLiteral("Unclear / confusing")},
          {QStringLiteral("OFF_TOPIC"), QStringLiteral("Off topic")},
           {QStringLiteral("TYPO"), QStringLiteral("Typo")},
            {QStringLiteral("OTHER"), QStringLiteral("Other")},
           };
    return list;
}

FlagQuestionSheet::FlagQuestionSheet(FlagSheetRequest request, std::function<void()> close, QWidget* parent)
    : QWidget(parent), _request(std::move(request)), _close(std::move(close))
{
    setObjectName(QStringLiteral("flag-sheet"));
    setMinimumWidth(resultSheetMinWidth);
    setMaximumWidth(resultSheetMaxWidth);
    const bool withOptions = _request.options.has_value();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(resultSheetPadding, resultSheetPadding, resultSheetPadding,
                               resultSheetPadding);
    column->setSpacing(px(Space::s));
    column->addWidget(resultLabel(_request.title, resultTitleStyle(), this));
    column->addWidget(resultLabel(QStringLiteral("Reason"), resultSmallSecondaryStyle(), this));
    _reasons = new QButtonGroup(this);
    int index = 0;
    for (const auto& [code, label] : reasons()) {
        auto* choice = new QRadioButton(label, this);
        choice->setObjectName(QStringLiteral("flag-reason-") + code);
        choice->setChecked(index == 0);
        _reasons->addButton(choice, index++);
        column->addWidget(choice);
    }
    if (withOptions) {
        column->addSpacing(px(Space::xs));
        column->addWidget(
            resultLabel(QStringLiteral("Which answer do you think is right?"), resultBodyStyle(), this));
        if (_request.chosenLetter) {
            auto* chosen = resultLabel(QStringLiteral("You chose ") + *_request.chosenLetter +
                                                      QStringLiteral(" in this test."),
                                                                     resultSmallSecondaryStyle(), this);
            chosen->setObjectName(QStringLiteral("flag-chosen"));
            column->addWidget(chosen);
        }
        _choices = new QButtonGroup(this);
        int at = 0;
        auto* row = new QHBoxLayout;
        row->setSpacing(px(Space::m));
        for (const auto& option : *_request.options) {
            auto* choice = new QRadioButton(option.label, this);
            choice->setObjectName(QStringLiteral("flag-option-") + option.id);
            _choices->addButton(choice, at++);
            row->addWidget(choice);
        }
        auto* none = new QRadioButton(QStringLiteral("None of them"), this);
        none->setObjectName(QStringLiteral("flag-option-none"));
        _choices->addButton(none, at);
        row->addWidget(none);
        row->addStretch(1);
        column->addLayout(row);
    }
    _note = new QMTextField(withOptions ? QStringLiteral("Why? (optional)")
                                        : QStringLiteral("Comment (optional)"), std::nullopt, false, this);
    _note->setObjectName(QStringLiteral("flag-note-field"));
    _note->lineEdit()->setObjectName(QStringLiteral("flag-note"));
    _note->lineEdit()->setMaxLength(kFlagNoteMaxLength);
    column->addWidget(_note);
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { _close(); }, QMButtonVariant::text, this);
    cancel->setObjectName(QStringLiteral("flag-cancel"));
    _send = new QMButton(
        withOptions ? QStringLiteral("Send dispute")
                    : QStringLiteral("Submit flag"), [this] { send(); }, QMButtonVariant::primary, this);
    _send->setObjectName(QStringLiteral("flag-submit"));
    column->addSpacing(px(Space::xs));
    column->addLayout(layout::Row{layout::Stretch{1}, cancel, _send}.spacing(Space::s).build());
}

FlagSubmission FlagQuestionSheet::submission() const
{
    FlagSubmission out;
    const int reason = qMax(0, _reasons->checkedId());
    out.reasonCode = reasons()[size_t(reason)].first;
    const QString note = _note->text().trimmed();
    if (!note.isEmpty()) out.note = note;
    if (_choices && _request.options) {
        const int picked = _choices->checkedId();
        if (picked >= 0 && picked < int(_request.options->size()))
            out.proposedOptionId = (*_request.options)[size_t(picked)].id;
        else if (picked == int(_request.options->size()))
            out.proposedNone = true;
    }
    return out;
}

void FlagQuestionSheet::send()
{
    if (_send->busy() || !_request.submit) return;
    _send->setBusy(true);
    QPointer<FlagQuestionSheet> self(this);
    const bool withOptions = _request.options.has_value();
    const auto close = _close;
    _request.submit(submission(), [self, withOptions, close](std::optional<QString> failure) {
        if (failure)
            NoticeService::error(*failure);
        else
            NoticeService::success(withOptions ? disputeSent : flagSent);
        if (self) close();
    });
}

void showFlagQuestionSheet(FlagSheetRequest request)
{
    auto shown = showBottomSheet<bool>([request = std::move(request)](OverlayResult<bool> done) -> QWidget* {
        return new QMSheetBody(new FlagQuestionSheet(request, [done] { done.dismiss(); }), false, 0, 0);
    });
    detach(std::move(shown), QStringLiteral("the flag sheet"));
}

} // namespace qm

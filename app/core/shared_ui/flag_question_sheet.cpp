#include "app/core/shared_ui/flag_question_sheet.h"

#include "app/core/common/notice_service.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/page_text.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kFlagNoteMaxLength = 1000;
const QString kFlagNone = QStringLiteral("none");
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
    const bool dispute = isDispute();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    column->addWidget(pageText(
        _request.title, [](const AppTheme& t) { return t.textTheme.titleLarge; },
        QStringLiteral("flag-sheet-title")));

    column->addWidget(pageText(QStringLiteral("Reason"), pageHintStyle()));
    _reason = new QMDropdown(QStringLiteral("Reason"));
    _reason->setObjectName(QStringLiteral("flag-reason"));
    QMDropdown::Options reasonEntries(reasons().begin(), reasons().end());
    _reason->setOptions(reasonEntries);
    _reasonCode = reasons().front().first;
    _reason->setCurrent(_reasonCode);
    _reason->onChosen = [this](const QString& value) {
        if (!value.isEmpty()) _reasonCode = value; // a cleared choice keeps the reason
    };
    column->addWidget(_reason);

    if (dispute) {
        column->addWidget(pageText(QStringLiteral("Which answer do you think is right?"), pageBodyStyle()));
        _picks = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("flag-sheet-pick"));
        _picks->setObjectName(QStringLiteral("flag-sheet-pick"));
        std::vector<QMChipSet::Option> chips;
        QSet<QString> taken{kFlagNone};
        for (const FlagSheetOption& option : *_request.options) {
            QString value = option.label;
            for (int n = 2; taken.contains(value); ++n)
                value = option.label + QStringLiteral("-%1").arg(n);
            taken.insert(value);
            _pickIds.push_back({value, option.id});
            chips.push_back({value, option.label});
        }
        chips.push_back({kFlagNone, QStringLiteral("None of them")});
        _picks->setOptions(chips);
        _picks->onChosen = [this](const QString& value) {
            if (value.isEmpty()) {
                _picks->setCurrent(_picked); // the choice moves but is never emptied
                return;
            }
            _picked = value;
        };
        column->addWidget(_picks);
        if (_request.chosenLetter)
            column->addWidget(pageText(QStringLiteral("You chose ") + *_request.chosenLetter +
                                                      QStringLiteral(" in this test."), pageHintStyle(),
                                                                     QStringLiteral("flag-chosen")));
    }

    _note =
        new QMTextField(dispute ? QStringLiteral("Why? (optional)") : QStringLiteral("Comment (optional)"));
    _note->setObjectName(QStringLiteral("flag-note-field"));
    _note->lineEdit()->setObjectName(QStringLiteral("flag-note"));
    _note->lineEdit()->setMaxLength(kFlagNoteMaxLength);
    connect(_note, &QMTextField::submitted, this, [this] { send(); });
    column->addWidget(_note);

    _send = new QMButton(dispute ? QStringLiteral("Send dispute")
                                 : QStringLiteral("Submit flag"), [this] { send(); });
    _send->setObjectName(QStringLiteral("flag-submit"));
    _send->setFullWidth(true);
    column->addSpacing(px(Space::xs));
    column->addWidget(_send);
    if (_request.footnote)
        column->addWidget(
            pageText(*_request.footnote, pageHintStyle(), QStringLiteral("flag-sheet-footnote")));
}

FlagSubmission FlagQuestionSheet::submission() const
{
    FlagSubmission out;
    out.reasonCode = _reasonCode;
    const QString note = _note->text().trimmed();
    if (!note.isEmpty()) out.note = note;
    if (_picked == kFlagNone) {
        out.proposedNone = true;
    } else {
        for (const auto& [value, id] : _pickIds)
            if (value == _picked) out.proposedOptionId = id;
    }
    return out;
}

void FlagQuestionSheet::send()
{
    // One send per press: the button is busy until the answer came.
    if (_send->busy() || !_request.submit) return;
    _send->setBusy(true);
    QPointer<FlagQuestionSheet> self(this);
    const bool dispute = isDispute();
    const auto close = _close;
    _request.submit(submission(), [self, dispute, close](std::optional<QString> failure) {
        if (failure) {
            // The sheet stays with what was chosen and typed, for another try.
            NoticeService::error(*failure);
            if (self) self->_send->setBusy(false);
            return;
        }
        NoticeService::success(dispute ? disputeSent : flagSent);
        if (self) close();
    });
}

void showFlagQuestionSheet(FlagSheetRequest request)
{
    auto shown = showBottomSheet<bool>([request = std::move(request)](OverlayResult<bool> done) -> QWidget* {
        return new QMSheetBody(new FlagQuestionSheet(request, [done] { done.finish(true); }), true);
    });
    detach(std::move(shown), QStringLiteral("the flag sheet"));
}

} // namespace qm

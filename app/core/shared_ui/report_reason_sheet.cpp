#include "app/core/shared_ui/report_reason_sheet.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/account_hub_rows.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kReportSheetMinWidth = 360;
} // namespace

const std::vector<std::pair<QString, QString>>& ReportReasonSheet::reasons()
{
    static const std::vector<std::pair<QString, QString>> list = {
        {QStringLiteral("BULLYING"), QStringLiteral("Bullying")},
         {QStringLiteral("HARASSMENT"), QStringLiteral("Harassment")},
          {QStringLiteral("INAPPROPRIATE"), QStringLiteral("Inappropriate")},
           {QStringLiteral("SPAM"), QStringLiteral("Spam")},
            {QStringLiteral("OTHER"), QStringLiteral("Something else")},
           };
    return list;
}

ReportReasonSheet::ReportReasonSheet(const QString& title,
                                     std::function<void(std::optional<ReportChoice>)> done, QWidget* parent)
    : QWidget(parent), _done(std::move(done))
{
    setObjectName(QStringLiteral("report-reason-sheet"));
    setMinimumWidth(kReportSheetMinWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(Space::xl), px(Space::l), px(Space::xl), px(Space::l));
    column->setSpacing(px(Space::s));
    column->addWidget(accountPlain(
        title, [](const AppTheme& t) { return t.textTheme.titleLarge; }, this));
    column->addWidget(accountPlain(anonymityLine, accountSmallSecondary(), this));
    _group = new QButtonGroup(this);
    _group->setExclusive(true);
    int index = 0;
    for (const auto& [code, label] : reasons()) {
        auto* option = new QRadioButton(label, this);
        option->setObjectName(QStringLiteral("report-reason-") + code);
        _group->addButton(option, index++);
        column->addWidget(option);
    }
    _note = new QMTextField(QStringLiteral("Note"), QStringLiteral("Anything else (optional)"), false, this);
    _note->setObjectName(QStringLiteral("report-note"));
    _note->lineEdit()->setMaxLength(noteMaxLength);
    column->addWidget(_note);
    const QString ofMost = QStringLiteral("/") + QString::number(noteMaxLength);
    auto* count = accountPlain(QStringLiteral("0") + ofMost, accountSmallSecondary(), this);
    count->setObjectName(QStringLiteral("report-note-count"));
    count->setAlignment(Qt::AlignRight);
    QObject::connect(_note->lineEdit(), &QLineEdit::textChanged, count, [count, ofMost](const QString& text) {
        count->setText(QString::number(text.size()) + ofMost);
    });
    column->addWidget(count);
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { _done(std::nullopt); }, QMButtonVariant::text, this);
    cancel->setObjectName(QStringLiteral("report-cancel"));
    _send = new QMButton(
        QStringLiteral("Report"),
                       [this] {
                           if (auto picked = choice()) _done(std::move(picked));
                       },
                       QMButtonVariant::primary, this);
    _send->setObjectName(QStringLiteral("report-send"));
    _send->setEnabled(false);
    QObject::connect(_group, &QButtonGroup::idClicked, this, [this](int) { _send->setEnabled(true); });
    column->addLayout(layout::Row{layout::Stretch{1}, cancel, _send}.spacing(Space::s).build());
}

std::optional<ReportChoice> ReportReasonSheet::choice() const
{
    const int picked = _group->checkedId();
    if (picked < 0 || picked >= int(reasons().size())) return std::nullopt;
    ReportChoice answer;
    answer.reason = reasons()[size_t(picked)].first;
    const QString note = _note->text().trimmed();
    if (!note.isEmpty()) answer.note = note;
    return answer;
}

QCoro::Task<std::optional<ReportChoice>> showReportReasonSheet(QString title)
{
    return showDialog<ReportChoice>([title](OverlayResult<ReportChoice> done) -> QWidget* {
        return new ReportReasonSheet(title, [done](std::optional<ReportChoice> choice) {
            if (choice)
                done.finish(std::move(*choice));
            else
                done.dismiss();
        });
    });
}

} // namespace qm

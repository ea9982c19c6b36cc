#include "app/features/library/widgets/library_parts.h"

#include "app/core/screen/page_frame.h"

#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kLibMaxWidth = 820;
constexpr int kLibColumnStretch = 100;
constexpr Space kLibPageMargin = Space::l;
constexpr Space kLibGap = Space::s;
constexpr qreal kLibSpinnerSize = 28;

} // namespace

QMIconButton* libRefreshButton(QWidget* page, std::function<void()> reload)
{
    return pageRefreshButton(page, std::move(reload));
}

LibraryFrame::LibraryFrame(const QString& title, QMAppBarOptions options, QWidget* parent,
                           std::function<void()> retry)
    : QWidget(parent)
{
    _appBar = new QMAppBar(title, std::move(options), this);
    _body = new QStackedWidget(this);

    auto* spinnerPage = new QWidget;
    auto* spinner = new QMSpinner(kLibSpinnerSize);
    spinner->setObjectName(QStringLiteral("page-spinner"));
    layout::Column{layout::Stretch{1}, layout::Align{spinner, Qt::AlignHCenter}, layout::Stretch{1}}.attachTo(
        spinnerPage);
    _body->addWidget(spinnerPage);

    _message = retry ? new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), retry)
                                        : new QMEmptyState(QString(), QMIconKind::errorOutline);
    _message->setObjectName(QStringLiteral("page-message"));
    if (_message->actionButton()) _message->actionButton()->setObjectName(QStringLiteral("page-retry"));
    _body->addWidget(_message);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("page-list"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kLibMaxWidth);
    _column = new QVBoxLayout(holder);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(px(kLibGap));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(px(kLibPageMargin), px(kLibPageMargin), px(kLibPageMargin),
                               px(kLibPageMargin));
    centre->addStretch(1);
    centre->addWidget(holder, kLibColumnStretch, Qt::AlignTop);
    centre->addStretch(1);
    _scroll->setWidget(content);
    _body->addWidget(_scroll);
    _body->setCurrentIndex(int(LibraryFrame::content));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(_appBar);
    outer->addWidget(_body, 1);
}

void LibraryFrame::setPage(int page) { _body->setCurrentIndex(page); }

void LibraryFrame::setMessage(const QString& text) { _message->messageLabel()->setText(text); }

} // namespace qm

#include "app/features/institutions/widgets/directory_widgets.h"

#include "app/core/screen/page_frame.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kDirectoryMaxWidth = 760;
constexpr int kDirectoryColumnStretch = 100;
constexpr Space kDirectoryPageMargin = Space::l;
constexpr Space kDirectoryCardGap = Space::s;
constexpr qreal kDirectorySpinnerSize = 28;

} // namespace

DirectoryPage::DirectoryPage(const QString& title, std::function<void()> refresh, QWidget* parent,
                             QList<QWidget*> actions)
    : QWidget(parent)
{
    QMAppBarOptions options;
    options.actions = std::move(actions);
    if (refresh) addPageRefresh(this, options, refresh);
    _appBar = new QMAppBar(title, options, this);

    _body = new QStackedWidget(this);
    _body->addWidget(pageSpinner(kDirectorySpinnerSize));

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("page-list"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kDirectoryMaxWidth);
    _column = new QVBoxLayout(holder);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(px(kDirectoryCardGap));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(px(kDirectoryPageMargin), px(kDirectoryPageMargin), px(kDirectoryPageMargin),
                               px(kDirectoryPageMargin));
    centre->addStretch(1);
    centre->addWidget(holder, kDirectoryColumnStretch, Qt::AlignTop);
    centre->addStretch(1);
    _scroll->setWidget(content);
    _body->addWidget(_scroll);
    _body->setCurrentIndex(1);

    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    _outer->addWidget(_appBar);
    _outer->addWidget(_body, 1);
}

void DirectoryPage::setLoading(bool loading) { _body->setCurrentIndex(loading ? 0 : 1); }

void DirectoryPage::setHeader(QWidget* header)
{
    // The header lines up with the column below: the same margins, the same capped width.
    auto* band = new QWidget(this);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(px(kDirectoryPageMargin), 0, px(kDirectoryPageMargin), 0);
    header->setMaximumWidth(kDirectoryMaxWidth);
    row->addStretch(1);
    row->addWidget(header, kDirectoryColumnStretch);
    row->addStretch(1);
    _outer->insertWidget(1, band);
}

} // namespace qm

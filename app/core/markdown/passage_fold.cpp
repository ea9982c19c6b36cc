#include "app/core/markdown/passage_fold.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_pressable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kHeaderWeight = 700;
constexpr qreal kFoldFocusWidth = 2;
constexpr qreal kFoldFocusRadius = 6;
} // namespace

// The header row: a button that toggles the fold.
class PassageFold::Header : public QMPressable
{
public:
    explicit Header(PassageFold* fold) : QMPressable(fold), _fold(fold)
    {
        setObjectName(QStringLiteral("passage-fold-header"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void activate() override { _fold->toggle(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!keyboardFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(activeTheme().colorScheme.primary, kFoldFocusWidth));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kFoldFocusRadius, kFoldFocusRadius);
    }

private:
    PassageFold* _fold;
};

PassageFold::PassageFold(Options options, QWidget* parent)
    : PassageFold(std::move(options), ServiceRegistry::instance(), parent)
{}

PassageFold::PassageFold(Options options, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent), _registry(registry), _options(std::move(options)), _open(_options.open)
{
    setObjectName(QStringLiteral("passage-fold"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(headerGap);
    _header = new Header(this);
    auto* headerRow = new QHBoxLayout(_header);
    headerRow->setContentsMargins(focusInset, focusInset, focusInset, focusInset);
    headerRow->setSpacing(headerGap);
    auto* book = new QMIconView(QMIconKind::book, bookIconSize);
    auto* title = new QMLabel(
        headerText(), [](const AppTheme& t) { return t.textTheme.titleSmall.withWeight(kHeaderWeight); });
    title->setObjectName(QStringLiteral("passage-fold-title"));
    title->setWordWrap(true);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _expand = new QMIconView(QMIconKind::expandMore, expandIconSize);
    headerRow->addWidget(book, 0, Qt::AlignVCenter);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(_expand, 0, Qt::AlignVCenter);
    row->addWidget(_header, 1);
    if (_options.action) {
        auto* action =
            new QMButton(_options.action->label, _options.action->onPressed, QMButtonVariant::text);
        action->setObjectName(QStringLiteral("passage-fold-action"));
        action->setCompact(true);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);

    _passageBox = new QWidget;
    auto* passageColumn = new QVBoxLayout(_passageBox);
    passageColumn->setContentsMargins(0, passageGap, 0, 0);
    passageColumn->setSpacing(0);
    column->addWidget(_passageBox);

    _card = new QMCard(inner, padding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_card);
    applyOpen();
}

QString PassageFold::headerTextFor(const std::optional<QString>& title, const std::optional<QString>& detail,
                                   std::optional<int> questions)
{
    const QString shown = title && !title->isEmpty() ? *title : QStringLiteral("Passage");
    const QString dot = QStringLiteral(" \u00b7 ");
    if (detail) return shown + dot + *detail;
    if (questions && *questions >= 1) {
        return shown + dot + QString::number(*questions) + QLatin1Char(' ') +
               (*questions == 1 ? QStringLiteral("question") : QStringLiteral("questions"));
    }
    return shown;
}

QString PassageFold::shownTitle() const
{
    return _options.title && !_options.title->isEmpty() ? *_options.title : QStringLiteral("Passage");
}

QString PassageFold::headerText() const
{
    return headerTextFor(_options.title, _options.detail, _options.questions);
}

void PassageFold::setOpen(bool open)
{
    if (open == _open) return;
    _open = open;
    applyOpen();
    Q_EMIT openChanged(_open);
}

QWidget* PassageFold::header() const { return _header; }

void PassageFold::toggle() { setOpen(!_open); }

void PassageFold::applyOpen()
{
    _expand->setKind(_open ? QMIconKind::expandLess : QMIconKind::expandMore);
    _header->setAccessibleName((_open ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + shownTitle());
    if (_open && !_passage) {
        _passage = new MarkdownV1View(_options.passage, _registry);
        _passage->setObjectName(QStringLiteral("passage-fold-text"));
        _passage->setClozeGap(_options.clozeGap);
        _passageBox->layout()->addWidget(_passage);
    }
    _passageBox->setVisible(_open);
    updateGeometry();
}

} // namespace qm

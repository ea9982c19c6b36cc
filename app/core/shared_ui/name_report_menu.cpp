#include "app/core/shared_ui/name_report_menu.h"

#include "app/core/shared_ui/account_hub_rows.h"
#include "platform/state/async.h"
#include "theme/theme_host.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcNameMenu, "ReportNameMenu")

constexpr int kNamemNoteIconSize = 16;
constexpr qreal kNamemDotRadius = 1.8;

// The vertical "more" glyph: three dots.
class NamemMoreButton : public QMIconButton
{
public:
    explicit NamemMoreButton(QWidget* parent) : QMIconButton(QMIconKind::none, QStringLiteral("More"), parent)
    {}

protected:
    void paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const override
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const QPointF centre = box.center();
        const qreal step = box.height() / 4;
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(QPointF(centre.x(), centre.y() + i * step), kNamemDotRadius, kNamemDotRadius);
    }
};

QCoro::Task<> namemReport(ReportNameMenu::AskReason ask, ReportNameMenu::ReportAction report, QString title)
{
    const std::optional<ReportChoice> choice = co_await ask(std::move(title));
    if (!choice) co_return;
    co_await report(*choice);
}

QCoro::Task<> namemRemove(ReportNameMenu::RemoveAction remove) { co_await remove(); }

} // namespace

QString RealNamesNote::text(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" shows real names.");
}

RealNamesNote::RealNamesNote(const QString& noun, QMargins padding, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("real-names-note"));
    auto* icon = new QMIconView(QMIconKind::badge, kNamemNoteIconSize, QColor(), this);
    watchTheme(icon, [icon] { icon->setColor(accountSecondaryColour(activeTheme())); });
    auto* label = accountPlain(text(noun), accountSmallSecondary(), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding);
    row->setSpacing(6);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(label, 1);
}

ReportNameMenu::ReportNameMenu(std::optional<QString> name, ReportAction report, RemoveAction remove,
                               QWidget* parent)
    : QWidget(parent),
      _name(std::move(name)),
      _report(std::move(report)),
      _remove(std::move(remove)),
      _ask([](QString title) { return showReportReasonSheet(std::move(title)); })
{
    auto* button = new NamemMoreButton(this);
    button->setObjectName(QStringLiteral("member-row-more"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button);
    _menu = new QMMenu(this);
    if (_report) {
        QAction* entry = _menu->addAction(makeIcon(QMIconKind::badge, activeTheme().colorScheme.onSurface),
                                          QStringLiteral("Report name"));
        entry->setData(reportValue);
    }
    if (_remove) {
        QAction* entry = addDestructiveAction(_menu, QMIconKind::close, QStringLiteral("Remove from class"));
        entry->setObjectName(QStringLiteral("member-row-remove-from-class"));
        entry->setData(removeValue);
    }
    QObject::connect(button, &QAbstractButton::clicked, this, [this, button] {
        QAction* picked = _menu->exec(button->mapToGlobal(QPoint(0, button->height())));
        if (picked) choose(picked->data().toString());
    });
}

QString ReportNameMenu::sheetTitle(const std::optional<QString>& name)
{
    const QString who = name && !name->trimmed().isEmpty() ? *name : QStringLiteral("this person");
    return QStringLiteral("Report ") + who + QStringLiteral("'s name");
}

void ReportNameMenu::choose(const QString& value)
{
    if (value == removeValue && _remove) {
        detach(namemRemove(_remove), lcNameMenu(), QStringLiteral("remove from class"));
    } else if (value == reportValue && _report && _ask) {
        detach(namemReport(_ask, _report, sheetTitle(_name)), lcNameMenu(), QStringLiteral("report name"));
    }
}

} // namespace qm

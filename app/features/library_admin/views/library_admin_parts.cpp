#include "app/features/library_admin/views/library_admin_parts.h"

#include "app/core/widgets/confirm_dialog.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace qm {

QMLabel* ladLine(const QString& text, const QString& key, StyleOf style)
{
    auto* label = libText(text, std::move(style));
    label->setObjectName(key);
    return label;
}

QWidget* ladSection(const QString& key)
{
    auto* section = new QWidget;
    section->setObjectName(key);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(Space::s));
    return section;
}

QWidget* ladRowCard(QWidget* content, QWidget* trailing, const QString& key, std::function<void()> onTap,
                    int padding)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    row->addWidget(content, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    auto* card = new QMCard(inner, padding);
    card->setObjectName(key);
    if (onTap) card->setOnTap(std::move(onTap));
    return card;
}

QCoro::Task<bool> ladConfirmDisciplineDelete(QString name)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Delete ") + name + QStringLiteral("?");
    request.text =
        QStringLiteral("This only works if the discipline is empty — no sub-disciplines, no courses, no "
                                  "programmes. Nothing inside it is deleted either way.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Delete");
    request.destructive = true;
    request.confirmIcon = QMIconKind::deleteOutline;
    auto asked = showConfirmDialog(request);
    const std::optional<bool> sure = co_await std::move(asked);
    co_return sure&&* sure;
}

} // namespace qm

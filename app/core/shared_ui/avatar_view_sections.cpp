#include "app/core/shared_ui/avatar_view_sections.h"

#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "widgets/qm_bottom_bar.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kFlowPreferredColumns = 8; // the width a flow asks for, in cells
} // namespace

void avatarSection(QWidget* holder, std::function<QWidget*()> make)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<QWidget> guard(holder);
    autorun(holder, std::function<void()>([guard, layout, make] {
                if (!guard) return;
                while (QLayoutItem* item = layout->takeAt(0)) {
                    if (QWidget* old = item->widget()) {
                        old->hide();
                        old->deleteLater();
                    }
                    delete item;
                }
                QWidget* content = make();
                if (content) layout->addWidget(content);
                guard->setVisible(content != nullptr);
            }));
}

QWidget* avatarSection(std::function<QWidget*()> make)
{
    auto* holder = new QWidget;
    avatarSection(holder, std::move(make));
    return holder;
}

QMLabel* avatarLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QScrollArea* avatarPageScroll(QWidget* content, int maxWidth, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(QMPageInsets::of(parent));
    content->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(content, 100);
    row->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

AvatarFlow::AvatarFlow(int spacing, QWidget* parent) : QWidget(parent), _spacing(spacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AvatarFlow::addCell(QWidget* cell)
{
    cell->setParent(this);
    _cells.push_back(cell);
    cell->show();
    updateGeometry();
    place();
}

QSize AvatarFlow::cellSize() const
{
    QSize size;
    for (const QWidget* cell : _cells)
        size = size.expandedTo(cell->sizeHint());
    return size;
}

int AvatarFlow::columnsFor(int width) const
{
    const int cell = cellSize().width();
    if (cell <= 0) return 1;
    return std::max(1, (width + _spacing) / (cell + _spacing));
}

int AvatarFlow::heightForWidth(int width) const
{
    if (_cells.empty()) return 0;
    const int columns = columnsFor(width);
    const int rows = (int(_cells.size()) + columns - 1) / columns;
    return rows * cellSize().height() + (rows - 1) * _spacing;
}

QSize AvatarFlow::sizeHint() const
{
    const QSize cell = cellSize();
    const int columns = std::min<int>(int(_cells.size()), kFlowPreferredColumns);
    const int width = columns * cell.width() + std::max(0, columns - 1) * _spacing;
    return {width, heightForWidth(width)};
}

QSize AvatarFlow::minimumSizeHint() const
{
    const QSize cell = cellSize();
    return {cell.width(), _cells.empty() ? 0 : cell.height()};
}

void AvatarFlow::resizeEvent(QResizeEvent*) { place(); }

void AvatarFlow::place()
{
    const QSize cell = cellSize();
    const int columns = columnsFor(width());
    for (int i = 0; i < int(_cells.size()); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        _cells[size_t(i)]->setGeometry(column * (cell.width() + _spacing), row * (cell.height() + _spacing),
                                       cell.width(), cell.height());
    }
}

StyleOf avatarTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleMedium; };
}

StyleOf avatarSmallStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodySmall; };
}

StyleOf avatarSecondaryStyle() { return secondaryTextStyle(bodyMediumStyle()); }

StyleOf avatarSmallSecondaryStyle() { return secondaryTextStyle(avatarSmallStyle()); }

StyleOf avatarErrorStyle()
{
    return [](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withColor(errorTextColor(theme.colorScheme.brightness));
    };
}

} // namespace qm

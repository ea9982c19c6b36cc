#include "app/features/tests/create/composition_composer.h"

#include "app/core/screen/layout.h"
#include "app/features/tests/create/test_create_pickers.h"
#include "app/features/tests/create/test_create_widgets.h"
#include "platform/state/async.h"
#include "theme/qm_tag_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kComposerCardPadding = 16;
constexpr int kComposerIconSize = 20;
constexpr qreal kComposerBadgeRadius = 8;
constexpr int kComposerBadgeAlpha = 31; // 12 % of 255
constexpr qreal kComposerTileRadius = 10;

// "Coming soon" on amber at 12 % with an amber border.
class ComingSoonBadge : public QWidget
{
public:
    explicit ComingSoonBadge(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("coming-soon-badge"));
        setAccessibleName(QStringLiteral("Coming soon"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics m(badgeFont());
        return {m.horizontalAdvance(QStringLiteral("Coming soon")) + 2 * px(Space::s),
                                    m.height() + px(Space::xs)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor amber = QColor::fromRgba(createAmber);
        QColor fill = amber;
        fill.setAlpha(kComposerBadgeAlpha);
        p.setPen(QPen(amber, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kComposerBadgeRadius,
                          kComposerBadgeRadius);
        p.setFont(badgeFont());
        p.setPen(cautionTextColor(activeTheme().colorScheme.brightness));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Coming soon"));
    }

private:
    QFont badgeFont() const
    {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        f.setWeight(QFont::DemiBold);
        return f;
    }
};

// One row: the scope's label, its count and a remove button, on the theme's tag colour. The
// remove action hears whether the button had the keyboard focus.
class CompositionRowTile : public QWidget
{
public:
    CompositionRowTile(const CompositionRow& row, std::function<void(bool focused)> remove,
                       QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* label = createText(row.selection.label, createBodyStyle(), this);
        auto* count = createText(QString::number(row.count) +
                                 QStringLiteral(" questions"), createSmallSecondaryStyle(), this);
        count->setWordWrap(false);
        auto* close = new QMIconButton(QMIconKind::close, QStringLiteral("Remove"), this);
        QObject::connect(close, &QAbstractButton::clicked, this,
                         [remove, close] { remove(close->hasFocus()); });
        close->setObjectName(QStringLiteral("composition-remove"));
        using namespace layout;
        Row{Grow{label, 1}, count, close}.spacing(Space::s).margins(Space::m, Space::xs).attachTo(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto* tags = activeTheme().extension<QMTagColors>();
        p.setPen(Qt::NoPen);
        p.setBrush(tags ? tags->background : activeTheme().colorScheme.surfaceContainerHighest);
        p.drawRoundedRect(QRectF(rect()), kComposerTileRadius, kComposerTileRadius);
    }
};

QCoro::Task<> composerPick(QPointer<CompositionComposer> composer, ServiceRegistry* services, QString spaceId)
{
    TestScopePickerInputs inputs;
    inputs.spaceId = spaceId;
    auto picking = pickTestScope(composer.data(), services, std::move(inputs));
    const std::optional<TestScopeSelection> picked = co_await std::move(picking);
    if (picked && composer) composer->addRow(*picked);
}

} // namespace

CompositionComposer::CompositionComposer(QString spaceId, ServiceRegistry* services, QWidget* parent)
    : QWidget(parent), _spaceId(std::move(spaceId)), _services(services)
{
    setObjectName(QStringLiteral("composition-composer"));
    auto* icon = new QMIconView(QMIconKind::mosaic, kComposerIconSize, QColor());
    watchTheme(icon, [icon] { icon->setColor(createSecondaryColour(activeTheme())); });
    auto* title = createText(QStringLiteral("Multi-scope composition"), createTitleStyle());
    title->setWordWrap(false);
    auto* explanation = createText(QStringLiteral("Build a test that draws from multiple courses/modules/topics at once. This is not available "
                       "yet \u2014 the server does not accept composed tests on this build. You can preview the "
                       "composer below."),
        createSmallSecondaryStyle());
    _rowsBox = new QWidget;
    _rowsLayout = new QVBoxLayout(_rowsBox);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(px(Space::xs));
    _rowsBox->setVisible(false);
    auto* add = new QMButton(
        QStringLiteral("Add scope"), [this] { pickRow(); }, QMButtonVariant::secondary);
    add->setObjectName(QStringLiteral("composition-add"));
    add->setIconKind(QMIconKind::add);
    _add = add;
    auto* use =
        new QMButton(QStringLiteral("Use this composition (coming soon)"), {}, QMButtonVariant::primary);
    use->setObjectName(QStringLiteral("composition-use"));
    use->setFullWidth(true);
    use->setEnabled(false);
    using namespace layout;
    auto* inner = Column{Row{icon, title, new ComingSoonBadge, Stretch{}}.spacing(Space::s), explanation,
                         _rowsBox, Align{add, Qt::AlignLeft}, use}
                      .spacing(Space::m)
                      .widget();
    auto* card = new QMCard(inner, kComposerCardPadding);
    Column{card}.spacing(Space::none).attachTo(this);
}

void CompositionComposer::addRow(const TestScopeSelection& selection)
{
    _rows.push_back({selection, rowCount});
    rebuildRows();
}

void CompositionComposer::removeRow(int index)
{
    if (index < 0 || index >= int(_rows.size())) return;
    _rows.erase(_rows.begin() + index);
    rebuildRows();
}

void CompositionComposer::focusAfterRemove(int index)
{
    // The tiles drawn again are shown from the event loop: look once they are.
    QPointer<CompositionComposer> self(this);
    QTimer::singleShot(0, this, [self, index] {
        if (!self) return;
        const int n = int(self->_rows.size());
        QWidget* target = self->_add;
        if (n > 0) {
            const QString tile = QStringLiteral("composition-row-") + QString::number(qMin(index, n - 1));
            for (QWidget* row : self->_rowsBox->findChildren<QWidget*>(tile, Qt::FindDirectChildrenOnly)) {
                if (!row->isVisible()) continue; // on its way out
                if (auto* close = row->findChild<QWidget*>(QStringLiteral("composition-remove")))
                    target = close;
            }
        }
        target->setFocus(Qt::TabFocusReason);
    });
}

void CompositionComposer::pickRow()
{
    detach(composerPick(QPointer<CompositionComposer>(this), _services, _spaceId),
           QStringLiteral("composer scope"));
}

void CompositionComposer::rebuildRows()
{
    while (QLayoutItem* item = _rowsLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < int(_rows.size()); ++i) {
        QPointer<CompositionComposer> self(this);
        auto* tile = new CompositionRowTile(_rows[std::size_t(i)], [self, i](bool focused) {
            if (!self) return;
            self->removeRow(i);
            if (focused) self->focusAfterRemove(i);
        });
        tile->setObjectName(QStringLiteral("composition-row-") + QString::number(i));
        _rowsLayout->addWidget(tile);
    }
    _rowsBox->setVisible(!_rows.empty());
}

} // namespace qm

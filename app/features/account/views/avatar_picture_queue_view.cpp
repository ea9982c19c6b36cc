#include "app/features/account/views/avatar_picture_queue_view.h"

#include "app/core/navigation/manage_sections.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/people/person_avatar.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/avatar_view_sections.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/features/account/controllers/avatar_picture_queue_controller.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_tab_strip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace qm {

namespace {

constexpr Space kQueueGap = Space::m;
constexpr int kQueueCardPadding = 4;
constexpr Space kQueueRowPadding = Space::m;
constexpr int kQueueChipsTop = 8;
constexpr int kQueueChipsBottom = 4;
constexpr int kQueueThumbIcon = 24;

const QString kQueueNoneWaiting =
    QStringLiteral("No pictures waiting. New ones appear here after the face check.");
const QString kQueueNoneYet = QStringLiteral("None yet.");

// The 56 x 56 rounded thumbnail: the picture when it loads, else a plain box (with a crossed-out
// picture icon when there is no address at all).
class QueueThumbnail : public QWidget
{
public:
    QueueThumbnail(const QString& id, const std::optional<QString>& url, ServiceRegistry* registry,
                   QWidget* parent = nullptr)
        : QWidget(parent), _hasUrl(url && !url->isEmpty())
    {
        const int side = AvatarPictureQueueView::thumbnailSide;
        setFixedSize(side, side);
        watchTheme(this);
        if (!_hasUrl) return;
        auto image = std::make_shared<AvatarPictureImage>(id, *url, /*persist=*/false, registry);
        _source = image->drawnAt(side, devicePixelRatioF());
        _key = _source->cacheKey();
        auto& cache = QMImageCache::instance();
        QPointer<QueueThumbnail> self(this);
        QObject::connect(&cache, &QMImageCache::ready, this, [self](const QString& key) {
            if (self && key == self->_key) self->update();
        });
        if (!cache.find(_key)) cache.fetch(_source);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = activeTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        const qreal r = AvatarPictureQueueView::thumbnailRadius;
        clip.addRoundedRect(QRectF(rect()), r, r);
        painter.setClipPath(clip);
        const std::optional<QPixmap> pixmap = _hasUrl ? QMImageCache::instance().find(_key) : std::nullopt;
        if (pixmap) {
            // Cropped to fill the square.
            const QSizeF size = pixmap->deviceIndependentSize();
            const qreal scale = std::max(width() / size.width(), height() / size.height());
            const QSizeF drawn = size * scale;
            painter.drawPixmap(QRectF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                                      drawn.width(), drawn.height()),
                               *pixmap, QRectF(QPointF(0, 0), pixmap->size()));
            return;
        }
        painter.fillRect(rect(), theme.colorScheme.surfaceContainerHighest);
        if (!_hasUrl) {
            const QRectF icon((width() - kQueueThumbIcon) / 2.0, (height() - kQueueThumbIcon) / 2.0,
                              kQueueThumbIcon, kQueueThumbIcon);
            paintIcon(painter, QMIconKind::visibilityOff, icon, QMTagColorsOf::secondaryText(theme));
        }
    }

private:
    bool _hasUrl;
    QMImageSourcePtr _source;
    QString _key;
};

// One picture of the list; a hairline under every row but the last.
class QueueRow : public QWidget
{
public:
    QueueRow(AvatarPictureQueueController* c, const qm::api::AdminAvatarPictureDto& picture,
             ServiceRegistry* registry, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        const QString id = picture.pictureId.value_or(QString());
        const bool waiting = c->status.peek() == AvatarPictureQueueController::waiting;
        setObjectName(QStringLiteral("picture-queue-row-") + id);
        auto* thumbnail = new QueueThumbnail(id, picture.pictureUrl, registry, this);
        const QString name =
            picture.person && picture.person->displayName && !picture.person->displayName->isEmpty()
                ? *picture.person->displayName
                : QStringLiteral("Someone");
        auto* title = avatarLabel(
            name, [](const AppTheme& t) { return t.textTheme.titleSmall; }, this);
        QStringList details;
        if (picture.vaskName && !picture.vaskName->isEmpty()) details.append(*picture.vaskName);
        if (picture.createdAt) details.append(c->ageOf(picture.createdAt->toQDateTime()));
        if (picture.status.value_or(QString()) == AvatarPictureQueueController::rejected)
            details.append(AvatarPictureQueueController::reasonLabel(picture.rejectReason.value_or(QString()))
                               .value_or(QStringLiteral("Rejected")));
        auto* line = avatarLabel(details.join(QStringLiteral(" · ")), avatarSmallSecondaryStyle(), this);
        line->setObjectName(QStringLiteral("picture-queue-details-") + id);
        line->setVisible(!details.isEmpty());

        auto* lines = layout::Column{title, line}.spacing(Space::xxs).build();
        QBoxLayout* row = layout::Row{layout::Align{thumbnail, Qt::AlignTop}}
                              .spacing(Space::m)
                              .margins(kQueueRowPadding, Space::s)
                              .attachTo(this);
        row->addLayout(lines, 1);
        if (!waiting) {
            lines->addStretch(1);
            return;
        }

        // The decision: the two buttons, or the reasons while they are open.
        auto* buttons = new QWidget(this);
        auto* approve = new QMButton(
            QStringLiteral("Approve"), [c, picture] { c->approve(picture); }, QMButtonVariant::primary,
                           buttons);
        approve->setCompact(true);
        approve->setObjectName(QStringLiteral("picture-approve-") + id);
        auto* reject = new QMButton(
            QStringLiteral("Reject"), [c, picture] { c->startReject(picture); }, QMButtonVariant::secondary,
                           buttons);
        reject->setCompact(true);
        reject->setObjectName(QStringLiteral("picture-reject-") + id);
        layout::Row{approve, reject}.spacing(Space::s).attachTo(buttons);

        auto* reasons = new QWidget(this);
        auto* because = avatarLabel(QStringLiteral("Reject because…"), avatarSmallSecondaryStyle(), reasons);
        auto* chips = new QMChipSet(QMChipSet::Mode::actions, QStringLiteral("picture-reason"), reasons);
        for (const auto& [code, label] : AvatarPictureQueueController::reasons())
            chips->addOption({code, label});
        chips->onPressed = [c, picture](const QString& code) { c->reject(picture, code); };
        std::vector<QWidget*> reasonControls{chips};
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [c] { c->cancelReject(); }, QMButtonVariant::text, reasons);
        cancel->setCompact(true);
        cancel->setObjectName(QStringLiteral("picture-reject-cancel-") + id);
        reasonControls.push_back(cancel);
        layout::Column{because, chips, layout::Align{cancel, Qt::AlignLeft}}.spacing(Space::xs).attachTo(
            reasons);
        lines->addWidget(reasons);
        lines->addStretch(1);
        row->addWidget(buttons, 0, Qt::AlignVCenter);

        autorun(this, std::function<void()>([c, id, approve, reject, buttons, reasons, reasonControls] {
                    const bool busy = c->busyIds().contains(id);
                    const bool open = c->rejectingId() == id;
                    buttons->setVisible(!open);
                    reasons->setVisible(open);
                    approve->setBusy(busy);
                    approve->setEnabled(!busy);
                    reject->setEnabled(!busy);
                    for (QWidget* control : reasonControls)
                        control->setEnabled(!busy);
                }));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QWidget* holder = parentWidget();
        const bool last =
            !holder || !holder->layout() || holder->layout()->indexOf(this) == holder->layout()->count() - 1;
        if (last) return;
        QPainter painter(this);
        painter.setPen(QPen(activeTheme().colorScheme.outlineVariant, 1));
        painter.drawLine(QPointF(px(kQueueRowPadding), height() - 0.5),
                         QPointF(width() - px(kQueueRowPadding), height() - 0.5));
    }
};

} // namespace

AvatarPictureQueueView::AvatarPictureQueueView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<AvatarPictureQueueController>(route))
{
    setObjectName(QStringLiteral("picture-queue"));
    build(route);
}

void AvatarPictureQueueView::build(const RouteContext& route)
{
    AvatarPictureQueueController* c = _controller.get();
    ServiceRegistry* registry = &route.services();

    const std::optional<ScreenFold> fold =
        manageFoldOf(route, Routes::adminAvatarPictures, QStringLiteral("picture-queue-fold-tabs"), this);
    auto* page = new ScreenPage(QStringLiteral("picture-queue"),
                                {.title = fallbackTitle,
                                 .refresh = [c] { c->load(); },
                                 .fold = fold,
                                 .maxWidth = contentMaxWidth,
                                 .gap = kQueueGap,
                                 .names = {.view = QStringLiteral("picture-queue-page"),
                                           .list = QStringLiteral("picture-queue-scroll")}},
                                this);

    // The filter.
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, kQueueChipsTop, 0, kQueueChipsBottom);
    chipRow->setSpacing(px(Space::s));
    for (const auto& [status, label] : AvatarPictureQueueController::statuses()) {
        auto* chip = new QMChoiceChip(
            label, [c, status = status] { c->setStatus(status); }, chips);
        chip->setObjectName(QStringLiteral("picture-queue-tab-") + status);
        chip->setKind(QMChipKind::filter);
        autorun(chip, std::function<void()>([c, chip, status = status, label = label] {
                    const bool selected = c->status() == status;
                    chip->setSelected(selected);
                    QString text = label;
                    if (selected && status == AvatarPictureQueueController::waiting && !c->loading())
                        text += QStringLiteral(" (") + QString::number(c->total()) + QLatin1Char(')');
                    chip->setLabel(text);
                }));
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);

    page->setHeader(chips);
    page->setEmpty(QMIconKind::checkCircle, kQueueNoneWaiting);
    page->bindEmptyText(
        [c] { return c->status() == AvatarPictureQueueController::waiting ? kQueueNoneWaiting : kQueueNoneYet; });

    auto* actionError = avatarLabel(QString(), avatarErrorStyle());
    actionError->setObjectName(QStringLiteral("picture-queue-action-error"));
    bindText(actionError, [c] { return c->actionError().value_or(QString()); });
    bindVisible(actionError, [c] { return c->actionError().has_value(); });
    auto* rows = bindList(
        c->items,
        ListRows<qm::api::AdminAvatarPictureDto>{
            .key = [](const auto& item) { return item.pictureId.value_or(QString()); },
            .create = [c, registry](const auto& item) -> QWidget* { return new QueueRow(c, item, registry); },
        });
    rows->setObjectName(QStringLiteral("picture-queue-rows"));
    rows->rowLayout()->setSpacing(0);
    QObject::connect(rows, &KeyedSection::rowsChanged, rows, [rows] {
        for (QWidget* row : rows->rows())
            row->update(); // the hairline of the new last row
    });
    auto* card = new QMCard(rows, kQueueCardPadding);
    card->setObjectName(QStringLiteral("picture-queue-list"));

    auto* footer =
        avatarLabel(QStringLiteral("No face found in any of these; hidden data removed. Approve shows it "
                                              "beside the person's name everywhere. Reject deletes it and tells them "
                                              "the reason."),
                                   avatarSmallSecondaryStyle());
    page->column()->addWidget(actionError);
    page->column()->addWidget(card);
    page->column()->addWidget(footer);
    page->bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); }, [c] { c->loadMore(); });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->loadError()) return ScreenState::failed(*c->loadError());
        if (c->items().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

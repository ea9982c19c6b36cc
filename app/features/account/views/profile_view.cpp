#include "app/features/account/views/profile_view.h"

#include "app/features/account/views/picture_note.h"

#include "app/core/common/time_labels.h"
#include "app/core/people/person_avatar.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/account_hub_rows.h"
#include "app/features/account/controllers/profile_controller.h"
#include "avatar/qm_avatar.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_status_banner.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kProfileGap = Space::m;
constexpr Space kProfileSectionGap = Space::l;
constexpr int kProfileCardPadding = 12;
constexpr int kProfileCurrentSize = 96;
constexpr int kProfileRowAvatarSize = 40;
constexpr int kProfileTileSize = 64;
constexpr int kProfileSwatchSize = 36;
constexpr int kProfileRing = 3;
constexpr int kProfileRingGap = 3;
constexpr int kProfileStripHeight = 4;
constexpr int kProfileTileColumns = 6;
constexpr int kProfileMaxListWidth = kScreenColumnWidth;
constexpr qreal kProfileBarredOpacity = 0.5;
constexpr qreal kProfileDisabledOpacity = 0.45;
constexpr int kProfileCheckStroke = 3;

const QString kProfileApprovedStatus = QStringLiteral("APPROVED");
const QString kProfileReviewStatus = QStringLiteral("PENDING_REVIEW");

QString profileDay(const QDateTime& when)
{
    return TimeLabels::pattern(when, QStringLiteral("d MMMM"));
}

// The selectable round tile of swatches and illustrations: its content inside a ring (the
// primary colour when selected), a tooltip and an accessible name with the selected state.
class ProfileChoiceTile : public QMPressable
{
public:
    ProfileChoiceTile(int contentSize, const QString& label, std::function<void()> onTap,
                      QWidget* content = nullptr)
        : _contentSize(contentSize), _onTap(std::move(onTap))
    {
        const int side = contentSize + 2 * (kProfileRing + kProfileRingGap);
        setFixedSize(side, side);
        setToolTip(label);
        setAccessibleName(label);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        if (content) {
            content->setParent(this);
            content->move(kProfileRing + kProfileRingGap, kProfileRing + kProfileRingGap);
            content->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        watchTheme(this);
    }
    void setSelected(bool selected)
    {
        if (_selected == selected) return;
        _selected = selected;
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        update();
    }
    bool selected() const { return _selected; }
    void setSwatch(QColor colour)
    {
        _swatch = colour;
        update();
    }

protected:
    void activate() override
    {
        if (isEnabled() && _onTap) _onTap();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        if (!isEnabled()) p.setOpacity(kProfileDisabledOpacity);
        const QRectF inner(kProfileRing + kProfileRingGap, kProfileRing + kProfileRingGap, _contentSize,
                           _contentSize);
        if (_swatch.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(_swatch);
            p.drawEllipse(inner);
            if (_selected) {
                QPainterPath check;
                check.moveTo(inner.left() + inner.width() * 0.28, inner.top() + inner.height() * 0.52);
                check.lineTo(inner.left() + inner.width() * 0.44, inner.top() + inner.height() * 0.68);
                check.lineTo(inner.left() + inner.width() * 0.72, inner.top() + inner.height() * 0.36);
                p.setPen(QPen(Qt::white, kProfileCheckStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(check);
            }
        }
        p.setOpacity(1);
        const qreal half = kProfileRing / 2.0;
        const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
        if (_selected) {
            p.setPen(QPen(theme.colorScheme.primary, kProfileRing));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring);
        } else if (keyboardFocus()) {
            p.setPen(QPen(theme.colorScheme.outline, 2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring);
        }
        if (keyboardFocus() && _selected) {
            p.setPen(QPen(theme.colorScheme.onSurface, 1, Qt::DotLine));
            p.drawEllipse(ring.adjusted(-1, -1, 1, 1));
        }
    }

private:
    int _contentSize;
    std::function<void()> _onTap;
    bool _selected = false;
    QColor _swatch;
};

void profileClear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) old->deleteLater();
        if (QLayout* inner = item->layout()) profileClear(inner);
        delete item;
    }
}

QString profileCapitalised(const QString& key)
{
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

QMAvatar* profilePictureAvatar(const std::optional<QString>& name, const qm::api::AvatarPictureDto& picture,
                               ServiceRegistry* registry, QWidget* place)
{
    QMAvatarInput input{.name = name, .size = kProfileRowAvatarSize};
    if (picture.pictureId && picture.pictureUrl) {
        const bool persist = picture.status == kProfileApprovedStatus;
        QMImageSourcePtr source =
            std::make_shared<AvatarPictureImage>(*picture.pictureId, *picture.pictureUrl, persist, registry);
        input.picture = PersonAvatar::drawnAt(source, place, kProfileRowAvatarSize);
    }
    return new QMAvatar(input);
}

} // namespace

ProfileView::ProfileView(const RouteContext& route, QWidget* parent)
    : ProfileView(findController<ProfileController>(route), &route.services(), parent)
{}

ProfileView::ProfileView(std::shared_ptr<ProfileController> controller, ServiceRegistry* registry,
                         QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("profileView"));
    ProfileController* c = _controller.get();
    std::weak_ptr<ProfileController> weak = _controller;
    // Runs a job of the controller while it is there.
    const auto run = [weak](std::function<Job<>(ProfileController&)> make) {
        if (auto p = weak.lock()) p->start(make(*p));
    };

    auto* page = new ScreenPage(QStringLiteral("profile"),
                                {.title = QStringLiteral("Profile"),
                                 .retry = [run] { run([](ProfileController& p) { return p.load(); }); },
                                 .maxWidth = kProfileMaxListWidth,
                                 .gap = kProfileGap,
                                 .names = {.loading = QStringLiteral("profile-spinner")}},
                                this);
    QVBoxLayout* list = page->column();

    // 1. The saving strip.
    auto* strip = new QWidget;
    strip->setFixedHeight(kProfileStripHeight);
    auto* bar = new QMProgressBar(std::nullopt, std::nullopt, kProfileStripHeight, strip);
    bar->setObjectName(QStringLiteral("profile-saving"));
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(bar);
    bindVisible(bar, c->saving);
    list->addWidget(strip);

    // 2. The current avatar.
    auto* current = new QMAvatar({.size = kProfileCurrentSize});
    current->setObjectName(QStringLiteral("profile-current"));
    autorun(current, [current, c, registry] {
        QMAvatarInput input{.name = c->displayName(),
                            .illustrationKey = PersonAvatar::fallbackIllustrationKeyOf(c->avatar()),
                            .colourIndex = c->selectedColour(),
                            .size = kProfileCurrentSize,
                            .parts = PersonAvatar::fallbackBuiltOf(c->avatar())};
        const auto& pending = c->pendingPicture();
        QMImageSourcePtr picture;
        if (c->picturesShown() && pending && pending->pictureId && pending->pictureUrl)
            picture = std::make_shared<AvatarPictureImage>(*pending->pictureId, *pending->pictureUrl, false,
                                                           registry);
        else if (c->avatar())
            picture = PersonAvatar::pictureOf(*c->avatar(), registry);
        if (picture) input.picture = PersonAvatar::drawnAt(picture, current, kProfileCurrentSize);
        current->setInput(input);
    });
    list->addWidget(current, 0, Qt::AlignHCenter);

    // 3. The name and what the avatar is for.
    auto* name = accountPlain(QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; });
    name->setObjectName(QStringLiteral("profile-name"));
    name->setAlignment(Qt::AlignHCenter);
    bindText(name, [c]() -> QString { return c->displayName().value_or(QString()); });
    auto* line = accountPlain(QStringLiteral("Shown beside your name in chats, member lists and results."),
                                             accountSmallSecondary());
    line->setAlignment(Qt::AlignHCenter);
    list->addWidget(name);
    list->addWidget(line);

    // 4, 5. Notes about the pictures.
    auto* checking = new PictureNote(PictureNoteTone::waiting, std::nullopt,
                                     QStringLiteral("Being checked. This takes a few seconds."));
    checking->setObjectName(QStringLiteral("profile-picture-checking"));
    bindVisible(checking, [c] { return c->picturesShown() && c->pictureBeingChecked(); });
    auto* waiting = new PictureNote(
        PictureNoteTone::waiting, std::nullopt,
        QStringLiteral("Waiting for approval. Your classmates still see your current avatar until a Quillmere admin "
                       "approves this picture, usually within a day."));
    waiting->setObjectName(QStringLiteral("profile-picture-waiting"));
    bindVisible(waiting, [c] {
        const auto& pending = c->pendingPicture();
        return c->picturesShown() && pending && pending->status == kProfileReviewStatus;
    });
    auto* removedHolder = new QWidget;
    removedHolder->setObjectName(QStringLiteral("profile-picture-removed"));
    auto* removedLayout = new QVBoxLayout(removedHolder);
    removedLayout->setContentsMargins(0, 0, 0, 0);
    autorun(removedHolder, [removedLayout, removedHolder, c] {
        profileClear(removedLayout);
        const auto until = c->blockedUntil();
        const bool shown = c->picturesShown() && until.has_value();
        removedHolder->setVisible(shown);
        if (!shown) return;
        removedLayout->addWidget(new PictureNote(
            PictureNoteTone::refused, QStringLiteral("Your avatar picture was removed after a report."),
            QStringLiteral("You can upload a new picture from ") + profileDay(*until) + QStringLiteral(".")));
    });
    list->addWidget(checking);
    list->addWidget(waiting);
    list->addWidget(removedHolder);

    // 6, 7. The builder and the save error.
    auto* build = new QMButton(
        QStringLiteral("Build my avatar"),
                       [run] { run([](ProfileController& p) { return p.openBuilder(); }); },
                       QMButtonVariant::secondary);
    build->setObjectName(QStringLiteral("avatar-build"));
    build->setIconKind(QMIconKind::person);
    bindText(build, [c]() -> QString {
        return c->built() ? QStringLiteral("Change my built avatar") : QStringLiteral("Build my avatar");
    });
    bindEnabled(build, [c] { return !c->saving(); });
    list->addWidget(build, 0, Qt::AlignHCenter);
    auto* saveError = accountPlain(QString(), accountSmallError());
    saveError->setObjectName(QStringLiteral("profile-save-error"));
    saveError->setAlignment(Qt::AlignHCenter);
    bindText(saveError, [c]() -> QString { return c->saveError().value_or(QString()); });
    bindVisible(saveError, [c] { return c->saveError().has_value(); });
    list->addWidget(saveError);

    // 8. Colour.
    list->addSpacing(px(kProfileSectionGap));
    list->addWidget(accountHeading(QStringLiteral("Colour")));
    auto* builtNote =
        accountPlain(QStringLiteral("Your built avatar has its own background. Change it in the builder."),
                                    accountSmallSecondary());
    builtNote->setObjectName(QStringLiteral("profile-built-note"));
    bindVisible(builtNote, [c] { return c->built().has_value(); });
    list->addWidget(builtNote);
    // The swatches wrap in rows as wide as the card allows.
    auto* swatches = new QWidget;
    auto* swatchGrid = new QMFlowLayout(swatches, px(Space::xs));
    swatchGrid->setContentsMargins(0, 0, 0, 0);
    autorun(swatches, [swatchGrid, c, run](Lifetime& pass) {
        profileClear(swatchGrid);
        const int count = c->colourCount();
        const auto& palette = QMAvatar::palette();
        for (int index = 0; index < count && index < int(palette.size()); ++index) {
            auto* swatch = new ProfileChoiceTile(
                kProfileSwatchSize, QStringLiteral("Colour %1").arg(index + 1), [run, index] {
                    run([index](ProfileController& p) { return p.pickColour(index); });
                });
            swatch->setObjectName(QStringLiteral("avatar-colour-%1").arg(index));
            swatch->setSwatch(QColor::fromRgba(palette[size_t(index)]));
            autorun(pass, [swatch, c, index] {
                swatch->setSelected(!c->built() && c->selectedColour() == index);
                swatch->setEnabled(!c->saving() && !c->built());
            });
            swatchGrid->addWidget(swatch);
        }
    });
    list->addWidget(new QMCard(swatches, kProfileCardPadding));

    // 9. Picture.
    list->addSpacing(px(kProfileSectionGap));
    list->addWidget(accountHeading(QStringLiteral("Picture")));
    auto* pictureCard = new QWidget;
    auto* pictureColumn = new QVBoxLayout(pictureCard);
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->setSpacing(0);

    auto* pictureRows = new QWidget;
    auto* pictureRowsLayout = new QVBoxLayout(pictureRows);
    pictureRowsLayout->setContentsMargins(0, 0, 0, 0);
    pictureRowsLayout->setSpacing(0);
    autorun(pictureRows, [pictureRows, pictureRowsLayout, c, run, registry] {
        profileClear(pictureRowsLayout);
        const bool shown = c->picturesShown();
        pictureRows->setVisible(shown);
        if (!shown) return;
        const bool saving = c->saving();
        const auto barred = c->blockedUntil();
        const auto pending = c->pendingPicture();
        const auto approved = c->approvedPicture();

        auto* uploadIcon = accountIcon(QMIconKind::upload, kProfileRowAvatarSize * 0.6);
        QWidget* badge = nullptr;
        if (!barred) {
            auto* pill = accountPlain(QStringLiteral("NEW"), [](const AppTheme& t) {
                return t.textTheme.labelSmall.withWeight(QFont::Bold).withColor(QColor(0xFF1E7A4A));
            });
            pill->setWordWrap(false);
            pill->setContentsMargins(px(Space::s), 0, px(Space::s), 0);
            pill->setStyleSheet(QStringLiteral("QLabel{background:#D5F2E1;border-radius:8px;}"));
            badge = pill;
        }
        auto* upload = accountRow(
            uploadIcon,
            QStringLiteral("Upload a picture"), barred
                ? QStringLiteral("Available again from ") + profileDay(*barred) +
                      QStringLiteral(". Until then, build your avatar or choose an animal.")
                      : QStringLiteral("A cartoon, a drawing or an animal. Not a photo of a person."), badge,
                                       [run] { run([](ProfileController& p) { return p.openUpload(); }); });
        upload->setObjectName(QStringLiteral("profile-picture-upload"));
        upload->setEnabled(!saving && !barred && !pending);
        if (barred) {
            auto* dim = new QGraphicsOpacityEffect(upload);
            dim->setOpacity(kProfileBarredOpacity);
            upload->setGraphicsEffect(dim);
        }
        pictureRowsLayout->addWidget(upload);

        const auto pictureRow = [&](const qm::api::AvatarPictureDto& picture, const QString& subtitle,
                                    std::function<void()> onTap, bool worn) {
            const QString status = picture.status.value_or(QString());
            auto* remove = new QMButton(
                QStringLiteral("Remove"),
                               [run, picture] {
                                   run([picture](ProfileController& p) { return p.removePicture(picture); });
                               },
                               QMButtonVariant::text);
            remove->setCompact(true);
            remove->setObjectName(QStringLiteral("profile-picture-remove-") + status);
            remove->setEnabled(!saving);
            auto* trailing = new QWidget;
            auto* trailingRow = new QHBoxLayout(trailing);
            trailingRow->setContentsMargins(0, 0, 0, 0);
            if (worn) trailingRow->addWidget(accountIcon(QMIconKind::checkCircle, 22));
            trailingRow->addWidget(remove);
            auto* row =
                accountRow(profilePictureAvatar(c->displayName.peek(), picture, registry, pictureRows),
                           QStringLiteral("My picture"), subtitle, trailing, std::move(onTap));
            row->setObjectName(QStringLiteral("profile-picture-") + status);
            if (saving) row->setOnTap({});
            pictureRowsLayout->addWidget(row);
        };
        if (pending)
            pictureRow(*pending, pending->status == kProfileReviewStatus
                       ? QStringLiteral("Waiting for approval")
                       : QStringLiteral("Checking your picture…"), {}, false);
        if (approved) {
            const bool worn = c->wearsPicture();
            pictureRow(*approved,
                       worn ? QStringLiteral("In use")
                            : QStringLiteral("Approved · tap to use it"),
                                             worn ? std::function<void()>{} : std::function<void()>([run] {
                                                 run([](ProfileController& p) { return p.usePicture(); });
                                             }),
                                             worn);
        }
        if (const auto error = c->pictureError()) {
            auto* label = accountPlain(*error, accountSmallError());
            label->setObjectName(QStringLiteral("profile-picture-error"));
            label->setContentsMargins(px(Space::m), px(Space::xs), px(Space::m), px(Space::xs));
            pictureRowsLayout->addWidget(label);
        }
        pictureRowsLayout->addWidget(accountDivider());
    });
    pictureColumn->addWidget(pictureRows);

    auto* initialsAvatar = new QMAvatar({.size = kProfileRowAvatarSize});
    autorun(initialsAvatar, [initialsAvatar, c] {
        initialsAvatar->setInput(
            {.name = c->displayName(), .colourIndex = c->selectedColour(), .size = kProfileRowAvatarSize});
    });
    auto* initialsCheck = accountIcon(QMIconKind::checkCircle, 22);
    bindVisible(initialsCheck, c->wearsInitials);
    auto* initials =
        accountRow(initialsAvatar, QStringLiteral("Use my initials"), std::nullopt, initialsCheck, [run] {
                       run([](ProfileController& p) { return p.useInitials(); });
                   });
    initials->setObjectName(QStringLiteral("avatar-initials"));
    bindEnabled(initials, [c] { return !c->saving(); });
    autorun(initials, [initials, c] {
        initials->setAccessibleDescription(c->wearsInitials() ? QStringLiteral("selected") : QString());
    });
    pictureColumn->addWidget(initials);
    pictureColumn->addWidget(accountDivider());

    auto* tiles = new QWidget;
    auto* tileGrid = new QGridLayout(tiles);
    tileGrid->setContentsMargins(px(Space::s), px(Space::s), px(Space::s), px(Space::s));
    tileGrid->setSpacing(px(Space::s));
    autorun(tiles, [tileGrid, c, run](Lifetime& pass) {
        profileClear(tileGrid);
        const QStringList keys = c->illustrations();
        for (int i = 0; i < keys.size(); ++i) {
            const QString key = keys[i];
            auto* drawn = new QMAvatar({.size = kProfileTileSize});
            auto* tile = new ProfileChoiceTile(
                kProfileTileSize, profileCapitalised(key),
                [run, key] { run([key](ProfileController& p) { return p.pickIllustration(key); }); }, drawn);
            tile->setObjectName(QStringLiteral("avatar-tile-") + key);
            autorun(pass, [tile, drawn, c, key] {
                drawn->setInput({.name = c->displayName(),
                                 .illustrationKey = key,
                                 .colourIndex = c->selectedColour(),
                                 .size = kProfileTileSize});
                tile->setSelected(c->selectedKey() == key);
                tile->setEnabled(!c->saving());
            });
            tileGrid->addWidget(tile, i / kProfileTileColumns, i % kProfileTileColumns);
        }
        tileGrid->setColumnStretch(kProfileTileColumns, 1);
    });
    pictureColumn->addWidget(tiles);
    list->addWidget(new QMCard(pictureCard, kProfileCardPadding));
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->loadError()) return ScreenState::failed(*c->loadError());
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

#include "app/features/account/views/avatar_builder_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/avatar_view_sections.h"
#include "app/features/account/controllers/avatar_builder_controller.h"
#include "app/features/account/views/avatar_ring_tile.h"
#include "avatar/qm_avatar.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_label.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kBuilderGap = Space::l;     // between the page's parts
constexpr Space kBuilderCardGap = Space::s; // inside a card
constexpr Space kBuilderTileGap = Space::s; // between tiles
constexpr Space kBuilderChipGap = Space::s; // between slot chips
constexpr int kBuilderCardPadding = 16;
constexpr int kBuilderLookLabelWidth = 84;
constexpr int kBuilderLookLabelLines = 2;

const QString kBuilderViewGlasses = QStringLiteral("glasses");
const QString kBuilderViewOutfit = QStringLiteral("outfit");
const QString kBuilderViewSkin = QStringLiteral("skin");
const QString kBuilderViewHairColour = QStringLiteral("hairColour");
const QString kBuilderViewTop = QStringLiteral("top");
const QString kBuilderViewBackground = QStringLiteral("background");

QString builderSlotLabel(const QString& slot, bool looksOffered)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("face"), QStringLiteral("Face")},
         {QStringLiteral("skin"), QStringLiteral("Skin")},
          {QStringLiteral("hair"), QStringLiteral("Hair")},
           {QStringLiteral("hairColour"), QStringLiteral("Colour")},
            {QStringLiteral("eyes"), QStringLiteral("Eyes")},
             {QStringLiteral("mood"), QStringLiteral("Mood")},
              {QStringLiteral("glasses"), QStringLiteral("Glasses")},
               {QStringLiteral("headwear"), QStringLiteral("Headwear")},
                {QStringLiteral("prop"), QStringLiteral("Prop")},
                 {QStringLiteral("outfit"), QStringLiteral("Outfit")},
                  {QStringLiteral("top"), QStringLiteral("Top")},
                   {QStringLiteral("background"), QStringLiteral("Background")},
                  };
    if (looksOffered && slot == kBuilderViewGlasses) return QStringLiteral("Eyewear");
    return labels.value(slot, slot);
}

bool builderIsSwatchSlot(const QString& slot)
{
    return slot == kBuilderViewSkin || slot == kBuilderViewHairColour || slot == kBuilderViewTop ||
           slot == kBuilderViewBackground;
}

// The swatch colour of a value of skin, hairColour, top or background.
QColor builderSwatch(const QString& slot, const AvatarParts::Value& value)
{
    if (slot == kBuilderViewHairColour) {
        const QString* name = std::get_if<QString>(&value);
        const auto& colours = QMAvatar::hairColours();
        for (const auto& [key, rgb] : colours)
            if (name && key == *name) return QColor::fromRgba(rgb);
        return QColor::fromRgba(colours.front().second);
    }
    const int* number = std::get_if<int>(&value);
    const int index = number ? *number : 0;
    if (slot == kBuilderViewSkin) {
        const auto& tones = QMAvatar::skinTones();
        return QColor::fromRgba(tones[size_t(std::clamp(index, 0, int(tones.size()) - 1))]);
    }
    const auto& palette = QMAvatar::palette();
    return QColor::fromRgba(palette[size_t(std::clamp(index, 0, int(palette.size()) - 1))]);
}

StyleOf builderLookLabelStyle(bool selected)
{
    if (selected)
        return [](const AppTheme& theme) { return theme.textTheme.bodySmall.withWeight(QFont::DemiBold); };
    return avatarSmallSecondaryStyle();
}

StyleOf builderNoteStyle()
{
    return [](const AppTheme& theme) {
        const QColor positive = theme.isDark() ? QColor(0xFF5FD49A) : QColor(0xFF12663C);
        return theme.textTheme.bodyMedium.withWeight(QFont::Medium).withColor(positive);
    };
}

// A grid of `columns` with the given widgets; the last row is padded with empty cells.
QWidget* builderGrid(const std::vector<QWidget*>& cells, int columns, Qt::Alignment alignment)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(px(kBuilderTileGap));
    layout->setVerticalSpacing(px(kBuilderTileGap));
    const int count = int(cells.size());
    const int padded = count == 0 ? 0 : ((count + columns - 1) / columns) * columns;
    for (int i = 0; i < padded; ++i) {
        QWidget* cell = i < count ? cells[size_t(i)] : new QWidget;
        layout->addWidget(cell, i / columns, i % columns, alignment);
    }
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

} // namespace

AvatarBuilderView::AvatarBuilderView(const RouteContext& route, QWidget* parent)
    : AvatarBuilderView(findController<AvatarBuilderController>(route), parent)
{}

AvatarBuilderView::AvatarBuilderView(std::shared_ptr<AvatarBuilderController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("avatar-builder"));
    build();
}

void AvatarBuilderView::build()
{
    AvatarBuilderController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("builder"),
                                {.title = QStringLiteral("Build my avatar"),
                                 .retry = [c] { c->load(); },
                                 .maxWidth = contentMaxWidth,
                                 .gap = kBuilderGap,
                                 .names = {.loading = QStringLiteral("builder-loading"),
                                           .list = QStringLiteral("builder-content")}},
                                this);

    auto* preview = new QMAvatar({.size = previewSize});
    preview->setObjectName(QStringLiteral("builder-preview"));
    autorun(preview, std::function<void()>([c, preview] {
                preview->setInput({.name = c->displayName(), .size = previewSize, .parts = c->parts()});
            }));

    auto* saveError = avatarLabel(QString(), avatarErrorStyle());
    saveError->setObjectName(QStringLiteral("builder-save-error"));
    bindText(saveError, [c] { return c->saveError().value_or(QString()); });
    bindVisible(saveError, [c] { return c->saveError().has_value(); });

    auto* save = new QMButton(QStringLiteral("Save"), [c] { c->save(); });
    save->setObjectName(QStringLiteral("builder-save"));
    save->setFullWidth(true);
    bindProperty(save, &QMButton::setBusy, [c] { return c->saving(); });
    bindEnabled(save, [c] { return !c->saving() && !c->describing(); });

    QVBoxLayout* column = page->column();
    column->addWidget(preview, 0, Qt::AlignHCenter);
    column->addWidget(buildDressUp());
    if (c->describeEnabled()) column->addWidget(buildDescribe());
    column->addWidget(buildSlotChips());
    column->addWidget(buildOptions());
    column->addWidget(saveError);
    column->addWidget(save);

    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

QWidget* AvatarBuilderView::buildDressUp()
{
    AvatarBuilderController* c = _controller.get();
    auto* holder = avatarSection([c]() -> QWidget* {
        const std::vector<DressUpTheme> looks = c->themes();
        if (looks.empty()) return nullptr;
        auto* box = new QWidget;
        auto* title = avatarLabel(QStringLiteral("Dress up"), avatarTitleStyle(), box);
        title->setWordWrap(false);
        auto* chip = new QMStatusChip(QStringLiteral("New"), QMStatusTone::positive, true, box);
        auto* line =
            avatarLabel(QStringLiteral("Try a look on your own face. Nothing is saved until you tap Save."),
                                       avatarSecondaryStyle(), box);
        std::vector<QWidget*> tiles;
        for (const DressUpTheme& look : looks) {
            auto* cell = new QWidget;
            auto* tile = new AvatarRingTile(AvatarRingTile::avatar({.size = lookSize}), lookRing, cell);
            tile->setObjectName(QStringLiteral("theme-") + look.key);
            tile->setToolTip(look.label);
            tile->setAccessibleName(look.label);
            tile->setOnPressed([c, look] { c->applyTheme(look); });
            auto* label = new QMLabel(look.label, builderLookLabelStyle(false), cell);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setFixedWidth(kBuilderLookLabelWidth);
            label->setFixedHeight(QFontMetrics(label->font()).lineSpacing() * kBuilderLookLabelLines + 2);
            autorun(tile, std::function<void()>([c, tile, label, look] {
                        tile->setContent(
                            AvatarRingTile::avatar({.name = c->displayName(),
                                                    .size = lookSize,
                                                    .parts = c->dressedPreview(c->parts(), look)}));
                        const bool selected = c->themeKey() == look.key;
                        tile->setSelected(selected);
                        label->setStyleOf(builderLookLabelStyle(selected));
                    }));
            layout::Column{layout::Align{tile, Qt::AlignHCenter}, layout::Align{label, Qt::AlignHCenter}}
                .spacing(Space::xs)
                .attachTo(cell);
            tiles.push_back(cell);
        }
        auto* note = avatarLabel(QString(), builderNoteStyle(), box);
        note->setObjectName(QStringLiteral("dress-up-note"));
        bindText(note, [c] { return c->themeNote().value_or(QString()); });
        bindVisible(note, [c] { return c->themeNote().has_value(); });

        auto* inner = new QWidget;
        layout::Column{
            layout::Row{title, chip, layout::Stretch{}}.spacing(Space::s),
            line,
            builderGrid(tiles, looksPerRow, Qt::AlignHCenter | Qt::AlignTop),
            note,
        }
            .spacing(kBuilderCardGap)
            .attachTo(inner);
        auto* card = new QMCard(inner, kBuilderCardPadding, box);
        card->setObjectName(QStringLiteral("dress-up"));
        layout::Column{card}.spacing(Space::none).attachTo(box);
        return box;
    });
    return holder;
}

QWidget* AvatarBuilderView::buildDescribe()
{
    AvatarBuilderController* c = _controller.get();
    auto* inner = new QWidget;
    auto* title = avatarLabel(QStringLiteral("Describe yourself"), avatarTitleStyle(), inner);
    auto* field = new QMTextField(QStringLiteral("Braids and glasses, happy, reading a book"), std::nullopt,
                                                 false, inner);
    field->setObjectName(QStringLiteral("describe-text"));
    field->lineEdit()->setObjectName(QStringLiteral("describe-text-input"));
    field->lineEdit()->setMaxLength(AvatarBuilderController::describeMaxLength);
    field->setText(c->describeText.peek());
    QObject::connect(field->lineEdit(), &QLineEdit::textEdited, field,
                     [c](const QString& text) { c->describeText.set(text); });
    QObject::connect(field, &QMTextField::submitted, field, [c](const QString&) { c->describe(); });
    autorun(field, std::function<void()>([c, field] {
                const QString text = c->describeText();
                if (field->text() != text) field->setText(text);
                field->setEnabledState(!c->describing());
            }));

    auto* go = new QMButton(
        QStringLiteral("Describe me"), [c] { c->describe(); }, QMButtonVariant::secondary, inner);
    go->setObjectName(QStringLiteral("describe-go"));
    bindText(go,
             [c] { return c->describing() ? QStringLiteral("Drawing…") : QStringLiteral("Describe me"); });
    bindProperty(go, &QMButton::setBusy, [c] { return c->describing(); });
    bindEnabled(go, [c] { return !c->describing(); });

    auto* note = avatarLabel(QString(), avatarSmallStyle(), inner);
    note->setObjectName(QStringLiteral("describe-note"));
    bindText(note, [c] { return c->describeNote().value_or(QString()); });
    bindVisible(note, [c] { return c->describeNote().has_value(); });

    layout::Column{title, field, layout::Row{go, layout::Stretch{}}, note}
        .spacing(kBuilderCardGap)
        .attachTo(inner);
    auto* card = new QMCard(inner, kBuilderCardPadding);
    card->setObjectName(QStringLiteral("describe-card"));
    return card;
}

QWidget* AvatarBuilderView::buildSlotChips()
{
    AvatarBuilderController* c = _controller.get();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("builder-slots"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(activeTheme().controls.chipHeight + px(Space::m));
    auto* strip = avatarSection([c]() -> QWidget* {
        const QStringList shown = c->slotsShown();
        const bool looksOffered = !c->themes().empty();
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(px(kBuilderChipGap));
        for (const QString& slot : shown) {
            auto* chip = new QMChoiceChip(
                builderSlotLabel(slot, looksOffered), [c, slot] { c->showSlot(slot); }, row);
            chip->setObjectName(QStringLiteral("slot-") + slot);
            chip->setKind(QMChipKind::filter);
            chip->setNewBadge(looksOffered && slot == kBuilderViewOutfit);
            autorun(chip, std::function<void()>([c, chip, slot] { chip->setSelected(c->slot() == slot); }));
            layout->addWidget(chip);
        }
        layout->addStretch(1);
        return row;
    });
    scroll->setWidget(strip);
    return scroll;
}

QWidget* AvatarBuilderView::buildOptions()
{
    AvatarBuilderController* c = _controller.get();
    auto* holder = avatarSection([c]() -> QWidget* {
        const QString slot = c->slot();
        c->options(); // the listed values follow the service's answer
        c->themes();
        const QList<AvatarParts::Value> values = c->optionsOf(slot);
        const bool looksOffered = !c->themes.peek().empty();
        std::vector<QWidget*> tiles;
        for (const AvatarParts::Value& value : values) {
            const QString key = AvatarBuilderController::valueText(value);
            const QString label = c->labelOf(slot, value);
            const bool isNew = looksOffered && AvatarBuilderController::isNewPart(slot, value);
            const bool swatch = builderIsSwatchSlot(slot);
            auto* tile =
                new AvatarRingTile(swatch ? AvatarRingTile::colour(builderSwatch(slot, value), swatchSize)
                                          : AvatarRingTile::avatar({.size = optionSize}),
                                   optionRing);
            tile->setObjectName(QStringLiteral("option-") + slot + QLatin1Char('-') + key);
            tile->setToolTip(label);
            tile->setAccessibleName(isNew ? label + QStringLiteral(", new") : label);
            tile->setNewBadge(isNew);
            tile->setOnPressed([c, slot, value] { c->pick(slot, value); });
            autorun(tile, std::function<void()>([c, tile, slot, value, swatch] {
                        const AvatarParts parts = c->parts();
                        tile->setSelected(parts.valueOf(slot) == value);
                        if (!swatch)
                            tile->setContent(AvatarRingTile::avatar({.name = c->displayName(),
                                                                     .size = optionSize,
                                                                     .parts = parts.withSlot(slot, value)}));
                    }));
            tiles.push_back(tile);
        }
        auto* flow = new AvatarFlow(px(kBuilderTileGap));
        for (QWidget* tile : tiles)
            flow->addCell(tile);
        auto* card = new QMCard(flow, kBuilderCardPadding);
        card->setObjectName(QStringLiteral("builder-options"));
        card->setMinimumHeight(optionSize + 2 * kBuilderCardPadding);
        return card;
    });
    return holder;
}

} // namespace qm

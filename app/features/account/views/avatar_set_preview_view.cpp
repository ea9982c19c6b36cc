#include "app/features/account/views/avatar_set_preview_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/avatar_view_sections.h"
#include "app/features/account/controllers/avatar_builder_controller.h"
#include "app/features/account/controllers/avatar_set_preview_controller.h"
#include "app/features/account/views/avatar_ring_tile.h"
#include "avatar/qm_avatar.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"
#include "widgets/qm_segmented.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>

namespace qm {

namespace {

constexpr Space kPreviewGap = Space::l;
constexpr Space kPreviewCardGap = Space::s;
constexpr int kPreviewCardPadding = 16;
constexpr int kPreviewChatSize = 32;
constexpr int kPreviewHeaderSize = 96;
constexpr int kPreviewMentionSize = 24;
constexpr int kPreviewRankWidth = 32;
constexpr int kPreviewBubbleRadius = 12;
constexpr int kPreviewBubblePadding = 10;
const std::array<int, 3> kPreviewMoodSizes{24, 32, 40};
constexpr int kPreviewSkinRows = 8;
constexpr int kPreviewBackgrounds = 12;
constexpr int kPreviewTopStep = 5;
constexpr int kPreviewTopStart = 2;

QMAvatar* previewAvatar(QMAvatarInput input, QWidget* parent = nullptr)
{
    return new QMAvatar(std::move(input), parent);
}

// A drawn avatar in the parts tab: the sample person, a margin of 2 around it.
QWidget* previewPart(const AvatarParts& parts, int size)
{
    auto* cell = new QWidget;
    auto* avatar =
        previewAvatar({.name = AvatarSetPreviewView::sampleName(), .size = size, .parts = parts}, cell);
    auto* layout = new QHBoxLayout(cell);
    const int m = AvatarSetPreviewView::partsMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(avatar);
    return cell;
}

QMLabel* previewCaption(const QString& text) { return avatarLabel(text, avatarSmallSecondaryStyle()); }

// One example: a small caption above what it shows.
QWidget* previewExample(const QString& caption, QWidget* body)
{
    auto* box = new QWidget;
    layout::Column{previewCaption(caption), body}.spacing(Space::xs).attachTo(box);
    return new QMCard(box, kPreviewCardPadding);
}

// The rounded bubble of the chat example.
class PreviewBubble : public QWidget
{
public:
    PreviewBubble()
    {
        auto* name = avatarLabel(
            AvatarSetPreviewView::sampleName(), [](const AppTheme& t) { return t.textTheme.labelLarge; },
            this);
        auto* text = avatarLabel(QStringLiteral("Has anyone finished question 4?"), bodyMediumStyle(), this);
        name->setWordWrap(false);
        text->setWordWrap(false);
        layout::Column{name, text}.spacing(Space::xxs).margins(Space::m, Space::s).attachTo(this);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(activeTheme().colorScheme.surfaceContainerHighest);
        painter.drawRoundedRect(QRectF(rect()), kPreviewBubbleRadius, kPreviewBubbleRadius);
    }
};

// A horizontally scrolling holder of a wide grid, on the card's own background.
QScrollArea* previewScroller(QWidget* grid, const char* key = nullptr)
{
    auto* scroll = new QScrollArea;
    if (key) scroll->setObjectName(QString::fromLatin1(key));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(grid);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    grid->setAutoFillBackground(false);
    scroll->setMinimumHeight(grid->sizeHint().height() + px(Space::l));
    return scroll;
}

QWidget* previewLine(std::initializer_list<layout::Item> items)
{
    return layout::Row(items).spacing(Space::m).widget();
}

} // namespace

const QString& AvatarSetPreviewView::sampleName()
{
    static const QString name = QStringLiteral("Adaeze Okafor");
    return name;
}

const QStringList& AvatarSetPreviewView::sampleNames()
{
    static const QStringList names{
        QStringLiteral("Adaeze Okafor"), QStringLiteral("Bola Adeyemi"), QStringLiteral("Chidi Nwosu"),
                                                                                        QStringLiteral("Dayo Bello"),    QStringLiteral("Efe Omoregie"), QStringLiteral("Funmi Ajayi"),
                                                                                                                                                               QStringLiteral("Gbenga Lawal"),  QStringLiteral("Halima Sani"),  QStringLiteral("Ifeoma Eze"),
                                                                                                                                                                                                                                               QStringLiteral("Jide Cole"),     QStringLiteral("Kemi Alabi"),   QStringLiteral("Tunde"),
                                                                                                                                                                                                                                                                                };
    return names;
}

AvatarSetPreviewView::AvatarSetPreviewView(const RouteContext& route, QWidget* parent)
    : AvatarSetPreviewView(findController<AvatarSetPreviewController>(route), parent)
{}

AvatarSetPreviewView::AvatarSetPreviewView(std::shared_ptr<AvatarSetPreviewController> controller,
                                           QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("avatar-preview"));
    build();
}

void AvatarSetPreviewView::build()
{
    AvatarSetPreviewController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("preview"),
                                {.title = QStringLiteral("Preview avatars"),
                                 .names = {.empty = QStringLiteral("preview-locked")}},
                                this);
    page->setEmpty(QMIconKind::lock, QStringLiteral("This preview is for platform administrators."));

    // The two tabs, each a pane of its own under the tab strip.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("preview-content"));
    auto* pages = new QStackedWidget(content);
    auto* animals = new ScreenPane(QStringLiteral("preview-animals"), {.maxWidth = contentMaxWidth});
    animals->column()->addWidget(buildAnimals());
    pages->addWidget(animals);
    auto* parts = new ScreenPane(QStringLiteral("preview-parts-tab"),
                                 {.maxWidth = contentMaxWidth, .names = {.list = QStringLiteral("preview-parts")}});
    parts->column()->addWidget(buildParts());
    pages->addWidget(parts);

    auto* tabs =
        new QMSegmented({{QStringLiteral("animals"), QStringLiteral("Animals")},
                          {QStringLiteral("parts"), QStringLiteral("Parts")}}, QStringLiteral("preview-tab"));
    tabs->setCurrent(QStringLiteral("animals"));
    tabs->onChosen = [pages](const QString& value) {
        pages->setCurrentIndex(value == QLatin1String("parts") ? 1 : 0);
    };
    tabs->setSwitchKeysOn(content);
    layout::Column{
        screenColumnBand(segmentedRow(tabs, QMargins(0, px(Space::m), 0, px(Space::s))), contentMaxWidth),
        layout::Grow{pages, 1},
    }
        .spacing(Space::none)
        .attachTo(content);
    page->setContent(content);

    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->allowed()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

QWidget* AvatarSetPreviewView::buildAnimals()
{
    AvatarSetPreviewController* c = _controller.get();
    auto* page = new QWidget;
    auto* intro = avatarLabel(QStringLiteral("The 25 pictures in this app (the owl is still drawn for those who chose it, no longer "
                       "offered). Avatars stay hidden everywhere until the avatars flag is on. Tap a picture to see "
                       "it below at the sizes the app uses."),
        avatarSecondaryStyle(), page);

    auto* flow = new AvatarFlow(tileSpacing);
    for (const QString& key : AvatarSetPreviewController::animals()) {
        auto* cell = new QWidget;
        cell->setFixedWidth(tileWidth);
        auto* tile = new AvatarRingTile(
            AvatarRingTile::avatar({.name = sampleName(),
                                    .illustrationKey = key,
                                    .colourIndex = AvatarSetPreviewController::colourIndexOf(key),
                                    .size = tileAvatarSize}),
            tileRing, cell);
        tile->setObjectName(QStringLiteral("preview-tile-") + key);
        tile->setAccessibleName(key);
        tile->setOnPressed([c, key] { c->choose(key); });
        autorun(tile, std::function<void()>([c, tile, key] {
                    const bool selected = c->selected() == key;
                    tile->setSelected(selected);
                    tile->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
                }));
        auto* name = avatarLabel(key, avatarSmallStyle(), cell);
        name->setAlignment(Qt::AlignHCenter);
        layout::Column{layout::Align{tile, Qt::AlignHCenter}, name}.spacing(Space::xxs).attachTo(cell);
        flow->addCell(cell);
    }
    auto* pictures = new QMCard(flow, kPreviewCardPadding);

    auto* whereLabel = avatarLabel(QString(), avatarTitleStyle(), page);
    whereLabel->setObjectName(QStringLiteral("preview-where"));
    bindText(whereLabel, [c]() -> QString {
        return QLatin1Char('"') + c->selected() + QStringLiteral("\" where it appears");
    });

    // The examples, each drawing the selected animal.
    std::vector<QMAvatar*> shown;
    const auto exampleAvatar = [&shown](int size) {
        auto* avatar = previewAvatar({.name = sampleName(), .size = size});
        shown.push_back(avatar);
        return avatar;
    };
    const auto nameLabel = [] { return avatarLabel(sampleName(), bodyMediumStyle()); };

    auto* bubble = new PreviewBubble;
    auto* chat = previewExample(QStringLiteral("Chat bubble"), previewLine({layout::Align{exampleAvatar(kPreviewChatSize), Qt::AlignTop}, bubble,
                                     layout::Stretch{}}));
    auto* rosterLines = layout::Column{
        nameLabel(), previewCaption(QStringLiteral("Member · Active"))}.spacing(Space::none).widget();
    auto* roster = previewExample(QStringLiteral("Roster row"), previewLine({exampleAvatar(kPreviewChatSize), rosterLines, layout::Stretch{}}));
    auto* rank = avatarLabel(QStringLiteral("#1"), avatarTitleStyle());
    rank->setFixedWidth(kPreviewRankWidth);
    auto* board = previewExample(QStringLiteral("Leaderboard"), previewLine({rank, exampleAvatar(kPreviewChatSize), nameLabel(), layout::Stretch{},
                                     avatarLabel(QStringLiteral("86.5%"), avatarTitleStyle())}));
    auto* headerName = nameLabel();
    headerName->setAlignment(Qt::AlignHCenter);
    auto* header = previewExample(QStringLiteral("Profile header"),
        layout::Column{layout::Align{exampleAvatar(kPreviewHeaderSize), Qt::AlignHCenter}, headerName}
            .spacing(Space::s)
            .widget());
    auto* mention = previewExample(
        QStringLiteral("Smallest: the mention picker"),
                       previewLine({exampleAvatar(kPreviewMentionSize), nameLabel(), layout::Stretch{}}));
    for (QMAvatar* avatar : shown)
        autorun(avatar, std::function<void()>([c, avatar] {
                    const QString key = c->selected();
                    QMAvatarInput input = avatar->input();
                    input.illustrationKey = key;
                    input.colourIndex = AvatarSetPreviewController::colourIndexOf(key);
                    avatar->setInput(input);
                }));

    auto* initials = new AvatarFlow(tileSpacing);
    for (int i = 0; i < int(sampleNames().size()); ++i)
        initials->addCell(previewAvatar({.name = sampleNames()[i], .colourIndex = i, .size = initialsSize}));
    initials->addCell(previewAvatar({.size = initialsSize, .anonymous = true}));

    layout::Column{
        intro,
        avatarLabel(QStringLiteral("Pictures"), avatarTitleStyle()), pictures, whereLabel, chat, roster,
                    board, header, mention,
                    avatarLabel(QStringLiteral("Initials, for anyone who chooses no picture"),
                                               avatarTitleStyle()),
                                new QMCard(initials, kPreviewCardPadding), layout::Stretch{},
                    }
                        .spacing(kPreviewGap)
                        .attachTo(page);
    return page;
}

QWidget* AvatarSetPreviewView::buildParts()
{
    auto* page = new QWidget;
    auto* intro = avatarLabel(
        QStringLiteral("Avatars built from parts, drawn as the app draws them. Below ") +
                       QString::number(QMAvatar::moodMinSize) +
                       QStringLiteral(" px a face shows a calm mood, because smaller moods blur together; "
                                                 "the study prop shows from ") +
                                      QString::number(QMAvatar::smallPropMinSize) +
                                      QStringLiteral(" px."), avatarSecondaryStyle(), page);

    const QStringList moods = AvatarParts::optionsOf(QStringLiteral("mood"));
    auto* moodGrid = new QWidget;
    auto* moodLayout = new QGridLayout(moodGrid);
    moodLayout->setContentsMargins(0, 0, 0, 0);
    moodLayout->setHorizontalSpacing(0);
    moodLayout->setVerticalSpacing(0);
    // Each mood's column is 44 wide, or as wide as its name and a gap when that is longer, so
    // two long names never run together.
    for (int i = 0; i < int(moods.size()); ++i) {
        auto* name = avatarLabel(AvatarBuilderController::plainLabel(moods[i]), avatarSmallSecondaryStyle());
        name->setWordWrap(false);
        name->setAlignment(Qt::AlignHCenter);
        const int width = std::max(moodNameWidth, name->sizeHint().width() + px(Space::m));
        name->setFixedWidth(width);
        moodLayout->addWidget(name, int(kPreviewMoodSizes.size()), i, Qt::AlignCenter);
        for (int row = 0; row < int(kPreviewMoodSizes.size()); ++row) {
            auto* cell = previewPart(AvatarParts{}.withSlot(QStringLiteral("mood"), moods[i]),
                                                            kPreviewMoodSizes[size_t(row)]);
            cell->setFixedWidth(width);
            moodLayout->addWidget(cell, row, i, Qt::AlignCenter);
        }
    }
    moodLayout->setColumnStretch(int(moods.size()), 1);
    auto* moodScroll = previewScroller(moodGrid);

    const QStringList hairs = AvatarParts::optionsOf(QStringLiteral("hair"));
    const QStringList headwear = AvatarParts::optionsOf(QStringLiteral("headwear"));
    auto* hairGrid = new QWidget;
    auto* hairLayout = new QGridLayout(hairGrid);
    hairLayout->setContentsMargins(0, 0, 0, 0);
    hairLayout->setSpacing(0);
    for (int i = 0; i < int(hairs.size()); ++i) {
        auto* name = avatarLabel(AvatarBuilderController::plainLabel(hairs[i]), avatarSmallSecondaryStyle());
        name->setFixedWidth(hairNameWidth);
        hairLayout->addWidget(name, i, 0);
        for (int h = 0; h < int(headwear.size()); ++h) {
            const AvatarParts parts = AvatarParts{}.withSlot(
                QStringLiteral("hair"), hairs[i])
                    .withSlot(QStringLiteral("headwear"), headwear[h])
                                  .withSlot(QStringLiteral("skin"), i % kPreviewSkinRows)
                                                .withSlot(QStringLiteral("top"), (i * kPreviewTopStep +
                                                                                  kPreviewTopStart) %
                                                                                     kPreviewBackgrounds);
            hairLayout->addWidget(previewPart(parts.withVersion(parts.lowestVersion()), hairAvatarSize), i,
                                  h + 1);
        }
    }
    auto* hairScroll = previewScroller(hairGrid, "preview-hair");

    auto* skinGrid = new QWidget;
    auto* skinLayout = new QGridLayout(skinGrid);
    skinLayout->setContentsMargins(0, 0, 0, 0);
    skinLayout->setSpacing(0);
    for (int skin = 0; skin < kPreviewSkinRows; ++skin)
        for (int b = 0; b < kPreviewBackgrounds; ++b)
            skinLayout->addWidget(previewPart(AvatarParts{}.withSlot(
                QStringLiteral("skin"), skin).withSlot(QStringLiteral("background"), b), skinAvatarSize),
                                              skin, b);
    skinLayout->setColumnStretch(kPreviewBackgrounds, 1);
    auto* skinScroll = previewScroller(skinGrid);

    layout::Column{
        intro,
        avatarLabel(QStringLiteral("Every mood, at 24, 32 and 40 px"), avatarTitleStyle()),
                    new QMCard(moodScroll, kPreviewCardPadding),
                    avatarLabel(QStringLiteral("Every hairstyle under every headwear"), avatarTitleStyle()),
                                new QMCard(hairScroll, kPreviewCardPadding),
                                avatarLabel(QStringLiteral("Every skin tone on every background"),
                                                           avatarTitleStyle()),
                                            new QMCard(skinScroll, kPreviewCardPadding), layout::Stretch{},
                                }
                                    .spacing(kPreviewGap)
                                    .attachTo(page);
    return page;
}

} // namespace qm

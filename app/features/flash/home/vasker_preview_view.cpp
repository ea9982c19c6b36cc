#include "app/features/flash/home/vasker_preview_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/avatar_view_sections.h"
#include "app/core/shared_ui/vasker_lines.h"
#include "app/features/flash/home/flash_home_parts.h"
#include "app/features/flash/home/vasker_preview_controller.h"
#include "mascot/mascot_widget.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_switch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

using namespace flashhome;

constexpr int kVaskerPreviewCardPadding = 16;
constexpr int kVaskerPreviewTileSpacing = 8;
constexpr int kVaskerPreviewTileBorder = 2;
constexpr int kVaskerPreviewTileRadius = 12;
constexpr int kVaskerPreviewTilePadding = 6;
constexpr int kVaskerPreviewDotSize = 26;
constexpr int kVaskerPreviewDotCount = 5;
constexpr int kVaskerPreviewDotsFilled = 2;
constexpr Space kVaskerPreviewGap = Space::l;

StyleOf vaskerPreviewSecondary() { return secondaryTextStyle(bodyMediumStyle()); }

StyleOf vaskerPreviewCaption()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

// One reaction among the nine: the figure and its name, a 2 px accent border when it is on the
// stage. A click, Space or Return puts it there.
class VaskerPreviewTile : public QWidget
{
public:
    VaskerPreviewTile(const VaskerReactionText& text, VaskerPreviewController* c) : _c(c), _pose(text.pose)
    {
        setObjectName(QStringLiteral("vasker-preview-tile-") + mascotPoseInfo(text.pose).name);
        setAccessibleName(text.name);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(VaskerPreviewView::tileWidth);
        auto* figure = new MascotWidget(text.pose, VaskerPreviewView::tileSize, this);
        figure->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* name = homeLabel(
            text.name, [](const AppTheme& t) { return t.textTheme.bodySmall; }, this);
        name->setAlignment(Qt::AlignHCenter);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kVaskerPreviewTilePadding, kVaskerPreviewTilePadding,
                                   kVaskerPreviewTilePadding, kVaskerPreviewTilePadding);
        column->setSpacing(px(Space::xs));
        column->addWidget(figure, 0, Qt::AlignHCenter);
        column->addWidget(name);
        autorun(this, [this, figure] {
            figure->setStill(_c->still());
            figure->setCue(_c->allReplay());
            const bool chosen = _c->pose() == _pose;
            if (chosen != _chosen) {
                _chosen = chosen;
                setAccessibleDescription(chosen ? QStringLiteral("on the stage") : QString());
                update();
            }
        });
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!_chosen && !hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor edge = _chosen ? homeAccent() : activeTheme().colorScheme.outline;
        p.setPen(QPen(edge, kVaskerPreviewTileBorder));
        p.setBrush(Qt::NoBrush);
        const qreal inset = kVaskerPreviewTileBorder / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kVaskerPreviewTileRadius,
                          kVaskerPreviewTileRadius);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) _c->choose(_pose);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            _c->choose(_pose);
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    VaskerPreviewController* _c;
    MascotPose _pose;
    bool _chosen = false;
};

// The question strip's five numbered circles: the first two answered (accent blue, white
// numbers), the rest in the divider colour.
class VaskerPreviewDots : public QWidget
{
public:
    VaskerPreviewDots()
    {
        setFixedSize(kVaskerPreviewDotCount * kVaskerPreviewDotSize +
                         (kVaskerPreviewDotCount - 1) * px(Space::s),
                     kVaskerPreviewDotSize);
        setAccessibleName(QStringLiteral("Question 3 of 5"));
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        QFont font = theme.textTheme.labelMedium.font();
        p.setFont(font);
        for (int i = 0; i < kVaskerPreviewDotCount; ++i) {
            const QRectF dot(i * (kVaskerPreviewDotSize + px(Space::s)), 0, kVaskerPreviewDotSize,
                             kVaskerPreviewDotSize);
            const bool filled = i < kVaskerPreviewDotsFilled;
            p.setPen(Qt::NoPen);
            p.setBrush(filled ? homeAccent() : theme.colorScheme.outlineVariant);
            p.drawEllipse(dot);
            p.setPen(filled ? QColor(Qt::white) : theme.colorScheme.onSurfaceVariant);
            p.drawText(dot, Qt::AlignCenter, QString::number(i + 1));
        }
    }
};

QString vaskerQuoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

VaskerPreviewView::VaskerPreviewView(const RouteContext& route, QWidget* parent)
    : VaskerPreviewView(findController<VaskerPreviewController>(route), parent)
{}

VaskerPreviewView::VaskerPreviewView(std::shared_ptr<VaskerPreviewController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    build();
}

void VaskerPreviewView::build()
{
    VaskerPreviewController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("vasker-preview"),
                                {.title = title,
                                 .names = {.view = QStringLiteral("vasker-preview"),
                                           .empty = QStringLiteral("vasker-preview-locked")}},
                                this);
    // Locked is the page's one state without the preview (nothing here can fail to load): it
    // stands alone, and the preview's own scroll is the content.
    page->setEmpty(QMIconKind::lock, lockedMessage);
    auto* scroll = avatarPageScroll(buildContent(), contentMaxWidth);
    scroll->setObjectName(QStringLiteral("vasker-preview-content"));
    page->setContent(scroll);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->allowed()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

QWidget* VaskerPreviewView::buildContent()
{
    VaskerPreviewController* c = _controller.get();
    auto* page = new QWidget;

    // Reduced motion.
    auto* still = new QMSwitch;
    still->setObjectName(QStringLiteral("vasker-preview-still"));
    still->setAccessibleName(QStringLiteral("Reduced motion"));
    bindChecked(still, c->still, [c](bool on) { c->setStill(on); });
    auto* stillLines =
        layout::Column{homeLabel(QStringLiteral("Reduced motion"), homeRowTitleStyle()),
                                 homeLabel(QStringLiteral("Each reaction still, with a short crossfade, as when the phone asks "
                                                 "for less motion."),
                                     vaskerPreviewSecondary())}
                                     .spacing(Space::xxs)
                                     .widget();
    auto* stillRow =
        new QMCard(layout::Row{layout::Grow{stillLines, 1}, layout::Align{still, Qt::AlignVCenter}}
                       .spacing(Space::m)
                       .widget(),
                   kVaskerPreviewCardPadding);

    // The stage.
    auto* name = homeLabel(QString(), homeHeadingStyle());
    name->setObjectName(QStringLiteral("vasker-preview-name"));
    bindText(name, [c] { return VaskerPreviewController::textOf(c->pose()).name; });
    auto* figure = new MascotWidget(MascotPose::serve, stageSize);
    figure->setObjectName(QStringLiteral("vasker-preview-figure"));
    autorun(figure, [c, figure] {
        figure->setStill(c->still());
        figure->setPose(c->pose());
        figure->setCue(c->stageReplay());
    });
    auto* explanation = homeLabel(QString(), bodyMediumStyle());
    bindText(explanation, [c] { return VaskerPreviewController::textOf(c->pose()).explanation; });
    auto* lines = homeLabel(
        QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::Medium); });
    lines->setObjectName(QStringLiteral("vasker-preview-lines"));
    auto* silent = homeLabel(QStringLiteral("(silent)"), vaskerPreviewSecondary());
    silent->setObjectName(QStringLiteral("vasker-preview-silent"));
    bindText(lines, [c]() -> QString {
        QStringList shown;
        for (const QString& line : VaskerLines::usable(c->pose(), sampleTopic))
            shown << vaskerQuoted(line);
        return shown.join(QLatin1Char('\n'));
    });
    bindVisible(lines, [c] { return !VaskerLines::usable(c->pose(), sampleTopic).isEmpty(); });
    bindVisible(silent, [c] { return VaskerLines::usable(c->pose(), sampleTopic).isEmpty(); });
    auto* sentence = homeLabel(QString(), vaskerPreviewSecondary());
    sentence->setObjectName(QStringLiteral("vasker-preview-sentence"));
    bindText(sentence, [c]() -> QString {
        return QStringLiteral("Screen reader: ") + VaskerPreviewController::textOf(c->pose()).sentence +
                              QLatin1Char('.');
    });
    auto* again = new QMButton(
        QStringLiteral("Play again"), [c] { c->replay(); }, QMButtonVariant::text);
    again->setIconKind(QMIconKind::replay);
    again->setCompact(true);
    again->setObjectName(QStringLiteral("vasker-preview-replay"));
    auto* beside =
        layout::Column{explanation,       lines, silent, sentence, layout::Row{again, layout::Stretch{1}},
                       layout::Stretch{1}}
            .spacing(Space::s)
            .widget();
    auto* stage = new QMCard(
        layout::Row{layout::Align{figure, Qt::AlignTop}, layout::Grow{beside, 1}}.spacing(Space::l).widget(),
        kVaskerPreviewCardPadding);
    stage->setObjectName(QStringLiteral("vasker-preview-stage"));

    // The nine.
    auto* playAll = new QMButton(
        QStringLiteral("Play all"), [c] { c->replayAll(); }, QMButtonVariant::text);
    playAll->setIconKind(QMIconKind::replay);
    playAll->setCompact(true);
    playAll->setObjectName(QStringLiteral("vasker-preview-replay-all"));
    auto* nineHeader = layout::Row{homeLabel(QStringLiteral("All nine"), vaskerPreviewCaption()),
                                             layout::Stretch{1}, playAll}
                                       .spacing(Space::s)
                                       .widget();
    auto* flow = new AvatarFlow(kVaskerPreviewTileSpacing);
    for (const VaskerReactionText& text : VaskerPreviewController::reactions())
        flow->addCell(new VaskerPreviewTile(text, c));
    auto* tiles = new QMCard(flow, kVaskerPreviewCardPadding);

    // Where Flash shows the mascot.
    auto* stripFigure = new MascotWidget(MascotPose::thinking, stripSize);
    auto* resultFigure = new MascotWidget(MascotPose::sessionEnd, resultSize);
    for (MascotWidget* sample : {stripFigure, resultFigure})
        autorun(sample, [c, sample] { sample->setStill(c->still()); });
    auto* score =
        homeLabel(QStringLiteral("4 of 5"), [](const AppTheme& t) { return t.textTheme.headlineMedium; });
    auto* line = homeLabel(vaskerQuoted(QStringLiteral("Good work. Another one?")), bodyMediumStyle());
    line->setWordWrap(false);
    auto* samples = layout::Column{
        homeLabel(
            QStringLiteral("Beside the question strip, 64 px"), vaskerPreviewSecondary()),
            layout::Row{stripFigure, layout::Align{new VaskerPreviewDots, Qt::AlignVCenter},
                        layout::Stretch{1}}
                .spacing(Space::l),
            layout::Gap{Space::s},
            homeLabel(QStringLiteral("On a Flash result, 120 px"), vaskerPreviewSecondary()),
                      layout::Row{resultFigure,
                                  layout::Column{layout::Stretch{1}, score, line, layout::Stretch{1}}.spacing(
                                      Space::xs),
                                  layout::Stretch{1}}
                          .spacing(Space::l),
            }
                .spacing(Space::s)
                .widget();

    layout::Column{
        homeLabel(intro, vaskerPreviewSecondary()),
        stillRow,
        layout::Column{name, stage}.spacing(Space::s),
        layout::Column{nineHeader, tiles}.spacing(Space::s),
        layout::Column{homeLabel(QStringLiteral("Where Flash shows Vasker"), vaskerPreviewCaption()),
                                 new QMCard(samples, kVaskerPreviewCardPadding)}
                           .spacing(Space::s),
                       layout::Stretch{},
        }
            .spacing(kVaskerPreviewGap)
            .margins(Space::none, Space::none)
            .attachTo(page);
    return page;
}

} // namespace qm

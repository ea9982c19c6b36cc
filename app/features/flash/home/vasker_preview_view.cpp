#include "app/features/flash/home/vasker_preview_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/account/views/avatar_view_sections.h"
#include "app/features/flash/home/flash_home_parts.h"
#include "app/features/flash/home/vasker_preview_controller.h"
#include "app/features/flash/vasker/vasker_lines.h"
#include "mascot/mascot_widget.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_switch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

using namespace flashhome;

constexpr int kPreviewCardPadding = 16;
constexpr int kPreviewSpinnerSize = 32;
constexpr qreal kPreviewSpinnerStroke = 3;
constexpr int kPreviewTileSpacing = 8;
constexpr int kPreviewTileBorder = 2;
constexpr int kPreviewTileRadius = 12;
constexpr int kPreviewTilePadding = 6;
constexpr int kPreviewDotSize = 26;
constexpr int kPreviewDotCount = 5;
constexpr int kPreviewDotsFilled = 2;
constexpr Space kPreviewGap = Space::l;

enum class PreviewPage : int { spinner = 0, locked = 1, content = 2 };

StyleOf previewSecondary() { return secondaryTextStyle(bodyMediumStyle()); }

StyleOf previewCaption()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

// One reaction among the nine: the figure and its name, a 2 px accent border when it is on the
// stage. A click, Space or Return puts it there.
class PreviewTile : public QWidget
{
public:
    PreviewTile(const VaskerReactionText& text, VaskerPreviewController* c) : _c(c), _pose(text.pose)
    {
        setObjectName(QStringLiteral("vasker-preview-tile-") + mascotPoseInfo(text.pose).name);
        setAccessibleName(text.name);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(VaskerPreviewView::tileWidth);
        auto* figure = new MascotWidget(text.pose, VaskerPreviewView::tileSize, this);
        figure->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* name = flashLabel(
            text.name, [](const AppTheme& t) { return t.textTheme.bodySmall; }, this);
        name->setAlignment(Qt::AlignHCenter);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kPreviewTilePadding, kPreviewTilePadding, kPreviewTilePadding,
                                   kPreviewTilePadding);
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
        const QColor edge = _chosen ? accentBlue() : activeTheme().colorScheme.outline;
        p.setPen(QPen(edge, kPreviewTileBorder));
        p.setBrush(Qt::NoBrush);
        const qreal inset = kPreviewTileBorder / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kPreviewTileRadius,
                          kPreviewTileRadius);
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
class PreviewDots : public QWidget
{
public:
    PreviewDots()
    {
        setFixedSize(kPreviewDotCount * kPreviewDotSize + (kPreviewDotCount - 1) * px(Space::s),
                     kPreviewDotSize);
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
        for (int i = 0; i < kPreviewDotCount; ++i) {
            const QRectF dot(i * (kPreviewDotSize + px(Space::s)), 0, kPreviewDotSize, kPreviewDotSize);
            const bool filled = i < kPreviewDotsFilled;
            p.setPen(Qt::NoPen);
            p.setBrush(filled ? accentBlue() : theme.colorScheme.outlineVariant);
            p.drawEllipse(dot);
            p.setPen(filled ? QColor(Qt::white) : theme.colorScheme.onSurfaceVariant);
            p.drawText(dot, Qt::AlignCenter, QString::number(i + 1));
        }
    }
};

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

VaskerPreviewView::VaskerPreviewView(const RouteContext& route, QWidget* parent)
    : VaskerPreviewView(findController<VaskerPreviewController>(route), parent)
{}

VaskerPreviewView::VaskerPreviewView(std::shared_ptr<VaskerPreviewController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("vasker-preview"));
    build();
}

void VaskerPreviewView::build()
{
    VaskerPreviewController* c = _controller.get();
    auto* appBar = new QMAppBar(title, {}, this);
    auto* body = new QStackedWidget(this);
    auto* spinner = layout::Column{layout::Align{new QMSpinner(kPreviewSpinnerSize, kPreviewSpinnerStroke),
                                                 Qt::AlignCenter}}
                        .widget(body);
    spinner->setObjectName(QStringLiteral("vasker-preview-loading"));
    body->addWidget(spinner);
    auto* locked = new QMEmptyState(lockedMessage, QMIconKind::lock);
    locked->setObjectName(QStringLiteral("vasker-preview-locked"));
    body->addWidget(locked);
    auto* scroll = avatarPageScroll(buildContent(), contentMaxWidth, body);
    scroll->setObjectName(QStringLiteral("vasker-preview-content"));
    body->addWidget(scroll);
    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->loading()) return int(PreviewPage::spinner);
        if (!c->allowed()) return int(PreviewPage::locked);
        return int(PreviewPage::content);
    });
    layout::Column{appBar, layout::Grow{body, 1}}.spacing(Space::none).attachTo(this);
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
        layout::Column{flashLabel(QStringLiteral("Reduced motion"), rowTitleStyle()),
                                  flashLabel(QStringLiteral("Each reaction still, with a short crossfade, as when the phone asks "
                                                 "for less motion."),
                                      previewSecondary())}
                                      .spacing(Space::xxs)
                                      .widget();
    auto* stillRow =
        new QMCard(layout::Row{layout::Grow{stillLines, 1}, layout::Align{still, Qt::AlignVCenter}}
                       .spacing(Space::m)
                       .widget(),
                   kPreviewCardPadding);

    // The stage.
    auto* name = flashLabel(QString(), headingStyle());
    name->setObjectName(QStringLiteral("vasker-preview-name"));
    bindText(name, [c] { return VaskerPreviewController::textOf(c->pose()).name; });
    auto* figure = new MascotWidget(MascotPose::serve, stageSize);
    figure->setObjectName(QStringLiteral("vasker-preview-figure"));
    autorun(figure, [c, figure] {
        figure->setStill(c->still());
        figure->setPose(c->pose());
        figure->setCue(c->stageReplay());
    });
    auto* explanation = flashLabel(QString(), bodyMediumStyle());
    bindText(explanation, [c] { return VaskerPreviewController::textOf(c->pose()).explanation; });
    auto* lines = flashLabel(
        QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::Medium); });
    lines->setObjectName(QStringLiteral("vasker-preview-lines"));
    auto* silent = flashLabel(QStringLiteral("(silent)"), previewSecondary());
    silent->setObjectName(QStringLiteral("vasker-preview-silent"));
    bindText(lines, [c]() -> QString {
        QStringList shown;
        for (const QString& line : VaskerLines::usable(c->pose(), sampleTopic))
            shown << quoted(line);
        return shown.join(QLatin1Char('\n'));
    });
    bindVisible(lines, [c] { return !VaskerLines::usable(c->pose(), sampleTopic).isEmpty(); });
    bindVisible(silent, [c] { return VaskerLines::usable(c->pose(), sampleTopic).isEmpty(); });
    auto* sentence = flashLabel(QString(), previewSecondary());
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
        kPreviewCardPadding);
    stage->setObjectName(QStringLiteral("vasker-preview-stage"));

    // The nine.
    auto* playAll = new QMButton(
        QStringLiteral("Play all"), [c] { c->replayAll(); }, QMButtonVariant::text);
    playAll->setIconKind(QMIconKind::replay);
    playAll->setCompact(true);
    playAll->setObjectName(QStringLiteral("vasker-preview-replay-all"));
    auto* nineHeader =
        layout::Row{flashLabel(QStringLiteral("All nine"), previewCaption()), layout::Stretch{1}, playAll}
                        .spacing(Space::s)
                        .widget();
    auto* flow = new AvatarFlow(kPreviewTileSpacing);
    for (const VaskerReactionText& text : VaskerPreviewController::reactions())
        flow->addCell(new PreviewTile(text, c));
    auto* tiles = new QMCard(flow, kPreviewCardPadding);

    // Where Flash shows the mascot.
    auto* stripFigure = new MascotWidget(MascotPose::thinking, stripSize);
    auto* resultFigure = new MascotWidget(MascotPose::sessionEnd, resultSize);
    for (MascotWidget* sample : {stripFigure, resultFigure})
        autorun(sample, [c, sample] { sample->setStill(c->still()); });
    auto* score =
        flashLabel(QStringLiteral("4 of 5"), [](const AppTheme& t) { return t.textTheme.headlineMedium; });
    auto* line = flashLabel(quoted(QStringLiteral("Good work. Another one?")), bodyMediumStyle());
    auto* samples = layout::Column{
        flashLabel(QStringLiteral("Beside the question strip, 64 px"), previewSecondary()),
                   layout::Row{stripFigure, layout::Align{new PreviewDots, Qt::AlignVCenter},
                               layout::Stretch{1}}
                       .spacing(Space::l),
                   layout::Gap{Space::s},
                   flashLabel(QStringLiteral("On a Flash result, 120 px"), previewSecondary()),
                              layout::Row{resultFigure, layout::Column{score, line}.spacing(Space::xs),
                                          layout::Stretch{1}}
                                  .spacing(Space::l),
                   }
                       .spacing(Space::s)
                       .widget();

    layout::Column{
        flashLabel(intro, previewSecondary()),
        stillRow,
        layout::Column{name, stage}.spacing(Space::s),
        layout::Column{nineHeader, tiles}.spacing(Space::s),
        layout::Column{flashLabel(QStringLiteral("Where Flash shows Vasker"), previewCaption()),
                                  new QMCard(samples, kPreviewCardPadding)}
                           .spacing(Space::s),
                       layout::Stretch{},
        }
            .spacing(kPreviewGap)
            .margins(Space::none, Space::none)
            .attachTo(page);
    return page;
}

} // namespace qm

#include "app/features/vetting/widgets/vetting_filed_under.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/rx.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcFiledUnder, "VettingFiledUnder")

constexpr int kRowIcon = 18;
constexpr qreal kPickerShare = 0.85;

StyleOf filedUnderHeadingStyle()
{
    return [](const AppTheme& t) {
        return t.textTheme.labelSmall.withWeight(600).withLetterSpacing(0.5).withColor(
            QMTagColorsOf::secondaryText(t));
    };
}

// One filed-under row, tinted by whether its filing was moved.
class FiledUnderRow : public QWidget
{
public:
    FiledUnderRow(VettingQueueController* c, const VettingCardItem& item, const FiledPoint& point)
        : _moved(point.lastMove.has_value())
    {
        const VettingQuestion& q = item.question;
        setObjectName(QStringLiteral("vet-filed-under-") + q.id + QLatin1Char('-') + point.knowledgePointId);
        const QColor light = _moved ? QColor(0xFF12663Cu) : QColor(0xFF1B4FBFu);
        const QColor dark = _moved ? QColor(0xFF5FD49Au) : QColor(0xFF8DB6FFu);
        auto accent = [light, dark](const AppTheme& t) { return t.isDark() ? dark : light; };
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(px(Space::m), px(Space::s), 0, px(Space::s));
        row->setSpacing(px(Space::s));
        row->addWidget(new QMIconView(_moved ? QMIconKind::check : QMIconKind::article, kRowIcon, accent), 0,
                       Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        auto* heading = vetting::text(filedUnderHeading(point).toUpper(), filedUnderHeadingStyle());
        heading->setObjectName(QStringLiteral("vet-filed-heading"));
        text->addWidget(heading);
        auto* path = vetting::text(point.path(), vetting::styleOf(&TextTheme::bodyMedium));
        path->setObjectName(QStringLiteral("vet-filed-path"));
        text->addWidget(path);
        if (point.lastMove) {
            auto* was = vetting::text(point.lastMove->wasLine(point.topicTitle),
                                      vetting::secondaryOf(&TextTheme::bodySmall));
            was->setObjectName(QStringLiteral("vet-filed-was"));
            text->addWidget(was);
        }
        row->addLayout(text, 1);
        if (c->offersPointMove(q)) {
            QPointer<VettingQueueController> weak(c);
            const bool mine = point.lastMove && point.lastMove->movedByYou;
            const QString key = q.id + QLatin1Char('-') + point.knowledgePointId;
            QMButton* button = nullptr;
            if (mine) {
                button = new QMButton(
                    QStringLiteral("Undo"),
                                   [weak, q, point] {
                                       if (weak) weak->undoPointMove(q, point);
                                   },
                                   QMButtonVariant::text);
                button->setObjectName(QStringLiteral("vet-undo-point-") + key);
            } else {
                button = new QMButton(
                    QStringLiteral("Change"),
                                   [weak, q, point] {
                                       if (weak) openPointPicker(weak.data(), q, point);
                                   },
                                   QMButtonVariant::text);
                button->setObjectName(QStringLiteral("vet-change-point-") + key);
            }
            button->setMinimumSize(64, 44);
            button->setColor(activeTheme().isDark() ? dark : light);
            QObject::connect(&ThemeHost::instance(), &ThemeHost::themeChanged, button, [button, light, dark] {
                button->setColor(activeTheme().isDark() ? dark : light);
            });
            button->setEnabled(!item.moving);
            row->addWidget(button, 0, Qt::AlignVCenter);
        } else {
            row->addSpacing(px(Space::m));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor background = _moved ? QColor(0xFF1E9E5Au) : QColor(0xFF2F6FEDu);
        background.setAlphaF(activeTheme().isDark() ? 0.18f : 0.08f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, background);
    }

private:
    bool _moved;
};

// The point picker's body and foot, following the controller's outline state.
class PointPicker : public QWidget
{
public:
    PointPicker(VettingQueueController* c, VettingQuestion q, FiledPoint point, OverlayResult<bool> done)
        : _q(std::move(q)), _point(std::move(point))
    {
        setObjectName(QStringLiteral("vet-point-picker"));
        QPointer<VettingQueueController> weak(c);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The head.
        auto* head = new QWidget;
        auto* headColumn = new QVBoxLayout(head);
        headColumn->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::m));
        headColumn->setSpacing(0);
        headColumn->addWidget(vetting::text(QStringLiteral("File this question under"),
                                                           vetting::styleOf(&TextTheme::titleMedium)));
        headColumn->addSpacing(px(Space::xs));
        auto* now = vetting::text(QString(), vetting::secondaryOf(&TextTheme::bodySmall));
        now->setObjectName(QStringLiteral("vet-point-now"));
        const FiledPoint filed = _point;
        bindText(now, [weak, filed]() -> QString {
            const QString course =
                weak && weak->outline() ? weak->outline()->courseLabel : filed.courseLabel();
            return QStringLiteral("Points in ") + course + QStringLiteral(" only. Now: ") + filed.shortPath();
        });
        headColumn->addWidget(now);
        headColumn->addSpacing(px(Space::s));
        auto* search = new QMTextField(QStringLiteral("Search the outline"));
        search->setObjectName(QStringLiteral("vet-point-search"));
        search->setLeadingIcon(QMIconKind::search);
        search->lineEdit()->setObjectName(QStringLiteral("vet-point-search-input"));
        QObject::connect(search, &QMTextField::textChanged, this, [weak](const QString& text) {
            if (weak) weak->setOutlineQuery(text);
        });
        headColumn->addWidget(search);
        column->addWidget(head);
        column->addWidget(divider());
        // The outline.
        _scroll = new QScrollArea;
        _scroll->setWidgetResizable(true);
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(_scroll, 1);
        column->addWidget(divider());
        // The foot.
        auto* foot = new QWidget;
        auto* footColumn = new QVBoxLayout(foot);
        footColumn->setContentsMargins(px(Space::l), px(Space::m), px(Space::l), px(Space::l));
        footColumn->setSpacing(px(Space::s));
        footColumn->addWidget(vetting::text(
            QStringLiteral("Takes effect at once, no approval. Recorded with your name; Undo on the card."),
                           vetting::secondaryOf(&TextTheme::bodySmall)));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::secondary);
        cancel->setObjectName(QStringLiteral("vet-point-cancel"));
        const VettingQuestion question = _q;
        auto* move = new QMButton(QStringLiteral("Move here"), {}, QMButtonVariant::primary);
        move->setObjectName(QStringLiteral("vet-point-move-here"));
        move->setOnPressed([weak, question, filed, done] {
            if (!weak) return;
            weak->moveToPicked(question, filed, [done](bool moved) {
                if (moved) done.finish(true);
            });
        });
        bindEnabled(move, [weak, question] { return weak && weak->mayMoveHere(question); });
        bindProperty(move, &QMButton::setBusy,
                     [weak, question] { return weak && weak->movingIds().contains(question.id); });
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(px(Space::m));
        buttons->addWidget(cancel, 1);
        buttons->addWidget(move, 1);
        footColumn->addLayout(buttons);
        column->addWidget(foot);
        autorun(this, [this, weak] {
            if (!weak) return;
            const bool loading = weak->outlineLoading();
            const auto error = weak->outlineError();
            const auto visible = weak->visibleOutline();
            const QString query = weak->outlineQuery();
            const auto picked = weak->pickedPointId();
            const bool truncated = weak->outline() && weak->outline()->truncated;
            showBody(weak, loading, error, visible, query, picked, truncated);
        });
    }

private:
    static QWidget* divider() { return new vetting::Divider; }

    void showBody(QPointer<VettingQueueController> weak, bool loading, const std::optional<QString>& error,
                  const std::vector<OutlineTopic>& visible, const QString& query,
                  const std::optional<QString>& picked, bool truncated)
    {
        auto* body = new QWidget;
        body->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, px(Space::s), 0, px(Space::s));
        column->setSpacing(px(Space::xs));
        auto inset = [](QWidget* w, int left) {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(left, 0, px(Space::l), 0);
            row->addWidget(w);
            return box;
        };
        if (loading) {
            auto* spinner = new QMSpinner(28, 3);
            spinner->setObjectName(QStringLiteral("vet-point-loading"));
            column->addStretch(1);
            column->addWidget(spinner, 0, Qt::AlignCenter);
            column->addStretch(1);
        } else if (error) {
            auto* text = vetting::text(*error, vetting::styleOf(&TextTheme::bodyMedium));
            text->setObjectName(QStringLiteral("vet-point-error"));
            column->addWidget(inset(text, px(Space::l)));
            column->addStretch(1);
        } else if (visible.empty()) {
            const QString trimmed = query.trimmed();
            auto* text = vetting::text(
                trimmed.isEmpty()
                ? QStringLiteral("This course has no points to file it under.")
                : QStringLiteral("No point of the outline matches \"") + trimmed +
                                 QStringLiteral("\"."), vetting::styleOf(&TextTheme::bodyMedium));
            text->setObjectName(QStringLiteral("vet-point-empty"));
            column->addWidget(inset(text, px(Space::l)));
            column->addStretch(1);
        } else {
            const QString selected = picked.value_or(_point.knowledgePointId);
            _groups.clear();
            for (const OutlineTopic& topic : visible) {
                column->addWidget(
                    inset(vetting::text(topic.title.toUpper(), filedUnderHeadingStyle()), px(Space::l)));
                for (const OutlineSubtopic& subtopic : topic.subtopics) {
                    column->addWidget(inset(vetting::text(subtopic.title,
                                                          [](const AppTheme& t) {
                                                              return t.textTheme.bodyMedium.withWeight(600);
                                                          }),
                                            28));
                    std::vector<QMRadioGroup::Option> options;
                    for (const OutlinePoint& point : subtopic.points) {
                        QString label = point.title;
                        if (point.id == _point.knowledgePointId)
                            label += QStringLiteral(" (now)");
                        else if (point.filed)
                            label += QStringLiteral(" (also filed here)");
                        options.push_back({point.id, label});
                    }
                    auto* group = new QMRadioGroup(options, QStringLiteral("vet-point-group-") + subtopic.id);
                    for (const OutlinePoint& point : subtopic.points) {
                        if (QMCheckRow* row = group->row(point.id)) {
                            row->setObjectName(QStringLiteral("vet-point-option-") + point.id);
                            if (point.filed || point.id == _point.knowledgePointId) row->setEnabled(false);
                        }
                    }
                    group->setCurrent(selected);
                    const std::vector<OutlineTopic> shown = visible;
                    group->onChosen = [weak, shown](const QString& id) {
                        if (!weak) return;
                        for (const auto& t : shown)
                            for (const auto& s : t.subtopics)
                                for (const auto& p : s.points)
                                    if (p.id == id && !p.filed) weak->pickedPointId.set(id);
                    };
                    _groups.push_back(group);
                    column->addWidget(inset(group, 36));
                }
            }
            if (truncated) {
                auto* note = vetting::text(
                    QStringLiteral("This outline is very long, so only its first 3,000 points are listed."),
                                   vetting::secondaryOf(&TextTheme::bodySmall));
                note->setObjectName(QStringLiteral("vet-point-truncated"));
                column->addWidget(inset(note, px(Space::l)));
            }
            column->addStretch(1);
        }
        QWidget* old = _scroll->takeWidget();
        if (old) old->deleteLater();
        _scroll->setWidget(body);
    }

    VettingQuestion _q;
    FiledPoint _point;
    QScrollArea* _scroll;
    std::vector<QMRadioGroup*> _groups;
};

QCoro::Task<> showPointPicker(QPointer<VettingQueueController> c, VettingQuestion question, FiledPoint point)
{
    auto shown = showBottomSheet<bool>([c, question, point](OverlayResult<bool> done) -> QWidget* {
        auto* picker = new PointPicker(c.data(), question, point, done);
        picker->setFixedHeight(int(vetting::windowHeight(660) * kPickerShare));
        QObject::connect(c.data(), &Controller::closed, picker, [done] { done.dismiss(); });
        return picker;
    });
    co_await std::move(shown);
}

} // namespace

QString filedUnderHeading(const FiledPoint& point)
{
    if (!point.lastMove) return QStringLiteral("Filed under");
    if (point.lastMove->movedByYou) return QStringLiteral("Filed under, moved by you");
    const QString name = point.lastMove->movedByName.value_or(QString()).trimmed();
    return QStringLiteral("Filed under, moved by ") +
                          (name.isEmpty() ? QStringLiteral("another vetter") : name);
}

QWidget* filedUnderRows(VettingQueueController* controller, const VettingCardItem& item)
{
    if (!controller || !controller->showsFiledUnder(item.question)) return nullptr;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("vet-filed-under"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, px(Space::s));
    column->setSpacing(px(Space::xs));
    for (const FiledPoint& point : item.question.filedUnder)
        column->addWidget(new FiledUnderRow(controller, item, point));
    return block;
}

void openPointPicker(VettingQueueController* controller, VettingQuestion question, FiledPoint point)
{
    if (!controller) return;
    controller->openOutline(question, point);
    detach(
        showPointPicker(QPointer<VettingQueueController>(controller), std::move(question), std::move(point)),
        lcFiledUnder(), QStringLiteral("the point picker"));
}

} // namespace qm

#include "app/features/programme_admin/widgets/main_course_dialog.h"

#include "app/core/screen/layout.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/programme_dialog.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kMainCourseWidth = 560;
constexpr int kMainCourseMaxBody = 420;
constexpr qreal kMainCourseRadius = 12;

QMLabel* mainCourseText(const QString& text, StyleOf style)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMLabel* mainCourseHeading(const QString& text)
{
    return mainCourseText(text, [](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(t))
            .withWeight(600)
            .withLetterSpacing(0.2);
    });
}

QWidget* mainCourseBullets(const QStringList& items)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QString& item : items)
        column->addWidget(mainCourseText(
            QStringLiteral("•  ") + item, [](const AppTheme& t) { return t.textTheme.bodyMedium; }));
    return holder;
}

QWidget* mainCourseTable(const std::vector<qm::api::MainCourseChangeClassDto>& classes)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("main-course-classes"));
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const StyleOf head = [](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(t)).withWeight(600);
    };
    const StyleOf cell = [](const AppTheme& t) { return t.textTheme.bodyMedium; };
    const QStringList headers{QStringLiteral("Class"), QStringLiteral("Students"), QStringLiteral("Tests sat"), QStringLiteral("Ticked")};
    for (int c = 0; c < headers.size(); ++c) {
        auto* label = mainCourseText(headers[c], head);
        if (c > 0) label->setAlignment(Qt::AlignRight);
        grid->addWidget(label, 0, c);
    }
    int row = 1;
    for (const auto& klass : classes) {
        const QStringList cells{klass.title.value_or(
            QStringLiteral("A class")), QString::number(klass.students.value_or(0)),
            QString::number(klass.testsSat.value_or(0)), QString::number(klass.topicsTicked.value_or(0))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* label = mainCourseText(cells[c], cell);
            if (c > 0) label->setAlignment(Qt::AlignRight);
            grid->addWidget(label, row, c);
        }
        ++row;
    }
    grid->setColumnStretch(0, 2);
    for (int c = 1; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    return holder;
}

} // namespace

ToneNote::ToneNote(const QString& text, QMStatusTone tone, std::optional<QString> heading, bool errorStyle,
                   QWidget* parent)
    : QWidget(parent), _tone(tone), _error(errorStyle)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    if (heading) {
        column->addWidget(mainCourseText(*heading, [tone, errorStyle](const AppTheme& t) {
            const QColor colour = errorStyle ? t.colorScheme.error
                                             : QMStatusToneColors::foreground(tone, t.colorScheme.brightness);
            return t.textTheme.labelMedium.withWeight(600).withColor(colour);
        }));
    }
    auto* body = mainCourseText(text, [tone, errorStyle](const AppTheme& t) {
        return errorStyle ? t.textTheme.bodySmall
                          : t.textTheme.bodySmall.withColor(
                                QMStatusToneColors::foreground(tone, t.colorScheme.brightness));
    });
    body->setObjectName(QStringLiteral("tone-note-text"));
    column->addWidget(body);
    watchTheme(this);
}

void ToneNote::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QColor fill;
    QColor border;
    if (_error) {
        fill = t.colorScheme.error;
        fill.setAlphaF(0.10);
        border = t.colorScheme.error;
        border.setAlphaF(0.35);
    } else {
        fill = QMStatusToneColors::background(_tone, t.colorScheme.brightness);
        border = QMStatusToneColors::border(_tone, t.colorScheme.brightness);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMainCourseRadius, kMainCourseRadius);
}

QWidget* mainCourseChangeContent(const qm::api::MainCourseChangePreviewDto& preview, bool keepOld,
                                 const QString& stageLabel, bool stale)
{
    const QString from = mainCourseLabel(preview.from);
    const QString to = mainCourseLabel(preview.to);
    const auto classes = preview.classes.value_or(std::vector<qm::api::MainCourseChangeClassDto>{});
    qint64 total = 0;
    qint64 withStudents = 0;
    for (const auto& klass : classes) {
        total += klass.students.value_or(0);
        if (klass.students.value_or(0) > 0) ++withStudents;
    }
    const bool oldUsed = preview.oldCourseUsed.value_or(false);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("main-course-body"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 10, 0); // clear of the scroll bar
    column->setSpacing(12);
    const StyleOf secondary = [](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t));
    };
    const QString tutorLine = keepOld
        ? QString(QStringLiteral("Tutors who come with Library ") + to +
              QStringLiteral(" join the course. Tutors placed by hand and the course coordinator stay."))
        : QString(QStringLiteral("Tutors who come with Library ") + to +
              QStringLiteral(" join the course; those who came only with ") + from +
                  QStringLiteral(" leave. Tutors placed by hand and the course coordinator stay."));
    if (stale) {
        auto* note = new ToneNote(
            QStringLiteral("The classes on this stage changed while this was open. This is the "
                                                 "change as it is now."),
                           QMStatusTone::caution, QStringLiteral("Something changed since you looked"));
        note->setObjectName(QStringLiteral("main-course-stale"));
        column->addWidget(note);
    }
    if (total > 0) {
        auto* note = new ToneNote(programmeCount(
            withStudents,
            QStringLiteral("class"), QStringLiteral("classes")) +
                QStringLiteral(" on this stage ") +
                    (withStudents == 1 ? QStringLiteral("has") : QStringLiteral("have")) + QLatin1Char(' ') +
                     programmeCount(
                         total,
                         QStringLiteral("student"), QStringLiteral("students")) +
                             QStringLiteral(" in this subject. Their course stays where it is and is rebuilt on ") + to +
                                 QStringLiteral(". Nothing they have done is lost."), QMStatusTone::info);
        note->setObjectName(QStringLiteral("main-course-students"));
        column->addWidget(note);
        column->addWidget(mainCourseHeading(QStringLiteral("WHAT STUDENTS SEE")));
        column->addWidget(mainCourseBullets({QStringLiteral("The same course in their Vasks, under the same name."), keepOld
            ? QString(
                  QStringLiteral("Its outline opens with ") + to +
                                 QStringLiteral("'s topics, then ") + from + QStringLiteral("'s."))
                  : QString(QStringLiteral("Its outline comes from ") + to + QStringLiteral("'s topics.")),
                            QStringLiteral("Their Flash progress, the topics ticked as taught, topic tests, study plans and every test "
                            "score stay as they are."),
                                keepOld
                                ? QString(QStringLiteral("New tests of the whole course draw from ") + to +
                                      QStringLiteral(" and ") + from +
                                                     QStringLiteral(". A curation can leave ") + from +
                                                                    QStringLiteral("'s topics out."))
                                      : QString(QStringLiteral("New tests of the whole course draw from ") +
                                                               to + QStringLiteral("."))}));
        if (keepOld && oldUsed) {
            column->addWidget(mainCourseHeading(QStringLiteral("WHY ") + from + QStringLiteral(" STAYS")));
            column->addWidget(mainCourseText(QStringLiteral("Students have work on ") + from +
                QStringLiteral("'s topics, so it moves to second place rather than going. "
                                                                "It can be removed only from a stage where no class has used it."),
                               [](const AppTheme& t) { return t.textTheme.bodyMedium; }));
        }
        column->addWidget(mainCourseTable(classes));
        column->addWidget(mainCourseText(tutorLine, secondary));
    } else {
        auto* note =
            new ToneNote(QStringLiteral("No student has this subject in any class on ") + stageLabel +
                                        QStringLiteral(" yet, so nothing is lost."), QMStatusTone::positive);
        note->setObjectName(QStringLiteral("main-course-nobody"));
        column->addWidget(note);
        column->addWidget(mainCourseHeading(QStringLiteral("WHAT CHANGES")));
        QStringList bullets;
        if (classes.empty())
            bullets << QStringLiteral("No class offers ") + stageLabel +
                                      QStringLiteral(" yet: the next one to start gets its course on ") + to +
                                                     QStringLiteral(".");
        for (const auto& klass : classes) {
            const qint64 n = klass.students.value_or(0);
            bullets << klass.title.value_or(
                QStringLiteral("A class")) +
                QStringLiteral(" (") + QString::number(n) + QLatin1Char(' ') +
                               (n == 1 ? QStringLiteral("student") : QStringLiteral("students")) +
                                QStringLiteral("): its course is rebuilt on Library ") + to +
                                               QStringLiteral(".");
        }
        bullets << QStringLiteral("The course's outline, Flash topics and topic tests come from ") + to +
                                  QStringLiteral(".");
        if (keepOld && !oldUsed)
            bullets << from + QStringLiteral(" stays as the second reference. You may remove it instead: allowed here, "
                                             "because no class has used it.");
        else if (keepOld)
            bullets << from + QStringLiteral(" stays as the second reference.");
        else
            bullets << from + QStringLiteral(" is removed, and the classes' access to Library ") + from +
                                             QStringLiteral(" ends.");
        bullets << tutorLine;
        column->addWidget(mainCourseBullets(bullets));
    }
    if (preview.refusal) {
        const QString message = preview.refusal->message.value_or(QString());
        auto* note =
            new ToneNote(message.isEmpty() ? QStringLiteral("This change can't be made yet.") : message,
                                                            QMStatusTone::info, std::nullopt, true);
        note->setObjectName(QStringLiteral("main-course-refusal"));
        column->addWidget(note);
    }
    column->addStretch(1);
    return holder;
}

QCoro::Task<bool> confirmMainCourseChange(qm::api::MainCourseChangePreviewDto preview, bool keepOld,
                                          QString stageLabel, bool stale)
{
    auto shown =
        showDialog<bool>([preview, keepOld, stageLabel, stale](OverlayResult<bool> done) -> QWidget* {
            QWidget* body = mainCourseChangeContent(preview, keepOld, stageLabel, stale);
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(body);
            scroll->viewport()->setAutoFillBackground(false);
            body->setAutoFillBackground(false);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            const int wanted = body->heightForWidth(kMainCourseWidth - 64) > 0
                                   ? body->heightForWidth(kMainCourseWidth - 64)
                                   : body->sizeHint().height();
            scroll->setMinimumHeight(std::min(kMainCourseMaxBody, wanted + 4));
            scroll->setMaximumHeight(kMainCourseMaxBody);
            std::vector<QMButton*> buttons;
            QMButton* main = nullptr;
            if (preview.refusal) {
                main = new QMButton(
                    QStringLiteral("Close"), [done] { done.finish(false); }, QMButtonVariant::text);
                main->setObjectName(QStringLiteral("main-course-close"));
                buttons.push_back(main);
            } else {
                auto* cancel = new QMButton(
                    QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
                cancel->setObjectName(QStringLiteral("main-course-cancel"));
                main = new QMButton(QStringLiteral("Change main course"), [done] { done.finish(true); });
                main->setObjectName(QStringLiteral("main-course-confirm"));
                buttons = {cancel, main};
            }
            return new ProgrammeDialogBox(QStringLiteral("main-course-dialog"),
                QStringLiteral("Make ") + mainCourseLabel(preview.to) +
                               QStringLiteral(" the main course?"), scroll, buttons, main, kMainCourseWidth);
        });
    const std::optional<bool> sure = co_await std::move(shown);
    co_return sure.value_or(false);
}

} // namespace qm

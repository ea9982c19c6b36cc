#include "app/features/result/widgets/answer_result_tile.h"

#include "app/core/attempts/player_types.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/layout.h"
#include "app/features/result/widgets/result_sheet_parts.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/vet_badge.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr int kTilePadding = 16;
constexpr int kTileMarkIcon = 20;
constexpr int kTileOptionIcon = 18;
constexpr qreal kTileLetterSize = 20;
constexpr int kTileRemarkBar = 3;
constexpr int kTileSectionGap = 10;
constexpr qreal kTileDisabledOpacity = 0.38;

// The theme's disabled colour of a foreground.
QColor tileDisabledColor(const QColor& color)
{
    QColor faded = color;
    faded.setAlphaF(kTileDisabledOpacity);
    return faded;
}

StyleOf tileMarkStyle(AnswerMark mark)
{
    return [mark](const AppTheme& t) {
        // Awaiting reads in the caution text colour; the amber itself is for the glyph.
        return t.textTheme.titleSmall.withColor(mark == AnswerMark::awaiting
                                                     ? cautionTextColor(t.colorScheme.brightness)
                                                     : AnswerResultTile::markColor(mark));
    };
}

// The bar at the left of a re-mark's note, in the tag colour of the theme.
class TileRemarkBar : public QWidget
{
public:
    explicit TileRemarkBar(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(kTileRemarkBar);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QMTagColorsOf::tag(activeTheme()).text);
    }
};

StyleOf tileHeadingStyle(QColor color)
{
    return [color](const AppTheme& t) {
        TextStyle style = t.textTheme.labelMedium.withWeight(QFont::Bold).withLetterSpacing(0.6);
        return color.isValid() ? style.withColor(color) : style.withColor(QMTagColorsOf::secondaryText(t));
    };
}

// A small bold heading inside a tile, upper-cased.
QMLabel* tileSectionLabel(const QString& text, QColor color, QWidget* parent)
{
    auto* label = resultLabel(text.toUpper(), tileHeadingStyle(color), parent);
    label->setWordWrap(false);
    return label;
}

// The option's letter in a small circle, scaled with the text size.
class TileOptionLetter : public QWidget
{
public:
    TileOptionLetter(QString letter, QWidget* parent) : QWidget(parent), _letter(std::move(letter))
    {
        setAccessibleName(QStringLiteral("Option ") + _letter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        const int side = int(std::ceil(kTileLetterSize * ThemeHost::instance().textScale()));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = activeTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(t.colorScheme.outline, 1));
        p.setBrush(t.colorScheme.surfaceContainerHigh);
        p.drawEllipse(box);
        p.setPen(t.colorScheme.onSurface);
        p.setFont(scaledFont(t.textTheme.labelSmall.withWeight(QFont::Bold)));
        p.drawText(box, Qt::AlignCenter, _letter);
    }

private:
    QString _letter;
};

QWidget* tileMarkdown(const QString& source, ServiceRegistry& registry, QWidget* parent)
{
    auto* view = new MarkdownV1View(source, registry, parent);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return view;
}

// One option of the answer: its mark, its letter and its body.
QWidget* tileReviewOption(const qm::api::AnswerResultDtoOptionsInner& option, bool chosen,
                          const std::optional<QString>& letter, ServiceRegistry& registry, QWidget* parent)
{
    QMIconKind glyph = QMIconKind::radioEmpty;
    QMIconView::ThemeColor color = [](const AppTheme& t) {
        return tileDisabledColor(t.colorScheme.onSurface);
    };
    if (option.isCorrect == true) {
        glyph = QMIconKind::checkCircle;
        color = [](const AppTheme&) { return QColor::fromRgba(AnswerResultTile::green); };
    } else if (chosen && option.isCorrect == false) {
        glyph = QMIconKind::crossCircle;
        color = [](const AppTheme&) { return QColor::fromRgba(AnswerResultTile::red); };
    } else if (chosen) {
        glyph = QMIconKind::radioFilled;
        color = [](const AppTheme& t) { return accentColor(t); };
    }
    auto* row = new QWidget(parent);
    row->setObjectName(chosen ? QStringLiteral("result-option-chosen") : QStringLiteral("result-option"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(Space::s));
    layout->addWidget(new QMIconView(glyph, kTileOptionIcon, color, row), 0, Qt::AlignTop);
    if (letter && !letter->isEmpty()) layout->addWidget(new TileOptionLetter(*letter, row), 0, Qt::AlignTop);
    layout->addWidget(tileMarkdown(option.body.value_or(QString()), registry, row), 1);
    return row;
}

} // namespace

QString AnswerResultTile::pointsText(qint64 points)
{
    return QString::number(points) + (points == 1 ? QStringLiteral(" pt") : QStringLiteral(" pts"));
}

std::optional<QString> AnswerResultTile::optionLetter(const qm::api::AnswerResultDto& answer, int index,
                                                      bool numbered)
{
    if (!answer.options || index < 0 || index >= int(answer.options->size())) return std::nullopt;
    const auto& option = (*answer.options)[size_t(index)];
    if (answer.remark) {
        return qm::optionLetter(option.label, index);
    }
    if (numbered) return option.label;
    return std::nullopt;
}

QColor AnswerResultTile::markColor(AnswerMark mark)
{
    switch (mark) {
    case AnswerMark::awaiting:
        return QColor::fromRgba(amber);
    case AnswerMark::correct:
        return QColor::fromRgba(green);
    case AnswerMark::incorrect:
        return QColor::fromRgba(red);
    case AnswerMark::notGraded:
        break;
    }
    return QMTagColorsOf::secondaryText(activeTheme());
}

AnswerResultTile::AnswerResultTile(Options options, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("result-answer"));
    const auto& answer = options.answer;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTileSectionGap);

    // The header: the mark and the points, the badge at the right.
    const AnswerMark mark = answerMarkOf(answer);
    QMIconKind glyph = QMIconKind::helpCircle;
    if (mark == AnswerMark::awaiting) glyph = QMIconKind::hourglass;
    if (mark == AnswerMark::correct) glyph = QMIconKind::checkCircle;
    if (mark == AnswerMark::incorrect) glyph = QMIconKind::crossCircle;
    auto* markLabel = resultLabel(answerMarkLabel(mark), tileMarkStyle(mark), body);
    markLabel->setObjectName(QStringLiteral("result-answer-mark"));
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    labels->addWidget(markLabel);
    if (answer.pointsAwarded.value_or(0) > 0)
        labels->addWidget(resultLabel(AnswerResultTile::pointsText(*answer.pointsAwarded), resultSmallSecondaryStyle(), body));
    auto* header = new QHBoxLayout;
    header->setSpacing(px(Space::s));
    header->addWidget(new QMIconView(
                          glyph, kTileMarkIcon, [mark](const AppTheme&) { return markColor(mark); }, body),
                      0, Qt::AlignTop);
    header->addLayout(labels, 1);
    if (options.vettingStatus) {
        auto* badge = new VetBadge(*options.vettingStatus, /*showAutoFlag=*/false, body);
        if (badge->pill()) {
            badge->setObjectName(QStringLiteral("result-vet-badge"));
            header->addWidget(badge, 0, Qt::AlignTop);
        } else {
            delete badge;
        }
    }
    column->addLayout(header);

    // The question.
    const QString stem = answer.stem.value_or(QString());
    if (options.number) {
        auto* row = new QHBoxLayout;
        row->setSpacing(px(Space::s));
        auto* number = resultLabel(
            QString::number(*options.number) +
            QStringLiteral("."), [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Bold); }, body);
        number->setObjectName(QStringLiteral("result-question-number"));
        number->setWordWrap(false);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(tileMarkdown(stem, registry, body), 1);
        column->addLayout(row);
    } else if (!stem.isEmpty()) {
        column->addWidget(tileMarkdown(stem, registry, body));
    }

    // The options.
    if (answer.options && !answer.options->empty()) {
        auto* list = new QVBoxLayout;
        list->setSpacing(px(Space::xs));
        int index = 0;
        for (const auto& option : *answer.options) {
            const bool chosen =
                option.id && answer.selectedOptionId && *option.id == *answer.selectedOptionId;
            list->addWidget(tileReviewOption(
                option, chosen, optionLetter(answer, index, options.number.has_value()), registry, body));
            ++index;
        }
        column->addLayout(list);
    } else if (answer.responseText && !answer.responseText->trimmed().isEmpty()) {
        column->addWidget(tileSectionLabel(QStringLiteral("Your answer"), {}, body));
        column->addWidget(resultLabel(answer.responseText->trimmed(), resultBodyStyle(), body));
    }

    // The correct answer and the explanation.
    const QString correct = answer.correctAnswer.value_or(QString());
    if (answer.isCorrect != true && !correct.isEmpty()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(px(Space::xxs));
        block->addWidget(tileSectionLabel(QStringLiteral("Correct answer"), QColor::fromRgba(green), body));
        auto* view = tileMarkdown(correct, registry, body);
        view->setObjectName(QStringLiteral("result-correct-answer"));
        block->addWidget(view);
        column->addLayout(block);
    }
    const QString explanation = answer.explanation.value_or(QString());
    if (!explanation.isEmpty()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(px(Space::xxs));
        block->addWidget(tileSectionLabel(QStringLiteral("Explanation"), {}, body));
        block->addWidget(tileMarkdown(explanation, registry, body));
        column->addLayout(block);
    }

    // A re-mark, or a correction that changed nothing.
    if (answer.remark) {
        auto* note = new QWidget(body);
        note->setObjectName(QStringLiteral("result-answer-remark"));
        auto* bar = new TileRemarkBar(note);
        auto* text = resultLabel(answerRemarkNote(*answer.remark), resultBodyStyle(), note);
        text->setObjectName(QStringLiteral("result-answer-remark-text"));
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(Space::s));
        row->addWidget(bar);
        row->addWidget(text, 1);
        column->addWidget(note);
    } else if (answer.answerCorrectedAfterSubmit == true) {
        auto* corrected = resultLabel(
            QStringLiteral("This answer was corrected after you sat the test; your score is unchanged."),
                           secondaryTextStyle(resultBodyStyle()), body);
        corrected->setObjectName(QStringLiteral("result-answer-corrected"));
        column->addWidget(corrected);
    }

    // The footer.
    const bool hasRef = answer.referenceCode && !answer.referenceCode->isEmpty();
    if (hasRef || answer.questionId) {
        auto* footer = new QHBoxLayout;
        footer->setSpacing(px(Space::s));
        if (hasRef) {
            auto* ref = resultLabel(QStringLiteral("Ref ") + *answer.referenceCode,
                                                   resultSmallSecondaryStyle(), body);
            ref->setObjectName(QStringLiteral("result-answer-ref"));
            ref->setWordWrap(false);
            footer->addWidget(ref);
        }
        footer->addStretch(1);
        if (options.askAction) footer->addWidget(options.askAction);
        if (options.disputeAction) footer->addWidget(options.disputeAction);
        column->addLayout(footer);
    }

    auto* card = new QMCard(body, kTilePadding, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

} // namespace qm

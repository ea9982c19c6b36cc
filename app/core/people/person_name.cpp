#include "app/core/people/person_name.h"

#include "theme/theme_host.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

std::optional<QString> PersonName::shownAlias(const std::optional<QString>& name,
                                              const std::optional<QString>& alias)
{
    if (!alias) return std::nullopt;
    const QString trimmed = alias->trimmed();
    if (trimmed.isEmpty() || trimmed == (name ? name->trimmed() : QString())) return std::nullopt;
    return trimmed;
}

QString PersonName::plain(const std::optional<QString>& name, const std::optional<QString>& alias)
{
    const QString trimmed = name ? name->trimmed() : QString();
    QString out = trimmed.isEmpty() ? someone : trimmed;
    if (const auto shown = shownAlias(name, alias)) out += separator + *shown;
    return out;
}

TextRuns PersonName::runsOf(const PersonNameInput& input, const AppTheme& theme)
{
    const TextStyle style = input.style.value_or(theme.textTheme.bodyMedium);
    const TextStyle secondary = style.withColor(QMTagColorsOf::secondaryText(theme));
    const QString trimmed = input.name ? input.name->trimmed() : QString();
    QList<TextRun> runs{{trimmed.isEmpty() ? input.fallback : trimmed, style}};
    if (const auto alias = shownAlias(input.name, input.alias)) runs.append({separator + *alias, secondary});
    if (input.suffix && !input.suffix->isEmpty()) runs.append({separator + *input.suffix, secondary});
    return TextRuns(runs);
}

PersonName::PersonName(PersonNameInput input, QWidget* parent) : QWidget(parent), _input(std::move(input))
{
    setObjectName(QStringLiteral("person-name"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    watchTheme(this, [this] { _heights.clear(); });
    setAccessibleName(text());
}

void PersonName::setInput(PersonNameInput input)
{
    _input = std::move(input);
    _heights.clear();
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString PersonName::text() const { return runsOf(_input, activeTheme()).plainText(); }

TextRuns PersonName::shownRuns(qreal width) const
{
    TextRuns runs = runsOf(_input, activeTheme());
    const bool ellipsis = _input.overflow == PersonNameOverflow::ellipsis && lineLimit() == 1 && width > 0;
    if (!ellipsis || runs.size(0, appTextScale(), 1).width() <= width) return runs;
    // One line that does not fit: cut at the width and end with an ellipsis in the run it falls in.
    const QFontMetricsF metrics(runs.runs().front().style.font(appTextScale()));
    const QString elided = metrics.elidedText(runs.plainText(), Qt::ElideRight, width);
    int keep = int(elided.size()) - 1; // the characters before the ellipsis
    QList<TextRun> cut;
    for (const TextRun& run : runs.runs()) {
        if (keep <= 0) break;
        TextRun part = run;
        part.text = run.text.left(keep);
        keep -= int(part.text.size());
        cut.append(part);
    }
    if (cut.isEmpty()) cut.append({QString(), runs.runs().front().style});
    cut.back().text += QChar(0x2026);
    return TextRuns(cut);
}

QSize PersonName::sizeHint() const
{
    const QSizeF size = runsOf(_input, activeTheme()).size(0, appTextScale(), lineLimit());
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

QSize PersonName::minimumSizeHint() const
{
    const QSizeF size = runsOf(_input, activeTheme()).size(1, appTextScale(), 1);
    return {0, int(std::ceil(size.height()))};
}

int PersonName::heightForWidth(int width) const
{
    if (const auto known = _heights.find(width)) return *known;
    const int height = int(std::ceil(shownRuns(width).size(width, appTextScale(), lineLimit()).height()));
    _heights.store(width, height);
    return height;
}

void PersonName::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_input.overflow) painter.setClipRect(rect());
    shownRuns(width()).paint(painter, QPointF(0, 0), width(), appTextScale(), lineLimit());
}

} // namespace qm

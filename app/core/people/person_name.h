#pragma once
// PersonName: a person's name with their alias and a role suffix after it, the alias and the
// suffix in the secondary text colour ("Ada Obi · Ada · Class coordinator"). All of it is
// plain text.
//
//   auto* name = new qm::PersonName({.name = member.displayName, .alias = member.nickname,
//                                    .fallback = u"Member"_s, .maxLines = 1});
//   qm::PersonName::plain(name, alias);   // "Ada Obi · Ada", or "someone" without a name
#include "theme/app_theme.h"
#include "widgets/height_for_width_memo.h"
#include "widgets/text_runs.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

enum class PersonNameOverflow { clip, ellipsis };

struct PersonNameInput
{
    std::optional<QString> name{};
    std::optional<QString> alias{};
    std::optional<TextStyle> style{}; // none: the theme's body style
    QString fallback{};               // shown when the name is blank: "Student", "Member", ...
    std::optional<int> maxLines{};
    std::optional<PersonNameOverflow> overflow{};
    std::optional<QString> suffix{}; // "Class coordinator"
};

class PersonName : public QWidget
{
    Q_OBJECT
public:
    static inline const QString separator = QStringLiteral(" \u00B7 ");
    static inline const QString someone = QStringLiteral("someone");

    // The trimmed alias when it is not empty and differs from the trimmed name.
    static std::optional<QString> shownAlias(const std::optional<QString>& name,
                                             const std::optional<QString>& alias);
    // The trimmed name (or "someone"), then " · " and the alias when one shows. For messages
    // and spoken labels.
    static QString plain(const std::optional<QString>& name, const std::optional<QString>& alias);
    // The runs as drawn under a theme: the shown name, then alias and suffix in the secondary colour.
    static TextRuns runsOf(const PersonNameInput& input, const AppTheme& theme);

    explicit PersonName(PersonNameInput input, QWidget* parent = nullptr);

    const PersonNameInput& input() const { return _input; }
    void setInput(PersonNameInput input);
    // The text as shown (all runs), before any ellipsis.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int lineLimit() const { return _input.maxLines.value_or(0); }
    TextRuns shownRuns(qreal width) const;

    PersonNameInput _input;
    mutable HeightForWidthMemo _heights; // until the input, the theme or the text scale changes
};

} // namespace qm

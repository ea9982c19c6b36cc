#pragma once
// ProjectorType: question text (markdown with math, figures and cloze gaps) drawn in projector
// type, the large sizes a class reads from the back of the room. The given style is merged
// over the theme's medium body style (size, weight, line height and, when given, colour), so the
// stem, the options and the passage each keep their own size. It rebuilds on theme and text
// scale changes; its height follows its width.
//
//   auto* stem = new qm::ProjectorType(question.stem, {.size = 34, .weight = 600, .lineHeight = 1.3});
//
// Figures load through the QuestionFigureSource above it (the review screen installs one).
#include "widgets/height_for_width_memo.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AppTheme;
class MarkdownDocument;
struct MarkdownStyle;
class ServiceRegistry;

struct ProjectorTypeStyle
{
    qreal size = 21;
    int weight = 400;
    qreal lineHeight = 1.4;
    std::optional<QColor> color{}; // none: the body text colour
};

class ProjectorType : public QWidget
{
    Q_OBJECT
public:
    ProjectorType(QString source, ProjectorTypeStyle style, QWidget* parent = nullptr);
    ProjectorType(QString source, ProjectorTypeStyle style, ServiceRegistry& registry,
                  QWidget* parent = nullptr);
    ~ProjectorType() override;

    const QString& source() const { return _source; }
    void setSource(const QString& source);
    void setStyle(ProjectorTypeStyle style);
    const ProjectorTypeStyle& style() const { return _style; }
    void setClozeGap(std::optional<int> gap);
    // The text as it reads, for assistive technology and tests.
    QString plainText() const;

    // The markdown style of the theme with `style` merged over its medium body style.
    static MarkdownStyle markdownStyle(const AppTheme& theme, const ProjectorTypeStyle& style, qreal scale);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuild();
    void layoutAt(int width) const;
    void placeWidgets();

    QString _source;
    ProjectorTypeStyle _style;
    std::optional<int> _gap;
    ServiceRegistry& _registry;
    std::unique_ptr<MarkdownDocument> _doc;
    std::vector<QWidget*> _widgets;
    mutable int _laidOutWidth = -1;
    mutable HeightForWidthMemo _heights;
};

} // namespace qm

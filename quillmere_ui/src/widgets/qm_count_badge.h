#pragma once
// A count bubble on the top-right corner of a child; no badge for a count below 1.
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class QMCountBadge : public QWidget
{
    Q_OBJECT
public:
    QMCountBadge(int count, QWidget* child, const QString& semanticLabel, int max = 99,
                 QWidget* parent = nullptr);

    // The badge text: none below 1, the count up to `max`, else `max` followed by "+".
    static std::optional<QString> badgeText(int count, int max = 99);

    void setCount(int count);
    int count() const { return _count; }
    std::optional<QString> shownText() const { return badgeText(_count, _max); }
    QWidget* child() const { return _child; }
    // Where the bubble sits, in this widget's coordinates (empty without a badge).
    QRect bubbleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    QSize bubbleSize() const;
    int _count;
    int _max;
    QString _semanticLabel;
    QWidget* _child;
    QWidget* _bubble;
};

} // namespace qm

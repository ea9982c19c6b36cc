#pragma once
// The conversation's list: rows laid out from the bottom (offset 0 is the newest end), built
// only while in sight, heights remembered per key, stamp and width, so a prepended older page
// leaves the view still and a long conversation scrolls like a short one. It stands behind
// this small interface so the kit's long list can take its place in one change.
//
//   rows->setRows(keys, stamps, [](int index) { return new Tile(...); });
//   rows->scrollToNewest();
#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QVariantAnimation;

namespace qm {

class ChatRowsView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kEstimate = 72; // the height of a row not measured yet
    static constexpr int kGap = 4;
    // How long reveal() takes to bring a row into sight (at once under reduced motion).
    static constexpr int kRevealMs = 250;
    static constexpr int kRevealRounds = 4; // re-aims once rows on the way are measured

    explicit ChatRowsView(QWidget* parent = nullptr);
    ~ChatRowsView() override;

    // Rows oldest first. `stamps`: a row whose stamp changed is built again and measured anew.
    void setRows(std::vector<QString> keys, std::vector<quint64> stamps,
                 std::function<QWidget*(int index)> make);
    int rowCount() const { return int(_keys.size()); }
    int indexOf(const QString& key) const;

    double offset() const { return _offset; } // from the newest end
    double maxOffset() const;
    // Moves at once (and ends a reveal under way).
    void setOffset(double offset);
    void scrollToNewest() { setOffset(0); }
    // Puts the row's top at `alignment` of the viewport's height, moving there over kRevealMs
    // (at once under reduced motion, or while the list is not shown). A scroll of the person's
    // own, or another move, ends the movement where it is.
    void reveal(const QString& key, double alignment);
    bool revealing() const;
    bool laidOut() const { return viewport()->width() > 0 && viewport()->height() > 0; }
    // The rows built now (the ones in sight), by key.
    std::vector<QWidget*> builtRows() const;
    QWidget* builtRow(const QString& key) const;
    int builtCount() const { return int(_live.size()); }

    // The current row for the keyboard (-1: none).
    int current() const { return _current; }
    void setCurrent(int index);

Q_SIGNALS:
    void scrolled(double offset, double maxOffset);
    void currentChanged(int index);
    void menuRequested(int index);

protected:
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent*) override;
    bool viewportEvent(QEvent*) override;

private:
    int heightOf(int index) const { return _rowHeights[std::size_t(index)]; }
    // The heights in use, newest first, in a sum tree: the space below a row and the first row
    // in sight are found in log time, so a long conversation scrolls like a short one.
    void rebuildHeights();
    void setHeight(int index, int height);
    qint64 spaceBelow(int index) const; // kGap plus every newer row and its gap
    int newestInSight(double offset) const;
    void relayout();
    void syncBar();
    void applyOffset(double offset);
    double revealTarget(int index, double alignment) const;
    void followReveal(double offset);
    void landReveal();
    double total() const;

    std::vector<QString> _keys;
    std::vector<quint64> _stamps;
    std::function<QWidget*(int)> _make;
    // Measured heights: key -> (stamp, width, height).
    struct Measure
    {
        quint64 stamp = 0;
        int width = 0;
        int height = 0;
    };
    QHash<QString, Measure> _heights;
    std::map<QString, QPointer<QWidget>> _live;
    std::map<QString, quint64> _liveStamps;
    double _offset = 0;
    bool _syncing = false;
    QVariantAnimation* _revealMove = nullptr;
    QString _revealKey;
    double _revealAlignment = 0;
    int _current = -1;
    std::vector<int> _rowHeights; // by index, oldest first
    std::vector<qint64> _sumTree; // over positions from the newest end, each height + kGap
    qint64 _sum = 0;              // of every height + kGap
};

} // namespace qm

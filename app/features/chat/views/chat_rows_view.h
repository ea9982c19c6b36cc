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

namespace qm {

class ChatRowsView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kEstimate = 72; // the height of a row not measured yet
    static constexpr int kGap = 4;

    explicit ChatRowsView(QWidget* parent = nullptr);
    ~ChatRowsView() override;

    // Rows oldest first. `stamps`: a row whose stamp changed is built again and measured anew.
    void setRows(std::vector<QString> keys, std::vector<quint64> stamps,
                 std::function<QWidget*(int index)> make);
    int rowCount() const { return int(_keys.size()); }
    int indexOf(const QString& key) const;

    double offset() const { return _offset; } // from the newest end
    double maxOffset() const;
    void setOffset(double offset);
    void scrollToNewest() { setOffset(0); }
    // Puts the row's top at `alignment` of the viewport's height.
    void reveal(const QString& key, double alignment);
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
    int heightOf(int index) const;
    void relayout();
    void syncBar();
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
    int _current = -1;
};

} // namespace qm

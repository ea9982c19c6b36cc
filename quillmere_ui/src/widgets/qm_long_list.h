#pragma once
// QMLongList: the kit's list for long lists (a conversation, a queue, a directory: hundreds to
// tens of thousands of rows). A QAbstractItemView over a QMLongListModel whose rows are row
// widgets that the list builds only for the rows in sight plus a margin, and recycles as the
// view moves.
//
//   auto* model = new QMLongListModel(this);
//   QMLongListRows rows;
//   rows.create = [] { return new MessageRow; };                       // a row widget of the kind
//   rows.bind = [](QWidget* row, const QMListItem& item) {             // shows an item in it
//       static_cast<MessageRow*>(row)->show(item.value.value<Message>());
//   };
//   auto* list = new QMLongList(rows, this);
//   list->setModel(model);
//   model->setItems(std::move(items));      // a reset: the current and selected rows stay by id
//   model->prepend(std::move(older));       // the rows in sight stay where they are on screen
//   model->append(std::move(newer));        // with setFollowsEnd(true) an end in sight stays in sight
//
// Rows are keyed by their id. A row's height is what its widget answers for the list's width
// (heightForWidth when it has one, else its size hint), asked once the row comes near the view and
// remembered per id and width (HeightForWidthMemo) until the item changes (its revision in the
// model), the width's entry is pushed out, or forgetHeights() (the look changed). Rows never
// measured count with the estimate (rows.estimate, else the mean of the measured rows), so the
// scroll bar is close and exact where it matters.
//
// The view is held by the row at its top and that row's offset, never by a pixel position: rows
// inserted, removed or re-measured elsewhere do not move what is shown. Selection and the current
// row follow the rows through inserts and removals, and through a reset by id. Keyboard: Up and
// Down move by a row, Page Up and Page Down by a view, Home and End to the ends, Enter activates;
// the current row shows the focus ring while the list has keyboard focus. A row widget that held
// the focus hands it to the list when it is recycled. A press on a row makes it current.
//
// Row widgets are children of the viewport and should leave their background unpainted: the list
// paints the selection and the focus ring beneath them. Rows of different kinds (rows.kind) are
// recycled apart. startInReach / endInReach tell when the first or last row comes within the
// margin, for loading older or newer rows.
#include "widgets/height_for_width_memo.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace qm {

// One row of a long list.
struct QMListItem
{
    QString id;     // unique in the list, the same for the same row across updates
    QVariant value; // what the row shows, read by the row kind's bind
    QString text;   // what the row says to assistive technology (Qt::DisplayRole)

    bool operator==(const QMListItem&) const = default;
};

class QMLongListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int ValueRole = Qt::UserRole + 2;

    explicit QMLongListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<QMListItem>& items() const { return _items; }
    const QMListItem& item(int row) const { return _items[std::size_t(row)]; }
    // The row of `id`, or -1.
    int rowOf(const QString& id) const { return _rows.value(id, -1); }
    // Changes whenever the item of the row changes (a row's remembered heights go with it).
    quint64 revision(int row) const { return _revisions[std::size_t(row)]; }

    // Replaces every row (a reset). A repeated id keeps its first item.
    void setItems(std::vector<QMListItem> items);
    // Adds rows before the first / after the last; ids already in the list are left out.
    void prepend(std::vector<QMListItem> items);
    void append(std::vector<QMListItem> items);
    // Adds rows before `row` (0 to rowCount(), clamped); ids already in the list are left out.
    void insert(int row, std::vector<QMListItem> items);
    // Changes the row with the item's id; false when there is none.
    bool update(const QMListItem& item);
    // Removes the row with `id`; false when there is none.
    bool remove(const QString& id);

private:
    std::vector<QMListItem> uniqueNew(std::vector<QMListItem> items) const;
    void insertAt(int row, std::vector<QMListItem> items);
    void reindex(int from);

    std::vector<QMListItem> _items;
    std::vector<quint64> _revisions;
    QHash<QString, int> _rows;
    quint64 _nextRevision = 1;
};

// How the rows of a list are made.
struct QMLongListRows
{
    // A new row widget (the list parents and places it).
    std::function<QWidget*()> create;
    // Shows `item` in a row widget of its kind, new or recycled.
    std::function<void(QWidget* row, const QMListItem& item)> bind;
    // The kind of an item's row; rows of one kind are recycled among themselves. Empty: one kind.
    std::function<QString(const QMListItem& item)> kind;
    // A guess of a row's height at `width` before it is measured. Empty: the measured mean.
    std::function<int(const QMListItem& item, int width)> estimate;
};

class QMLongList : public QAbstractItemView
{
    Q_OBJECT
public:
    // The margin built beyond each edge of the view, as a share of the view's height.
    static constexpr double kMarginShare = 0.25;

    explicit QMLongList(QMLongListRows rows, QWidget* parent = nullptr);
    ~QMLongList() override;

    // The model must be a QMLongListModel (anything else is ignored and leaves the list empty).
    void setModel(QAbstractItemModel* model) override;
    QMLongListModel* listModel() const { return _model; }

    QString currentId() const;
    void setCurrentId(const QString& id);
    QStringList selectedIds() const;

    // Scrolls so the row with `id` shows (hint as for scrollTo).
    void scrollToId(const QString& id, ScrollHint hint = PositionAtTop);
    // Holds the view by the built row `id` where it stands now, instead of by the top row, until
    // the next layout: rows then inserted above it leave it in place even while a row above it is
    // at the top (a header over a conversation, say). False when the row is not built.
    bool holdRow(const QString& id);
    // The view at the end stays at the end when rows come after the last.
    void setFollowsEnd(bool follows) { _followsEnd = follows; }
    bool followsEnd() const { return _followsEnd; }
    bool isAtEnd() const;
    // Drops every remembered height (the rows' look changed: font, text scale, theme).
    void forgetHeights();

    // What is built: the rows in sight plus the margin, top to bottom, and their widgets.
    QStringList builtIds() const;
    QWidget* rowWidget(const QString& id) const;
    // Row widgets made so far (built, waiting to be reused, or in between).
    int createdRowWidgets() const { return _created; }
    // The top row in sight and how far its top lies above the view's top edge.
    QString topId() const { return _anchorId; }
    int topOffset() const { return _anchorOffset; }

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

    void reset() override;
    void doItemsLayout() override;

Q_SIGNALS:
    // The first (last) row came within the margin of the view: time to load older (newer) rows.
    void startInReach();
    void endInReach();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    struct Built
    {
        QString id;
        QString kind;
        QWidget* widget = nullptr;
        int top = 0; // in the viewport
        int height = 0;
        quint64 revision = 0; // of the item the widget shows
    };
    struct RowMemo
    {
        quint64 revision = 0;
        HeightForWidthMemo heights;
    };

    void aboutToReset();
    void beforeInsert(const QModelIndex& parent, int start, int end);
    void afterRemove(const QModelIndex& parent, int start, int end);
    void relayout();
    int measure(int row, QWidget* widget);
    int rememberedHeight(int row) const;
    int heightOf(int row) const;
    int meanHeight() const;
    void ensureTops() const;
    qint64 topOf(int row) const;
    qint64 totalHeight() const;
    int rowAtContentY(qint64 y) const;
    QWidget* widgetFor(int row, const QString& kind, QHash<QString, Built>& previous);
    void release(const Built& built);
    void syncScrollBar();
    void adoptScrollValue(int value);
    QString kindOf(int row) const;
    const Built* builtRow(int row) const;
    int viewHeight() const;

    QMLongListRows _rows;
    QPointer<QMLongListModel> _model;             // the list may outlive it
    std::vector<Built> _built;                    // top to bottom
    QHash<QString, std::vector<QWidget*>> _spare; // by kind
    QHash<QString, RowMemo> _memo;                // by id
    std::vector<int> _heights;                    // per row at _width; -1: not measured
    mutable std::vector<qint64> _tops;            // per row, plus the total at the end
    mutable bool _topsDirty = true;
    qint64 _measuredSum = 0;
    int _measuredCount = 0;
    int _width = -1;
    int _created = 0;
    QString _anchorId;
    int _anchorOffset = 0;
    bool _followsEnd = false;
    bool _endBeforeInsert = false;
    bool _keyboardFocus = false;
    bool _startBuilt = false;
    bool _endBuilt = false;
    bool _laying = false;
    bool _syncing = false;
    bool _stickToEnd = false;
    ScrollHint _placement = EnsureVisible; // how the anchor row is to be placed, EnsureVisible: as it is
    int _anchorRowHint = 0;                // where the anchor was, for when its row has gone
    QString _resetCurrent;
    QStringList _resetSelected;
};

} // namespace qm

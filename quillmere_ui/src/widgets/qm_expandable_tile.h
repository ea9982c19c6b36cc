#pragma once
// A tile for trees: a header row (a chevron, a title, an optional secondary line and an
// optional trailing widget) that folds the rows under it. Its open or closed state is
// remembered by id (in a QMFoldMemory, the shared one unless another is given), so a tree
// rebuilt after a reload, or a page opened again, keeps what the person opened.
//
//   auto* unit = new qm::QMExpandableTile(u"unit-7"_s, u"Forces and motion"_s);
//   unit->setSecondary(u"4 topics"_s);
//   unit->addChild(topicRow);                       // or build them on first opening:
//   unit->setBuildChildren([c](qm::QMExpandableTile* tile) { for (...) tile->addChild(...); });
//   QObject::connect(unit, &qm::QMExpandableTile::expandedChanged, ...);
//
// Keyboard: the header is one Tab stop; Space or Return fold and unfold, Right opens (and, when
// open, goes to the first child tile), Left closes (and, when closed, goes to the parent
// tile's header). The header's accessible name is the title; its description says whether it
// is open.
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qm {

class QMLabel;

// Which tiles are open, by id, for the life of the process.
class QMFoldMemory
{
public:
    static QMFoldMemory& shared();
    std::optional<bool> expanded(const QString& id) const;
    void remember(const QString& id, bool expanded);
    void forget() { _open.clear(); }

private:
    QHash<QString, bool> _open;
};

class QMExpandableTile : public QWidget
{
    Q_OBJECT
public:
    QMExpandableTile(const QString& id, const QString& title, QWidget* parent = nullptr);

    QString id() const { return _id; }
    // Where the state is kept (call before the tile is shown; null: the shared memory).
    void setMemory(QMFoldMemory* memory);
    // Open when the memory knows nothing of the id.
    void setExpandedByDefault(bool expanded);
    bool isExpanded() const { return _expanded; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!_expanded); }

    void setSecondary(const QString& text);
    void setTrailing(QWidget* trailing);
    // How deep in the tree (a child tile is one deeper than its parent; each body indents).
    void setDepth(int depth);
    int depth() const { return _depth; }

    void addChild(QWidget* child);
    void clearChildren();
    int childCount() const;
    QWidget* header() const { return _header; }
    QWidget* body() const { return _body; }
    QMLabel* titleLabel() const { return _title; }
    // Builds the rows the first time the tile opens (then never again).
    void setBuildChildren(std::function<void(QMExpandableTile*)> build);

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void buildIfNeeded();
    QString _id;
    QMFoldMemory* _memory;
    bool _expanded = false;
    bool _defaultExpanded = false;
    bool _stateRead = false;
    int _depth = 0;
    QWidget* _header;
    QMLabel* _title;
    QMLabel* _secondary;
    QWidget* _trailing = nullptr;
    QWidget* _body;
    QVBoxLayout* _children;
    std::function<void(QMExpandableTile*)> _build;
};

} // namespace qm

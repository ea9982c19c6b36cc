#pragma once
// A small declarative layout builder: a view's constructor reads like the screen's picture and
// every gap is a named step of the spacing scale, never a number in a view.
//
//   using namespace qm::layout;
//   Column{
//       title,
//       Row{avatar, Column{name, role}.spacing(Space::xxs), Stretch{}, editButton},
//       Form{{u"E-mail"_s, emailField}, {u"Phone"_s, phoneField}},
//       Gap{Space::xl},
//       bindList(...),
//       Stretch{},
//   }.spacing(Space::m).margins(Space::l).attachTo(this);
//
// Items: a QWidget*, a QLayout*, a nested Column / Row / Form, Stretch{factor} (takes free
// space), Gap{space} (a fixed gap), Grow{widget, factor} (a widget that takes a share of free
// space) and Align{item, alignment} (a widget placed so takes no more than its own width, and
// the height its text needs at that width: addAligned). attachTo(widget) installs the layout on
// a widget (which must have none); build() returns the layout for a caller that places it;
// widget() wraps it in a new plain QWidget. Widgets are reparented into the layout's widget as
// Qt does.
// Defaults: spacing Space::s between items, no margins. A Form puts each label (a plain-text
// kit label, buddy of its field) left of its field, Space::m across and Space::s down.
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QLayout;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace qm {

// The spacing scale in logical pixels.
enum class Space : int {
    none = 0,
    xxs = 2,
    xs = 4,
    s = 8,
    m = 12,
    l = 16,
    xl = 24,
    xxl = 32,
    xxxl = 48,
};
constexpr int px(Space space) { return int(space); }

namespace layout {

class Column;
class Row;
class Form;
struct Align;
struct Grow;

// A fixed gap in a column or row.
struct Gap
{
    Space space = Space::s;
};
// Free space; `factor` shares it out among stretches.
struct Stretch
{
    int factor = 1;
};

class Item
{
public:
    Item(QWidget* widget);
    Item(QLayout* layout);
    Item(Gap gap);
    Item(Stretch stretch);
    Item(const Column& column);
    Item(const Row& row);
    Item(const Form& form);
    Item(const Align& align);
    Item(const Grow& grow);

    enum class Kind { widget, layout, gap, stretch, nested };
    struct Node;

    // Adds the item to a box layout.
    void addTo(QBoxLayout* box) const;
    // The item as something a form row can hold (a widget or a layout).
    void addToForm(QFormLayout* form, QWidget* label) const;

private:
    Kind _kind;
    QWidget* _widget = nullptr;
    QLayout* _layout = nullptr;
    int _value = 0;
    Qt::Alignment _alignment;
    std::shared_ptr<const Node> _nested; // a Column, Row or Form, built when added
};

struct Align
{
    Item item;
    Qt::Alignment alignment;
};

struct Grow
{
    QWidget* widget;
    int factor = 1;
};

// What Column and Row share.
class Box
{
public:
    Box& spacing(Space space);
    // Same margins on every side, or horizontal and vertical.
    Box& margins(Space all);
    Box& margins(Space horizontal, Space vertical);
    Box& margins(Space left, Space top, Space right, Space bottom);

    // A new layout holding the items (the caller places it).
    QBoxLayout* build() const;
    // Installs the layout on `widget` and returns it.
    QBoxLayout* attachTo(QWidget* widget) const;
    // A new QWidget holding the layout.
    QWidget* widget(QWidget* parent = nullptr) const;

protected:
    Box(bool vertical, std::initializer_list<Item> items) : _vertical(vertical), _items(items) {}

private:
    bool _vertical;
    std::vector<Item> _items;
    Space _spacing = Space::s;
    Space _margins[4] = {Space::none, Space::none, Space::none, Space::none};
};

class Column : public Box
{
public:
    Column(std::initializer_list<Item> items) : Box(true, items) {}
    Column& spacing(Space space)
    {
        Box::spacing(space);
        return *this;
    }
    Column& margins(Space all)
    {
        Box::margins(all);
        return *this;
    }
    Column& margins(Space horizontal, Space vertical)
    {
        Box::margins(horizontal, vertical);
        return *this;
    }
    Column& margins(Space left, Space top, Space right, Space bottom)
    {
        Box::margins(left, top, right, bottom);
        return *this;
    }
};

class Row : public Box
{
public:
    Row(std::initializer_list<Item> items) : Box(false, items) {}
    Row& spacing(Space space)
    {
        Box::spacing(space);
        return *this;
    }
    Row& margins(Space all)
    {
        Box::margins(all);
        return *this;
    }
    Row& margins(Space horizontal, Space vertical)
    {
        Box::margins(horizontal, vertical);
        return *this;
    }
    Row& margins(Space left, Space top, Space right, Space bottom)
    {
        Box::margins(left, top, right, bottom);
        return *this;
    }
};

// A form: label and field per row. A row without a label spans both columns.
struct FormRow
{
    FormRow(QString label, Item field) : label(std::move(label)), field(std::move(field)) {}
    FormRow(Item field) : field(std::move(field)) {}
    std::optional<QString> label;
    Item field;
};

class Form
{
public:
    Form(std::initializer_list<FormRow> rows) : _rows(rows) {}
    Form& spacing(Space horizontal, Space vertical);

    QFormLayout* build() const;
    QFormLayout* attachTo(QWidget* widget) const;
    QWidget* widget(QWidget* parent = nullptr) const;

private:
    std::vector<FormRow> _rows;
    Space _horizontal = Space::m;
    Space _vertical = Space::s;
};

// A page's scrolled body: a column at most `maxWidth` wide, centred, with the page margin, on a
// scroll area named `objectName` added to `body`. Gives the column for the page's cards.
QVBoxLayout* scrolledColumn(QStackedWidget* body, const QString& objectName, int maxWidth, Space gap);

// A one-pixel horizontal rule in the theme's divider colour (it follows light and dark).
QWidget* divider();

} // namespace layout
} // namespace qm

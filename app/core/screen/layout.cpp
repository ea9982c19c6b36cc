#include "app/core/screen/layout.h"

#include "theme/theme_host.h"
#include "widgets/aligned_item.h"
#include "widgets/qm_label.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>
#include <variant>

namespace qm::layout {

struct Item::Node
{
    std::variant<Column, Row, Form> layout;
    QLayout* build() const
    {
        return std::visit([](const auto& built) -> QLayout* { return built.build(); }, layout);
    }
};

Item::Item(QWidget* widget) : _kind(Kind::widget), _widget(widget) {}
Item::Item(QLayout* layout) : _kind(Kind::layout), _layout(layout) {}
Item::Item(Gap gap) : _kind(Kind::gap), _value(px(gap.space)) {}
Item::Item(Stretch stretch) : _kind(Kind::stretch), _value(stretch.factor) {}
Item::Item(const Column& column) : _kind(Kind::nested), _nested(std::make_shared<const Node>(Node{column})) {}
Item::Item(const Row& row) : _kind(Kind::nested), _nested(std::make_shared<const Node>(Node{row})) {}
Item::Item(const Form& form) : _kind(Kind::nested), _nested(std::make_shared<const Node>(Node{form})) {}
Item::Item(const Align& align) : Item(align.item) { _alignment = align.alignment; }
Item::Item(const Grow& grow) : _kind(Kind::widget), _widget(grow.widget), _value(grow.factor) {}

void Item::addTo(QBoxLayout* box) const
{
    switch (_kind) {
    case Kind::widget:
        // Placed at an alignment, a widget takes no more than its own width, and its height is
        // asked for that width: a wrapped label keeps every line.
        if (_widget && _alignment)
            addAligned(box, _widget, _alignment, -1, _value);
        else if (_widget)
            box->addWidget(_widget, _value);
        break;
    case Kind::layout:
        if (_layout) {
            box->addLayout(_layout);
            if (_alignment) box->setAlignment(_layout, _alignment);
        }
        break;
    case Kind::gap:
        box->addSpacing(_value);
        break;
    case Kind::stretch:
        box->addStretch(_value);
        break;
    case Kind::nested: {
        QLayout* built = _nested->build();
        box->addLayout(built);
        if (_alignment) box->setAlignment(built, _alignment);
        break;
    }
    }
}

void Item::addToForm(QFormLayout* form, QWidget* label) const
{
    QWidget* field = nullptr;
    QLayout* fieldLayout = nullptr;
    switch (_kind) {
    case Kind::widget:
        field = _widget;
        break;
    case Kind::layout:
        fieldLayout = _layout;
        break;
    case Kind::nested:
        fieldLayout = _nested->build();
        break;
    case Kind::gap: {
        auto* spacer = new QVBoxLayout;
        spacer->addSpacing(_value);
        fieldLayout = spacer;
        break;
    }
    case Kind::stretch: {
        auto* spacer = new QVBoxLayout;
        spacer->addStretch(_value);
        fieldLayout = spacer;
        break;
    }
    }
    if (label) {
        if (auto* text = qobject_cast<QLabel*>(label); text && field) text->setBuddy(field);
        if (field)
            form->addRow(label, field);
        else if (fieldLayout)
            form->addRow(label, fieldLayout);
        else
            form->addRow(label, new QWidget);
    } else {
        if (field)
            form->addRow(field);
        else if (fieldLayout)
            form->addRow(fieldLayout);
    }
}

Box& Box::spacing(Space space)
{
    _spacing = space;
    return *this;
}

Box& Box::margins(Space all) { return margins(all, all, all, all); }

Box& Box::margins(Space horizontal, Space vertical)
{
    return margins(horizontal, vertical, horizontal, vertical);
}

Box& Box::margins(Space left, Space top, Space right, Space bottom)
{
    _margins[0] = left;
    _margins[1] = top;
    _margins[2] = right;
    _margins[3] = bottom;
    return *this;
}

QBoxLayout* Box::build() const
{
    QBoxLayout* box = _vertical ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    box->setSpacing(px(_spacing));
    box->setContentsMargins(px(_margins[0]), px(_margins[1]), px(_margins[2]), px(_margins[3]));
    for (const Item& item : _items)
        item.addTo(box);
    return box;
}

QBoxLayout* Box::attachTo(QWidget* widget) const
{
    if (!widget) throw std::invalid_argument("a layout attached to no widget");
    if (widget->layout()) throw std::logic_error("the widget has a layout already");
    QBoxLayout* box = build();
    widget->setLayout(box);
    return box;
}

QWidget* Box::widget(QWidget* parent) const
{
    auto* holder = new QWidget(parent);
    attachTo(holder);
    return holder;
}

Form& Form::spacing(Space horizontal, Space vertical)
{
    _horizontal = horizontal;
    _vertical = vertical;
    return *this;
}

QFormLayout* Form::build() const
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(px(_horizontal));
    form->setVerticalSpacing(px(_vertical));
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    for (const FormRow& row : _rows) {
        QWidget* label = nullptr;
        if (row.label) {
            auto* text = new QMLabel(*row.label, bodyMediumStyle());
            text->setTextFormat(Qt::PlainText);
            label = text;
        }
        row.field.addToForm(form, label);
    }
    return form;
}

QFormLayout* Form::attachTo(QWidget* widget) const
{
    if (!widget) throw std::invalid_argument("a layout attached to no widget");
    if (widget->layout()) throw std::logic_error("the widget has a layout already");
    QFormLayout* form = build();
    widget->setLayout(form);
    return form;
}

QWidget* Form::widget(QWidget* parent) const
{
    auto* holder = new QWidget(parent);
    attachTo(holder);
    return holder;
}

QVBoxLayout* scrolledColumn(QStackedWidget* body, const QString& objectName, int maxWidth, Space gap)
{
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(maxWidth);
    auto* column = static_cast<QVBoxLayout*>(Column{}.spacing(gap).attachTo(holder));
    constexpr int grow = 100; // the column takes the width the stretches around it leave
    Row{Stretch{1}, Grow{holder, grow}, Stretch{1}}.spacing(Space::none).margins(Space::l).attachTo(content);
    scroll->setWidget(content);
    body->addWidget(scroll);
    return column;
}

QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    watchTheme(line, [line] {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, activeTheme().colorScheme.outlineVariant);
        line->setPalette(palette);
    });
    return line;
}

} // namespace qm::layout

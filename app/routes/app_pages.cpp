#include "app/routes/app_pages.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace qm {

namespace {

// Shown for a path that no built screen takes.
QWidget* makeNotOpenablePage(const RouteContext& context)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("unknownLinkPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto* title = new QLabel(QStringLiteral("Quillmere"), page);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2.2);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(page);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setText(QStringLiteral("This version of the app can’t open %1 yet.").arg(context.path));
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}

} // namespace

std::vector<RouteEntry> AppPages::routes()
{
    return {};
}

RouteEntry AppPages::unknownLink()
{
    RouteEntry entry;
    entry.pattern = QStringLiteral("/unknown-link");
    entry.view = makeNotOpenablePage;
    return entry;
}

std::shared_ptr<const RouteTable> AppPages::table()
{
    return std::make_shared<const RouteTable>(routes(), unknownLink());
}

} // namespace qm

#include "app/features/auth/views/auth_page.h"

#include <QVBoxLayout>

namespace qm {

AuthPage::AuthPage(const QString& key, AuthPageOptions options, QWidget* parent)
    : ScreenPage(key,
                 {.title = std::move(options.title),
                  .globalActions = false,
                  .back = options.back,
                  .leading = options.leading,
                  .maxWidth = maxColumnWidth,
                  .gap = gap,
                  .names = {.view = key + QStringLiteral("-page")}},
                 parent)
{}

void AuthPage::add(QWidget* widget, Qt::Alignment alignment) { column()->addWidget(widget, 0, alignment); }

void AuthPage::addGap(int pixels) { column()->addSpacing(pixels); }

} // namespace qm

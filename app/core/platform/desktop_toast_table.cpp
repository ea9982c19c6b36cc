#include "app/core/platform/desktop_toast_table.h"

namespace qm {

namespace {

QString escapeXml(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

} // namespace

TableDesktopToasts::TableDesktopToasts(ToastFunctions functions) : _functions(std::move(functions)) {}

bool TableDesktopToasts::available() const { return bool(_functions.initialize) && bool(_functions.show); }

QCoro::Task<bool> TableDesktopToasts::setUp(ToastSetup setup, ClickHandler onClick)
{
    _onClick = std::move(onClick);
    if (!available()) co_return false;
    bool ready = false;
    try {
        ready = _functions.initialize(setup, [this](const QString& launch) { activated(launch); });
    } catch (...) {
        ready = false;
    }
    _ready = ready;
    co_return ready;
}

QCoro::Task<bool> TableDesktopToasts::show(Toast toast)
{
    if (!_ready) co_return false;
    bool shown = false;
    try {
        shown = _functions.show(tag(toast.id), document(toast));
    } catch (...) {
        shown = false;
    }
    co_return shown;
}

QString TableDesktopToasts::document(const Toast& toast)
{
    QString xml = QStringLiteral("<toast");
    if (toast.payload && !toast.payload->isEmpty()) {
        xml += QStringLiteral(" launch=\"") + escapeXml(*toast.payload) + QLatin1Char('"');
    }
    xml += QStringLiteral("><visual><binding template=\"ToastGeneric\"><text>") + escapeXml(toast.title) +
                          QStringLiteral("</text><text>") + escapeXml(toast.body) +
                                         QStringLiteral("</text></binding></visual></toast>");
    return xml;
}

QString TableDesktopToasts::tag(quint32 id) { return QString::number(id); }

void TableDesktopToasts::activated(const QString& launch) const
{
    if (launch.isEmpty() || !_onClick) return;
    _onClick(launch);
}

} // namespace qm

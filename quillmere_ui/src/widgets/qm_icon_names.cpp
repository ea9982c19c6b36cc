#include "widgets/qm_icon_names.h"

#include <QHash>
#include <QString>

namespace qm {

namespace {

using K = QMIconKind;

// By glyph, in the order of the kit's list: the Material name first, then other names for it.
constexpr QMIconName kNames[] = {
    {"error_outline", K::errorOutline},
    {"error", K::errorOutline},
    {"info", K::info},
    {"info_outline", K::info},
    {"check_circle_outline", K::checkCircle},
    {"check_circle", K::checkCircle},
    {"task_alt", K::checkCircle},
    {"warning", K::warning},
    {"warning_amber", K::warning},
    {"report_problem", K::warning},
    {"caution", K::warning},
    {"inbox", K::inbox},
    {"visibility", K::visibility},
    {"eye", K::visibility},
    {"visibility_off", K::visibilityOff},
    {"crossed_eye", K::visibilityOff},
    {"verified", K::verified},
    {"block", K::block},
    {"outlined_flag", K::flag},
    {"flag", K::flag},
    {"link", K::link},
    {"book", K::book},
    {"menu_book", K::book},
    {"expand_more", K::expandMore},
    {"expand_less", K::expandLess},
    {"arrow_back", K::arrowBack},
    {"close", K::close},
    {"search", K::search},
    {"magnifier", K::search},
    {"lock", K::lock},
    {"refresh", K::refresh},
    {"person", K::person},
    {"home", K::home},
    {"groups", K::groups},
    {"insights", K::insights},
    {"tune", K::tune},
    {"notifications", K::notifications},
    {"notifications_none", K::notifications},
    {"bell", K::notifications},
    {"more_vert", K::moreVert},
    {"manage_accounts", K::manageAccounts},
    {"admin_panel_settings", K::manageAccounts},
    {"logout", K::logout},
    {"log_out", K::logout},
    {"cloud_off", K::cloudOff},
    {"cloud_sync", K::cloudSync},
    {"cloud_done", K::cloudDone},
    {"timer", K::timer},
    {"all_inclusive", K::infinity},
    {"infinity", K::infinity},
    {"view_agenda", K::layoutScrolling},
    {"view_carousel", K::layoutOneAtATime},
    {"cancel", K::crossCircle},
    {"highlight_off", K::crossCircle},
    {"cross_circle", K::crossCircle},
    {"hourglass_empty", K::hourglass},
    {"hourglass_top", K::hourglass},
    {"hourglass", K::hourglass},
    {"help_outline", K::helpCircle},
    {"help", K::helpCircle},
    {"radio_button_unchecked", K::radioEmpty},
    {"radio_button_checked", K::radioFilled},
    {"share", K::share},
    {"bolt", K::bolt},
    {"account_tree", K::hierarchy},
    {"tree", K::hierarchy},
    {"forum", K::forum},
    {"school", K::school},
    {"group", K::group},
    {"people", K::group},
    {"flag_filled", K::flagFilled},
    {"lock_clock", K::lockClock},
    {"lock_and_clock", K::lockClock},
    {"gavel", K::gavel},
    {"add", K::add},
    {"plus", K::add},
    {"filter_list", K::filter},
    {"filter_alt", K::filter},
    {"filter", K::filter},
    {"filter_list_off", K::filterOff},
    {"filter_alt_off", K::filterOff},
    {"filter_off", K::filterOff},
    {"quiz", K::quiz},
    {"folder", K::folder},
    {"folder_open", K::folder},
    {"auto_awesome_mosaic", K::mosaic},
    {"mosaic", K::mosaic},
    {"chevron_right", K::chevronRight},
    {"linear_scale", K::sliders},
    {"sliders", K::sliders},
    {"schedule", K::clock},
    {"access_time", K::clock},
    {"clock", K::clock},
    {"article", K::article},
    {"description", K::article},
    {"edit", K::edit},
    {"pencil", K::edit},
    {"check", K::check},
    {"tick", K::check},
    {"check_mark", K::check},
    {"check_circle_filled", K::checkCircleFilled},
    {"remove_circle_outline", K::minusCircle},
    {"local_fire_department", K::flame},
    {"whatshot", K::flame},
    {"flame", K::flame},
    {"assignment_turned_in", K::taskDone},
    {"task", K::taskDone},
    {"replay", K::replay},
    {"edit_note", K::editNote},
    {"desktop_windows", K::desktop},
    {"computer", K::desktop},
    {"desktop", K::desktop},
    {"desktop_access_disabled", K::desktopOff},
    {"chevron_left", K::chevronLeft},
    {"content_copy", K::copy},
    {"copy", K::copy},
    {"co_present", K::presenter},
    {"presenter", K::presenter},
    {"bolt_filled", K::boltFilled},
    {"campaign", K::campaign},
    {"megaphone", K::campaign},
    {"shield", K::shield},
    {"send", K::send},
    {"mail", K::mail},
    {"mail_outline", K::mail},
    {"email", K::mail},
    {"link_off", K::linkOff},
    {"broken_link", K::linkOff},
    {"lightbulb", K::lightbulb},
    {"lightbulb_outline", K::lightbulb},
    {"calendar_today", K::calendar},
    {"calendar_month", K::calendar},
    {"event", K::calendar},
    {"calendar", K::calendar},
    {"sticky_note_2", K::note},
    {"note", K::note},
    {"insert_drive_file", K::file},
    {"draft", K::file},
    {"play_arrow", K::play},
    {"play", K::play},
    {"emoji_events", K::trophy},
    {"trophy", K::trophy},
    {"history", K::history},
    {"sparkle", K::sparkle},
    {"list_add", K::listAdd},
    {"checklist", K::checklist},
    {"delete_outline", K::deleteOutline},
    {"delete", K::deleteOutline},
    {"bin", K::deleteOutline},
    {"system_update", K::systemUpdate},
    {"construction", K::construction},
    {"workspace_premium", K::premiumBadge},
    {"premium_badge", K::premiumBadge},
    {"badge", K::badge},
    {"name_badge", K::badge},
    {"rule", K::rule},
    {"local_library", K::localLibrary},
    {"library", K::localLibrary},
    {"circle", K::circleOutline},
    {"person_add", K::personAdd},
    {"person_add_alt", K::personAdd},
    {"playlist_add", K::playlistAdd},
    {"delete_sweep", K::deleteSweep},
    {"auto_awesome", K::autoAwesome},
    {"library_add", K::libraryAdd},
    {"fact_check", K::factCheck},
    {"assignment", K::assignment},
    {"check_box", K::checkBox},
    {"check_box_outline_blank", K::checkBoxOutline},
    {"arrow_upward", K::arrowUpward},
    {"arrow_downward", K::arrowDownward},
    {"fingerprint", K::fingerprint},
    {"dialpad", K::dialpad},
    {"pin", K::dialpad},
    {"photo_library", K::photoLibrary},
    {"photo_camera", K::photoCamera},
    {"image_not_supported", K::imageNotSupported},
    {"camera", K::photoCamera},
    {"storage", K::storage},
    {"archive", K::archive},
    {"inventory_2", K::archive},
    {"archive_box", K::archive},
    {"query_stats", K::queryStats},
    {"speed", K::speedometer},
    {"speedometer", K::speedometer},
    {"bar_chart", K::barChart},
    {"signal_cellular_alt", K::signalBars},
    {"signal_bars", K::signalBars},
    {"trending_down", K::trendingDown},
    {"leaderboard", K::leaderboard},
    {"grid_on", K::gridOn},
    {"grid", K::gridOn},
    {"download", K::download},
    {"file_download", K::download},
    {"upload", K::upload},
    {"file_upload", K::upload},
    {"back_hand", K::backHand},
    {"alternate_email", K::alternateEmail},
    {"published_with_changes", K::publishedWithChanges},
    {"person_remove", K::personRemove},
    {"how_to_reg", K::personCheck},
    {"person_check", K::personCheck},
    {"event_available", K::eventAvailable},
    {"event_note", K::eventNote},
    {"how_to_vote", K::howToVote},
    {"ballot_box", K::howToVote},
    {"swap_horiz", K::swap},
    {"swap", K::swap},
    {"chat", K::chat},
    {"chat_bubble", K::chat},
    {"chat_bubble_outline", K::chat},
    {"science", K::science},
};

// Lower case, words joined by single "_", without the outlined style's ", outlined".
QString normalised(QStringView name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name.trimmed()) {
        if (c == u' ' || c == u'-' || c == u'_' || c == u',') {
            if (!out.isEmpty() && !out.endsWith(u'_')) out += u'_';
        } else {
            out += c.toLower();
        }
    }
    while (out.endsWith(u'_'))
        out.chop(1);
    return out;
}

} // namespace

std::span<const QMIconName> iconNames() { return kNames; }

QMIconKind iconNamed(QStringView name)
{
    static const QHash<QString, QMIconKind> byName = [] {
        QHash<QString, QMIconKind> h;
        for (const QMIconName& n : kNames)
            h.insert(QString::fromLatin1(n.name), n.kind);
        return h;
    }();
    const QString key = normalised(name);
    if (const auto it = byName.constFind(key); it != byName.cend()) return *it;
    for (QStringView mark : {u"_outlined", u"_outline"})
        if (key.endsWith(mark)) return byName.value(key.chopped(mark.size()), QMIconKind::none);
    return QMIconKind::none;
}

} // namespace qm

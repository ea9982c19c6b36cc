// Outline review demo: the import preview and the line-by-line proposal of the pasted outline
// "CHM 210 – Pharmacy, Northgate College" (submission "ms-sub-ready") against the library's
// Organic chemistry, and a submission the server is still comparing ("ms-sub-aligning").
//
// The preview holds every kind of change (new, moved, renamed, folded in, removed), suggestions
// still waiting, accepted ones and two pasted lines without a place; the curator's own hand edits
// join it as they are made.
// The proposal holds every kind of line (same as a library entry, new, not placed, carved out,
// no longer cited) with a matcher's confidence, a remembered name, a move, a rename and a merge.
// Hand edits, undo, decisions, apply, withdraw and compare-again change one shared state, so the
// two screens agree. Requests for any other submission go on to the routes installed before.
#include "demo_data.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qm::test {

namespace {

const char* const kReviewReady = "ms-sub-ready";
const char* const kReviewAligning = "ms-sub-aligning";

struct ReviewNode
{
    QString key;
    QString type;
    QString nodeId; // "" for an entry the import adds
    QString title;
    QString change = QStringLiteral("NONE");
    QString note;
    QString outlineTitle;
    QString opId;
    QString decision;
    bool hand = false;
    bool removed = false;
    int questions = 0; // filed on this entry itself
    bool questionsMoved = false;
    std::vector<ReviewNode> children;
};

struct ReviewEdit
{
    QString opId;
    QString kind;
    QJsonObject body;
};

struct ReviewState
{
    std::mutex mutex;
    std::map<QString, QString> decisions;      // opId -> decision
    std::map<QString, QJsonObject> placements; // opId -> the edited decision's body
    std::vector<ReviewEdit> edits;
    int nextEdit = 1;
    QString status = QStringLiteral("READY");
    bool curationPending = false;
    int realignLoads = 0; // loads left that still find the submission comparing
};

ReviewNode reviewEntry(QString key, QString type, QString nodeId, QString title, int questions = 0,
                       std::vector<ReviewNode> children = {})
{
    ReviewNode n;
    n.key = std::move(key);
    n.type = std::move(type);
    n.nodeId = std::move(nodeId);
    n.title = std::move(title);
    n.questions = questions;
    n.children = std::move(children);
    return n;
}

ReviewNode reviewChanged(ReviewNode n, QString change, QString opId, QString decision, QString note = {})
{
    n.change = std::move(change);
    n.opId = std::move(opId);
    n.decision = std::move(decision);
    n.note = std::move(note);
    return n;
}

// The questions filed under an entry: its own and those of everything below it (an entry whose
// questions went to another when it was removed holds none).
int reviewQuestions(const ReviewNode& n)
{
    if (n.questionsMoved) return 0;
    int sum = n.questions;
    for (const ReviewNode& child : n.children)
        sum += reviewQuestions(child);
    return sum;
}

// The preview as the server compared it, before any hand edit or decision: the library's
// Organic chemistry (the questions filed on its points and childless entries, as its outline
// counts them) with the pasted outline's changes.
std::vector<ReviewNode> reviewBaseTree()
{
    ReviewNode alkanes = reviewChanged(
        reviewEntry(
            "N:ms-sub-alkanes", "SUBTOPIC", "ms-sub-alkanes", "Saturated hydrocarbons", 0,
            {reviewEntry("N:ms-kp-naming", "KP", "ms-kp-naming", "Naming alkanes", 9),
             reviewEntry("N:ms-kp-isomers", "KP", "ms-kp-isomers", "Structural isomers", 8),
             reviewEntry("N:ms-kp-combustion", "KP", "ms-kp-combustion", "Combustion of alkanes", 5)}),
        "RENAMED", "op-ren-1", "PENDING", "Was \"Alkanes\" in the library");
    // Renamed to what the outline calls it.
    alkanes.outlineTitle = QStringLiteral("Saturated hydrocarbons");
    ReviewNode alkynes =
        reviewChanged(reviewEntry("N:ms-sub-alkynes", "SUBTOPIC", "ms-sub-alkynes", "Alkynes"), "MERGED",
                      "op-match-2", "PENDING", "Folds into Alkenes");
    ReviewNode substitution =
        reviewChanged(reviewEntry("OP:op-ext-1", "SUBTOPIC", "", "Substitution reactions"), "NEW", "op-ext-1",
                      "PENDING", "Carved out of Aromatic compounds");
    ReviewNode acids =
        reviewChanged(reviewEntry("N:ms-sub-acids", "SUBTOPIC", "ms-sub-acids", "Carboxylic acids"), "MOVED",
                      "op-move-1", "ACCEPTED", "From Hydrocarbons");
    ReviewNode ethers =
        reviewChanged(reviewEntry("OP:op-new-1", "SUBTOPIC", "", "Ethers"), "NEW", "op-new-1", "PENDING");
    ReviewNode esters =
        reviewChanged(reviewEntry("OP:op-new-4", "SUBTOPIC", "", "Esters"), "NEW", "op-new-4", "ACCEPTED");
    ReviewNode polymers =
        reviewChanged(reviewEntry("N:ms-mod-polymers", "MODULE", "ms-mod-polymers", "Polymers"), "REMOVED",
                      "op-rem-1", "PENDING", "The pasted outline leaves it out");
    polymers.removed = true;
    ReviewNode infrared = reviewChanged(reviewEntry("OP:op-new-3", "SUBTOPIC", "", "Infrared spectroscopy"),
                                        "NEW", "op-new-3", "PENDING");
    ReviewNode spectroscopy =
        reviewChanged(reviewEntry("OP:op-new-2", "MODULE", "", "Spectroscopy", 0, {infrared}), "NEW",
                      "op-new-2", "PENDING");
    ReviewNode alkenes =
        reviewEntry("N:ms-sub-alkenes", "SUBTOPIC", "ms-sub-alkenes", "Alkenes", 0,
                    {reviewEntry("N:ms-kp-addition", "KP", "ms-kp-addition", "Addition reactions", 18)});
    alkenes.outlineTitle = QStringLiteral("Alkenes and alkynes");
    return {
        reviewEntry("N:ms-mod-hydro", "MODULE", "ms-mod-hydro", "Hydrocarbons", 0,
                    {alkanes, alkenes, alkynes,
                     reviewEntry("N:ms-sub-aromatic", "SUBTOPIC", "ms-sub-aromatic", "Aromatic compounds", 8),
                     substitution}),
        reviewEntry("N:ms-mod-functional", "MODULE", "ms-mod-functional", "Functional groups", 0,
                    {reviewEntry("N:ms-sub-alcohols", "SUBTOPIC", "ms-sub-alcohols", "Alcohols", 12), acids,
                     ethers, esters}),
        polymers,
        spectroscopy,
    };
}

struct ReviewUnplaced
{
    const char* opId;
    const char* title;
    const char* rationale;
};

const ReviewUnplaced kReviewUnplaced[] = {
    {"op-un-1", "Green chemistry", "No library entry is close to this line."},
    {"op-un-2", "Laboratory safety", "It reads like a course rule rather than a topic."},
};

ReviewNode* reviewFind(std::vector<ReviewNode>& list, const QString& key,
                       std::vector<ReviewNode>** holder = nullptr)
{
    for (ReviewNode& n : list) {
        if (n.key == key) {
            if (holder) *holder = &list;
            return &n;
        }
        if (ReviewNode* inner = reviewFind(n.children, key, holder)) return inner;
    }
    return nullptr;
}

ReviewNode* reviewFindNode(std::vector<ReviewNode>& list, const QString& nodeId)
{
    for (ReviewNode& n : list) {
        if (!n.nodeId.isEmpty() && n.nodeId == nodeId) return &n;
        if (ReviewNode* inner = reviewFindNode(n.children, nodeId)) return inner;
    }
    return nullptr;
}

std::optional<ReviewNode> reviewTake(std::vector<ReviewNode>& topics, const QString& key)
{
    std::vector<ReviewNode>* list = nullptr;
    ReviewNode* found = reviewFind(topics, key, &list);
    if (!found) return std::nullopt;
    ReviewNode taken = *found;
    list->erase(list->begin() + (found - list->data()));
    return taken;
}

QString reviewChildType(const QString& parentType)
{
    return parentType == QLatin1String("MODULE") ? QStringLiteral("SUBTOPIC") : QStringLiteral("KP");
}

// Decisions: a rejected addition goes, a rejected change is undone.
void reviewDecide(std::vector<ReviewNode>& list, const std::map<QString, QString>& decisions)
{
    for (auto it = list.begin(); it != list.end();) {
        const auto found = it->opId.isEmpty() || it->hand ? decisions.end() : decisions.find(it->opId);
        if (found != decisions.end()) {
            it->decision = found->second;
            if (found->second == QLatin1String("REJECTED")) {
                if (it->change == QLatin1String("NEW")) {
                    it = list.erase(it);
                    continue;
                }
                it->change = QStringLiteral("NONE");
                it->removed = false;
                it->note.clear();
            }
        }
        reviewDecide(it->children, decisions);
        ++it;
    }
}

// The hand edits, in order, over the tree; false with a reason when one cannot apply.
void reviewHandEdit(std::vector<ReviewNode>& topics, const ReviewEdit& edit)
{
    const QJsonObject& b = edit.body;
    const QString key = b.value("key").toString();
    if (edit.kind == QLatin1String("ADD")) {
        const QString parentKey = b.value("parentKey").toString();
        ReviewNode* parent = parentKey.isEmpty() ? nullptr : reviewFind(topics, parentKey);
        ReviewNode added = reviewEntry(QStringLiteral("OP:") + edit.opId, parent ? reviewChildType(parent->type)
                                       : QStringLiteral("MODULE"), QString(), b.value("title").toString());
        added = reviewChanged(added, "NEW", edit.opId, "ACCEPTED");
        added.hand = true;
        if (parent)
            parent->children.push_back(added);
        else if (parentKey.isEmpty())
            topics.push_back(added);
    } else if (edit.kind == QLatin1String("RENAME")) {
        if (ReviewNode* n = reviewFind(topics, key)) {
            n->title = b.value("title").toString();
            if (n->change != QLatin1String("NEW")) n->change = QStringLiteral("RENAMED");
            n->hand = true;
            n->opId = edit.opId;
        }
    } else if (edit.kind == QLatin1String("MOVE")) {
        std::optional<ReviewNode> moving = reviewTake(topics, key);
        ReviewNode* to = reviewFind(topics, b.value("toKey").toString());
        if (moving && to) {
            if (moving->change != QLatin1String("NEW")) moving->change = QStringLiteral("MOVED");
            moving->hand = true;
            moving->opId = edit.opId;
            to->children.push_back(*moving);
        }
    } else if (edit.kind == QLatin1String("ORDER")) {
        const QString parentKey = b.value("parentKey").toString();
        std::vector<ReviewNode>* list = &topics;
        if (!parentKey.isEmpty())
            if (ReviewNode* parent = reviewFind(topics, parentKey)) list = &parent->children;
        std::vector<ReviewNode> ordered;
        for (const auto k : b.value("orderKeys").toArray())
            for (const ReviewNode& n : *list)
                if (n.key == k.toString()) ordered.push_back(n);
        if (ordered.size() == list->size()) *list = ordered;
    } else if (edit.kind == QLatin1String("REMOVE")) {
        std::vector<ReviewNode>* list = nullptr;
        ReviewNode* n = reviewFind(topics, key, &list);
        if (!n) return;
        if (n->key.startsWith(QLatin1String("OP:"))) {
            list->erase(list->begin() + (n - list->data()));
            return;
        }
        n->removed = true;
        n->change = QStringLiteral("REMOVED");
        n->hand = true;
        n->opId = edit.opId;
        const QString into = b.value("intoKey").toString();
        if (ReviewNode* target = into.isEmpty() ? nullptr : reviewFind(topics, into)) {
            target->questions += reviewQuestions(*n);
            n->questionsMoved = true;
            n->note = QStringLiteral("Its questions go to ") + target->title;
        }
    }
}

struct ReviewTree
{
    std::vector<ReviewNode> topics;
    std::vector<ReviewUnplaced> unplaced;
};

ReviewTree reviewTreeOf(const ReviewState& state)
{
    ReviewTree tree{reviewBaseTree(), {}};
    reviewDecide(tree.topics, state.decisions);
    for (const ReviewUnplaced& line : kReviewUnplaced) {
        const QString op = QString::fromLatin1(line.opId);
        const auto placed = state.placements.find(op);
        if (state.decisions.count(op) && placed == state.placements.end()) continue; // left out
        if (placed == state.placements.end()) {
            tree.unplaced.push_back(line);
            continue;
        }
        const QJsonObject& b = placed->second;
        if (b.value("opType").toString() == QLatin1String("MATCH")) {
            if (ReviewNode* n = reviewFindNode(tree.topics, b.value("nodeId").toString()))
                n->outlineTitle = QString::fromLatin1(line.title);
            continue;
        }
        ReviewNode added = reviewChanged(reviewEntry(QStringLiteral("OP:") + op, "MODULE", "", line.title),
                                                     "NEW", op, "EDITED");
        ReviewNode* parent = nullptr;
        if (b.contains("parentOpId"))
            parent = reviewFind(tree.topics, QStringLiteral("OP:") + b.value("parentOpId").toString());
        else if (b.contains("parentId"))
            parent = reviewFindNode(tree.topics, b.value("parentId").toString());
        if (parent) {
            added.type = reviewChildType(parent->type);
            parent->children.push_back(added);
        } else {
            tree.topics.push_back(added);
        }
    }
    for (const ReviewEdit& edit : state.edits)
        reviewHandEdit(tree.topics, edit);
    return tree;
}

int reviewPending(const std::vector<ReviewNode>& list)
{
    int n = 0;
    for (const ReviewNode& e : list) {
        if (e.decision == QLatin1String("PENDING") && !e.opId.isEmpty() && !e.hand) ++n;
        n += reviewPending(e.children);
    }
    return n;
}

QJsonObject reviewNodeJson(const ReviewNode& n)
{
    QJsonArray children;
    for (const ReviewNode& child : n.children)
        children.append(reviewNodeJson(child));
    QJsonObject o{{"key", n.key},
                  {"type", n.type},
                  {"title", n.title},
                  {"change", n.change},
                  {"hand", n.hand},
                  {"removed", n.removed},
                  {"questionCount", reviewQuestions(n)},
                  {"children", children}};
    if (!n.nodeId.isEmpty()) o.insert("nodeId", n.nodeId);
    if (!n.note.isEmpty()) o.insert("note", n.note);
    if (!n.opId.isEmpty()) o.insert("opId", n.opId);
    if (!n.decision.isEmpty()) o.insert("decision", n.decision);
    if (!n.outlineTitle.isEmpty()) o.insert("outlineTitle", n.outlineTitle), o.insert("inOutline", true);
    return o;
}

QJsonObject reviewPreview(const ReviewState& state)
{
    const ReviewTree tree = reviewTreeOf(state);
    QJsonArray topics;
    for (const ReviewNode& n : tree.topics)
        topics.append(reviewNodeJson(n));
    QJsonArray unplaced;
    for (const ReviewUnplaced& line : tree.unplaced)
        unplaced.append(QJsonObject{{"opId", line.opId},
                                    {"outlineTitle", line.title},
                                    {"outlineDepth", 1},
                                    {"decision", "PENDING"},
                                    {"rationale", line.rationale}});
    QJsonObject o{{"submissionId", kReviewReady},
                  {"label", demo::pharmacyOutlineLabel},
                  {"status", state.status},
                  {"canDecide", true},
                  {"undecided", reviewPending(tree.topics) + int(tree.unplaced.size())},
                  {"topics", topics},
                  {"unplaced", unplaced},
                  {"handEdits", int(state.edits.size())}};
    if (state.status == QLatin1String("APPLIED"))
        o.insert("message", "Applied on 19 December by Ada Eze.");
    else if (state.status == QLatin1String("WITHDRAWN"))
        o.insert("message", "Withdrawn by Ada Eze.");
    return o;
}

QJsonObject reviewSubmission(const ReviewState& state, const char* id = kReviewReady)
{
    const bool aligning = QLatin1String(id) == QLatin1String(kReviewAligning) || state.realignLoads > 0;
    return QJsonObject{{"submissionId", id},
                       {"libraryCourseId", "ms-course-chem"},
                       {"libraryCourseTitle", "Organic chemistry"},
                       {"label", QLatin1String(id) == QLatin1String(kReviewAligning)
                                     ? demo::generalChemistryOutlineLabel
                                     : demo::pharmacyOutlineLabel},
                       {"forSpaceId", "space-target-1"},
                       {"forSpaceName", "Pharmacy year 2"},
                       {"status", aligning ? QStringLiteral("ALIGNING") : state.status},
                        {"curationPending", state.curationPending}, {"submittedByName", "Ife Adeyemi"},
                        {"createdAt", demo::isoAt(-2, 9)}};
}

QJsonObject reviewOutlineNode(const char* type, const char* id, const char* title, const char* path = "")
{
    QJsonObject o{{"nodeType", type}, {"title", title}};
    if (*id) o.insert("nodeId", id);
    if (*path) o.insert("path", path);
    return o;
}

QJsonObject reviewProposal(const ReviewState& state)
{
    struct Line
    {
        QJsonObject op;
    };
    auto op = [&](const char* opId, const char* type, int depth, const char* title, const char* decision,
                  QJsonObject extra) {
        QJsonObject o{{"opId", opId}, {"opType", type}, {"outlineDepth", depth}, {"outlineTitle", title}};
        const auto taken = state.decisions.find(QString::fromLatin1(opId));
        o.insert("decision", taken != state.decisions.end() ? taken->second : QString::fromLatin1(decision));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    };
    QJsonArray ops{
        op("op-match-1", "MATCH", 1, "Hydrocarbons", "ACCEPTED",
           {{"node", reviewOutlineNode("MODULE", "ms-mod-hydro", "Hydrocarbons", "Organic chemistry")},
            {"source", "EXACT"},
            {"citedBy", QJsonArray{demo::generalChemistryOutlineLabel}}}),
        op("op-ren-1", "MATCH", 2, "Saturated hydrocarbons", "PENDING",
           {{"node",
             reviewOutlineNode("SUBTOPIC", "ms-sub-alkanes", "Alkanes", "Organic chemistry / Hydrocarbons")},
            {"source", "AI"},
            {"confidence", 0.875},
            {"rationale", "Both cover carbon chains joined by single bonds."},
            {"renameTo", "Saturated hydrocarbons"}}),
        op("op-match-2", "MATCH", 2, "Alkenes and alkynes", "PENDING",
           {{"node",
             reviewOutlineNode("SUBTOPIC", "ms-sub-alkenes", "Alkenes", "Organic chemistry / Hydrocarbons")},
            {"source", "ALIAS"},
            {"mergeFrom", reviewOutlineNode("SUBTOPIC", "ms-sub-alkynes", "Alkynes")}}),
        op("op-ext-1", "EXTRACT", 2, "Substitution reactions", "PENDING",
           {{"node", reviewOutlineNode("SUBTOPIC", "ms-sub-aromatic", "Aromatic compounds")},
            {"children", QJsonArray{reviewOutlineNode("KP", "ms-kp-nitration", "Nitration of benzene"),
                                    reviewOutlineNode("KP", "ms-kp-halogen", "Halogenation")}},
            {"source", "AI"},
            {"confidence", 0.62},
            {"rationale", "The pasted outline lists these two apart from the rest of the aromatics."}}),
        op("op-match-3", "MATCH", 1, "Functional groups", "ACCEPTED",
           {{"node",
             reviewOutlineNode("MODULE", "ms-mod-functional", "Functional groups", "Organic chemistry")},
            {"source", "EXACT"}}),
        op("op-move-1", "MATCH", 2, "Carboxylic acids", "ACCEPTED",
           {{"node", reviewOutlineNode("SUBTOPIC", "ms-sub-acids", "Carboxylic acids",
                                       "Organic chemistry / Hydrocarbons")},
            {"source", "EXACT"},
            {"moveTo", reviewOutlineNode("MODULE", "ms-mod-functional", "Functional groups")}}),
        op("op-new-1", "ADD", 2, "Ethers", "PENDING",
           {{"parent",
             reviewOutlineNode("MODULE", "ms-mod-functional", "Functional groups", "Organic chemistry")},
            {"source", "NONE"},
            {"keeps", QJsonArray{demo::pharmacyOutlineShortLabel}}}),
        op("op-new-4", "ADD", 2, "Esters", "ACCEPTED",
           {{"parent",
             reviewOutlineNode("MODULE", "ms-mod-functional", "Functional groups", "Organic chemistry")},
            {"source", "NONE"},
            {"appliedNode", reviewOutlineNode("SUBTOPIC", "ms-sub-esters", "Esters")}}),
        op("op-new-2", "ADD", 1, "Spectroscopy", "PENDING",
           {{"parent", reviewOutlineNode("COURSE", "ms-course-chem", "Organic chemistry")},
            {"source", "NONE"}}),
        op("op-new-3", "ADD", 2, "Infrared spectroscopy", "PENDING",
           {{"parentOpId", "op-new-2"},
            {"newTitle", "Infrared (IR) spectroscopy"},
            {"source", "NONE"},
            {"alsoReaches", QJsonArray{demo::generalChemistryOutlineLabel}}}),
        op("op-un-1", "UNMATCHED", 1, "Green chemistry", "PENDING",
           {{"source", "NONE"}, {"rationale", "No library entry is close to this line."}}),
        op("op-un-2", "UNMATCHED", 3, "Laboratory safety", "PENDING", {{"source", "NONE"}}),
        op("op-rem-1", "UNCITE", 1, "Polymers", "PENDING",
           {{"node", reviewOutlineNode("MODULE", "ms-mod-polymers", "Polymers", "Organic chemistry")}}),
    };
    int matched = 0, added = 0, unmatched = 0, uncited = 0, pending = 0;
    for (const auto value : ops) {
        const QJsonObject o = value.toObject();
        const QString type = o.value("opType").toString();
        if (type == QLatin1String("MATCH")) ++matched;
        if (type == QLatin1String("ADD") || type == QLatin1String("EXTRACT")) ++added;
        if (type == QLatin1String("UNMATCHED")) ++unmatched;
        if (type == QLatin1String("UNCITE")) ++uncited;
        if (o.value("decision").toString() == QLatin1String("PENDING")) ++pending;
    }
    const bool applied = state.status == QLatin1String("APPLIED");
    return QJsonObject{
        {"proposalId", "prop-ms-1"},
        {"status",
         applied ? "APPLIED" : (state.status == QLatin1String("WITHDRAWN") ? "SUPERSEDED" : "DRAFT")},
        {"matcherStatus", "ASKED"},
        {"courseHasOutline", true},
        {"canDecide", true},
        {"selectionPreview", 14},
        {"submission", reviewSubmission(state)},
        {"counts", QJsonObject{{"matched", matched},
                               {"added", added},
                               {"unmatched", unmatched},
                               {"uncited", uncited},
                               {"pending", pending}}},
        {"ops", ops}};
}

QJsonObject reviewAligningPreview()
{
    return QJsonObject{{"submissionId", kReviewAligning},
                       {"label", demo::generalChemistryOutlineLabel},
                       {"status", "ALIGNING"},
                       {"canDecide", true},
                       {"undecided", 0},
                       {"topics", QJsonArray{}},
                       {"unplaced", QJsonArray{}}};
}

} // namespace

void installOutlineReviewDemo(FakeService& service)
{
    auto state = std::make_shared<ReviewState>();
    auto ready = [](const FakeRequest& r) { return r.pathParam("submissionId") == kReviewReady; };
    auto aligning = [](const FakeRequest& r) { return r.pathParam("submissionId") == kReviewAligning; };

    service.extend("GET", "/api/v1/outline-submissions/:submissionId",
                   [state, ready, aligning](const FakeRequest& r) {
                       if (aligning(r))
                           return FakeResponse::json(200, reviewSubmission(*state, kReviewAligning));
                       if (!ready(r)) return FakeResponse::passToEarlier();
                       std::lock_guard lock(state->mutex);
                       QJsonObject answer = reviewSubmission(*state);
                       if (state->realignLoads > 0) --state->realignLoads;
                       return FakeResponse::json(200, answer);
                   });
    service.route("GET", "/api/v1/outline-submissions/:submissionId/preview",
                  [state, ready, aligning](const FakeRequest& r) {
                      if (aligning(r)) return FakeResponse::json(200, reviewAligningPreview());
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      return FakeResponse::json(200, reviewPreview(*state));
                  });
    service.route(
        "POST", "/api/v1/outline-submissions/:submissionId/edits", [state, ready](const FakeRequest& r) {
            if (!ready(r)) return FakeResponse::passToEarlier();
            std::lock_guard lock(state->mutex);
            const QJsonObject body = r.json.object();
            const QString kind = body.value("kind").toString();
            if (body.contains("title") && body.value("title").toString().isEmpty())
                return FakeResponse::error(400, "TITLE_REQUIRED", "Give it a title.");
            if (kind == QLatin1String("REMOVE") && !body.contains("intoKey")) {
                ReviewTree tree = reviewTreeOf(*state);
                const ReviewNode* n = reviewFind(tree.topics, body.value("key").toString());
                if (n && !n->key.startsWith(QLatin1String("OP:")) && reviewQuestions(*n) > 0)
                    return FakeResponse::error(409, "OUTLINE_NODE_IN_USE",
                                               "Questions are filed under it, and another course uses it.");
            }
            state->edits.push_back({QStringLiteral("hand-%1").arg(state->nextEdit++), kind, body});
            return FakeResponse::json(200, reviewPreview(*state));
        });
    service.route("DELETE", "/api/v1/outline-submissions/:submissionId/edits/:opId",
                  [state, ready](const FakeRequest& r) {
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      const QString op = QString::fromStdString(r.pathParam("opId"));
                      std::erase_if(state->edits, [&](const ReviewEdit& e) { return e.opId == op; });
                      return FakeResponse::json(200, reviewPreview(*state));
                  });
    service.route("GET", "/api/v1/outline-submissions/:submissionId/proposal",
                  [state, ready](const FakeRequest& r) {
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      return FakeResponse::json(200, reviewProposal(*state));
                  });
    service.route("POST", "/api/v1/outline-ops/:opId/decision", [state](const FakeRequest& r) {
        const QString op = QString::fromStdString(r.pathParam("opId"));
        if (!op.startsWith(QLatin1String("op-"))) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        const QJsonObject body = r.json.object();
        const QString decision = body.value("decision").toString();
        if (decision == QLatin1String("PENDING")) {
            state->decisions.erase(op);
            state->placements.erase(op);
        } else {
            state->decisions[op] = decision;
            if (decision == QLatin1String("EDITED"))
                state->placements[op] = body;
            else
                state->placements.erase(op);
        }
        return FakeResponse::json(200, reviewProposal(*state));
    });
    service.route("POST", "/api/v1/outline-submissions/:submissionId/apply",
                  [state, ready](const FakeRequest& r) {
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      state->status = QStringLiteral("APPLIED");
                      state->curationPending = true;
                      return FakeResponse::json(
                          200, QJsonObject{{"submission", reviewSubmission(*state)},
                                           {"nodesAdded", 4},
                                           {"aliasesSaved", 1},
                                           {"curationWritten", false},
                                           {"curationMessage",
                                            "The course outline waits for a teacher of Pharmacy year 2."}});
                  });
    service.route("POST", "/api/v1/outline-submissions/:submissionId/apply-course-outline",
                  [state, ready](const FakeRequest& r) {
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      state->curationPending = false;
                      return FakeResponse::json(200, QJsonObject{{"submission", reviewSubmission(*state)},
                                                                 {"nodesAdded", 0},
                                                                 {"curationWritten", true},
                                                                 {"curationNodeCount", 14}});
                  });
    service.route("POST", "/api/v1/outline-submissions/:submissionId/withdraw",
                  [state, ready](const FakeRequest& r) {
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      state->status = QStringLiteral("WITHDRAWN");
                      return FakeResponse::json(200, reviewSubmission(*state));
                  });
    service.route("POST", "/api/v1/outline-submissions/:submissionId/realign",
                  [state, ready](const FakeRequest& r) {
                      if (!ready(r)) return FakeResponse::passToEarlier();
                      std::lock_guard lock(state->mutex);
                      state->realignLoads = 1;
                      QJsonObject answer = reviewSubmission(*state);
                      return FakeResponse::json(200, answer);
                  });
}

} // namespace qm::test

// The filing queue's values: the wire texts and labels of filters and levels, how a queue
// question and its places are read, and what a place writes.
#include "app/core/vetting/curation_models.h"

#include "quillmere_api_client/src/json_value.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::JsonValue;

qm::CurationQuestion curation(const char* json)
{
    return qm::CurationQuestion::fromJson(JsonValue::parse(json).value());
}

TEST(CurationModelsTest, FiltersAndLevelsCarryTheirWireTextsAndLabels)
{
    QStringList wire;
    QStringList labels;
    for (const qm::CurationFilter filter : qm::kCurationFilters) {
        wire << qm::curationFilterWire(filter);
        labels << qm::curationFilterLabel(filter);
    }
    EXPECT_EQ(wire, (QStringList{u"UNFILED"_s, u"NO_MODULE"_s, u"NO_SUBTOPIC"_s, u"NO_KP"_s, u"ALL"_s}));
    EXPECT_EQ(labels, (QStringList{u"Unfiled"_s, u"No module"_s, u"No subtopic"_s, u"No knowledge point"_s, u"All"_s}));
    for (const qm::NodeType type : qm::kNodeTypes)
        EXPECT_EQ(qm::nodeTypeFromWire(qm::nodeTypeWire(type)), type);
    EXPECT_EQ(qm::nodeTypeLabel(qm::NodeType::knowledgePoint), u"Knowledge point"_s);
}

TEST(CurationModelsTest, AQuestionWithoutPlacesIsUnfiledAndUnknownLevelsArePoints)
{
    EXPECT_TRUE(curation(R"({"id":"q1"})").attachments.empty());
    EXPECT_EQ(curation(R"({"id":"q1"})").stem, QString());
    const auto filed = curation(R"({"id":"q2","stem":"Define $v$.","questionType":"MCQ","attachments":[
        {"nodeType":"MODULE","nodeId":"m1","title":"Motion"},{"nodeType":"SUBTOPIC","nodeId":"s1"},
        {"nodeType":"KP","nodeId":"k1"},{"nodeId":"k2"},{}]})");
    ASSERT_EQ(filed.attachments.size(), 5u);
    EXPECT_EQ(filed.attachments[0], (qm::Attachment{qm::NodeType::module, u"m1"_s, u"Motion"_s}));
    EXPECT_EQ(filed.attachments[1].nodeType, qm::NodeType::subtopic);
    EXPECT_EQ(filed.attachments[2].nodeType, qm::NodeType::knowledgePoint);
    EXPECT_EQ(filed.attachments[3].nodeType, qm::NodeType::knowledgePoint);
    EXPECT_EQ(filed.attachments[4].nodeId, QString());
    EXPECT_FALSE(filed.attachments[4].title.has_value());
}

TEST(CurationModelsTest, AMemberOfAnotherKindMakesTheQuestionUnreadable)
{
    for (const char* json :
         {R"({"stem":"no id"})", R"({"id":1})", R"({"id":"q","questionType":3})",
          R"({"id":"q","difficulty":false})", R"({"id":"q","attachments":{"nodeId":"m"}})",
          R"({"id":"q","attachments":["m1"]})", R"({"id":"q","attachments":[{"nodeId":5}]})",
          R"({"id":"q","attachments":[{"nodeType":1,"nodeId":"m"}]})"})
        EXPECT_THROW(curation(json), qm::QueueReadError) << json;
}

TEST(CurationModelsTest, APlaceWritesItsLevelAndIdButNeverItsTitle)
{
    const qm::Attachment place{qm::NodeType::subtopic, u"st-\"1\""_s, u"Speed"_s};
    EXPECT_EQ(place.toJson(), QByteArray(R"({"nodeType":"SUBTOPIC","nodeId":"st-\"1\""})"));
    EXPECT_EQ(qm::Attachment{}.toJson(), QByteArray(R"({"nodeType":"KNOWLEDGE_POINT","nodeId":""})"));
}

} // namespace

#pragma once
// The questions on a saved test's paper as the question chooser takes them, for the pages that
// open the chooser to edit an existing test.
//
//   CuratedTestDraft draft; ...; draft.chosen = qm::paperQuestions(detail);
#include "app/core/test_review/curated_test_draft.h"
#include "quillmere_api_client/model/test_detail.h"

#include <vector>

namespace qm {

// Every question of `test` that has an id, in paper order; none when the test lists none.
std::vector<ChosenQuestion> paperQuestions(const qm::api::TestDetail& test);

} // namespace qm

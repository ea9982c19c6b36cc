#pragma once
// The question card, the answer inputs and the question layouts, sections and passages.

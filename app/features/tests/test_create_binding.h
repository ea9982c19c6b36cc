#pragma once
// Test creation: choosing test questions, the creation form with daily options and question source, the composition composer.

#pragma once
// How the roster merges a row's days: a run of consecutive days that share one special text (an external exam or
// training, a personnel movement, a planned vacation) shows as one cell as wide as the run, from its first day. The
// whole texts are compared, so two different plans side by side stay two cells.
#include <string>
#include <vector>

// The width of each day's cell, in day order: the run's length on its first day, 0 on the days it takes in, and 1 on
// a day without a special text (empty text).
std::vector<int> larguraCelulas(const std::vector<std::string>& textosEspeciais);

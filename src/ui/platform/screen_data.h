// The data behind the screen in view, for the user to keep: the activity that draws figures from
// numbers (the Maxwell run's histograms, the van der Waals explorer's curves) names a writer of
// its numbers as CSV text while it runs, and thermo-script's `data`, the window's save key and
// the page's "Download data (CSV)" ask for that text without knowing which activity is up.
#pragma once

#include <functional>
#include <string>

namespace platform::data {

using CsvWriter = std::function<std::string()>;

// Set by an activity as it starts. It stays until another activity replaces it, so a run's data
// can still be had from the screens after it.
void SetCsvWriter(CsvWriter writer);
// Whether any activity has set a writer yet.
bool HasCsv();
// The CSV text of the last activity that set a writer; empty when there is none.
std::string CurrentCsv();

}  // namespace platform::data

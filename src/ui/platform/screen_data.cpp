/*
 * Holds one replaceable CSV writer and runs it at each request, storing no text.
 */
#include "ui/platform/screen_data.h"

#include <utility>

namespace platform::data {

namespace {

CsvWriter current_writer;

}  // namespace

void SetCsvWriter(CsvWriter writer) { current_writer = std::move(writer); }

bool HasCsv() { return static_cast<bool>(current_writer); }

// Calling an empty std::function would throw.
std::string CurrentCsv() { return current_writer ? current_writer() : std::string(); }

}  // namespace platform::data

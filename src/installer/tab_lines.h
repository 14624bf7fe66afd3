// tab_lines.h: the texts setup keeps beside an install (records, journals): a header line, then CR LF lines of fields split by tabs.
#pragma once

#include <functional>
#include <string>
#include <vector>

std::vector<std::string> TabFields(const std::string& line);

// A field with a tab or a line break would read back as other fields.
bool IsTabFieldWritable(const std::string& field);

// Hands read the fields of each line after the header, empty lines left out,
// and counts in *refused the lines it returns false for. A last line without
// its line break is read only when unfinishedLastLineCounts: a text appended
// line by line may have been cut off in the middle of one. False when the
// first line is not the header.
bool ReadTabLines(const std::string& text, const std::string& header, bool unfinishedLastLineCounts,
                  const std::function<bool(const std::vector<std::string>&)>& read, int* refused);

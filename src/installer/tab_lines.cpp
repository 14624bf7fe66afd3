// tab_lines.cpp: a header line, then lines of tab-split fields.
#include "installer/tab_lines.h"

std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool IsTabFieldWritable(const std::string& field) { return field.find_first_of("\t\r\n") == std::string::npos; }

bool ReadTabLines(const std::string& text, const std::string& header, bool unfinishedLastLineCounts,
                  const std::function<bool(const std::vector<std::string>&)>& read, int* refused) {
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      if (!unfinishedLastLineCounts) break;
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      if (line != header) return false;
      first = false;
      continue;
    }
    if (line.empty()) continue;
    if (!read(TabFields(line))) ++*refused;
  }
  return !first;
}

/*
 * Keeps the tree in two vectors indexed by key id, one of nodes and one of parent ids, which grow
 * together and never shrink. A path goes through split into levels, which walk and create follow
 * down by folded name. Removal marks a node dead and unlinks it from its parent, so ids held
 * elsewhere stay valid.
 */
#include "registry_model.h"

#include <utility>

namespace fuzz {

std::string folded(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

LONG split(const Name& path, std::vector<std::string>& levels) {
  levels.clear();
  if (!path || path->empty()) return ERROR_SUCCESS;
  const std::string& text = *path;
  // Past this check every level starts on a byte other than "\", so none is empty: "a\\b\" gives
  // "a" and "b".
  if (text.front() == '\\') return ERROR_BAD_PATHNAME;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    const std::string level = text.substr(start, end - start);
    if (level.size() > 255) return ERROR_INVALID_PARAMETER;
    levels.push_back(level);
    // A run of "\" is one separator, and those at the end leave nothing more.
    start = text.find_first_not_of('\\', end);
    if (start == std::string::npos) break;
  }
  return ERROR_SUCCESS;
}

std::optional<int> Model::walk(int from, const std::vector<std::string>& levels) {
  int at = from;
  for (const std::string& level : levels) {
    const auto found = node(at).children.find(folded(level));
    if (found == node(at).children.end()) return std::nullopt;
    at = found->second;
  }
  return at;
}

int Model::create(int from, const std::vector<std::string>& levels) {
  int at = from;
  for (const std::string& level : levels) {
    const std::string key = folded(level);
    const auto found = node(at).children.find(key);
    if (found != node(at).children.end()) {
      at = found->second;
      continue;
    }
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back({level, {}, {}, true});
    parents_.push_back(at);
    // Looks the parent up again by id, since push_back may have moved the nodes.
    node(at).children.emplace(key, id);
    at = id;
  }
  return at;
}

// Expects a key without children, as theirs are left untouched. The same name created again gets a
// new id, so the old id still reads as deleted.
void Model::remove(int id) {
  Node& gone = node(id);
  gone.alive = false;
  gone.values.clear();
  const int parent = parents_[static_cast<std::size_t>(id)];
  if (parent >= 0) node(parent).children.erase(folded(gone.name));
}

ModelValue* Model::find_value(int id, const std::string& name) {
  const std::string key = folded(name);
  for (ModelValue& value : node(id).values)
    if (folded(value.name) == key) return &value;
  return nullptr;
}

void Model::set_value(int id, const std::string& name, DWORD type, std::string data) {
  if (ModelValue* value = find_value(id, name)) {
    // Overwriting keeps the first spelling and place: "Ab" set again as "AB" stays one value named
    // "Ab".
    value->type = type;
    value->data = std::move(data);
    return;
  }
  node(id).values.push_back({name, type, std::move(data)});
}

}  // namespace fuzz

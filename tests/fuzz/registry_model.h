// A plain in-memory registry tree, the model the registry stand-in is
// checked against: what each call should answer, by the registry's rules,
// without a store.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

// A name as a call hands it over: no pointer at all, or the bytes up to
// the first zero byte.
using Name = std::optional<std::string>;

// ASCII letters upper-cased: the form in which names compare and order.
std::string folded(const std::string& name);

// The levels of a sub-key path, split at each run of "\"; runs at the end
// are ignored. Returns 0, ERROR_BAD_PATHNAME (a leading "\"), or
// ERROR_INVALID_PARAMETER (a level of more than 255 bytes), for the first
// level in the path that breaks a rule. NULL and "" name the key itself.
LONG split(const Name& path, std::vector<std::string>& levels);

struct ModelValue {
  std::string name;  // as first written
  DWORD type = 0;
  std::string data;
};

struct Node {
  std::string name;                     // as created
  std::map<std::string, int> children;  // by folded name, so in listing order
  std::vector<ModelValue> values;       // in the order first written
  bool alive = true;
};

class Model {
 public:
  // The tree starts as one key, id 0.
  explicit Model(std::string root_name) { nodes_.push_back({std::move(root_name), {}, {}, true}); }

  Node& node(int id) { return nodes_[static_cast<std::size_t>(id)]; }
  std::size_t size() const { return nodes_.size(); }

  // The key below `from`, or nothing when a level is missing.
  std::optional<int> walk(int from, const std::vector<std::string>& levels);

  // Finds or makes every level below `from`.
  int create(int from, const std::vector<std::string>& levels);

  void remove(int id);

  ModelValue* find_value(int id, const std::string& name);
  void set_value(int id, const std::string& name, DWORD type, std::string data);

  // The key's parent; -1 for the root.
  int parent(int id) const { return parents_[static_cast<std::size_t>(id)]; }

 private:
  std::vector<Node> nodes_;
  std::vector<int> parents_{-1};
};

}  // namespace fuzz

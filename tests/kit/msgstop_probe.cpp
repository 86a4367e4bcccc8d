// Calls MSGSTOP once with arguments described on the command line, then
// prints what it returned. Each argument is one of:
//   t=TEXT  i=INTEGER  f=FLOATING  d=YYYY-MM-DD  l=1|0  nil  omit
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "kit/msgstop.h"
#include "runtime/date.h"

namespace {

runtime::Argument parse(const std::string& described) {
  if (described == "omit") return runtime::omitted();
  if (described == "nil") return runtime::Value();
  const std::string body = described.substr(2);
  switch (described[0]) {
    case 't':
      return runtime::Value(body);
    case 'i':
      return runtime::Value(std::stoll(body));
    case 'f':
      return runtime::Value(std::stod(body));
    case 'd':
      return runtime::Value(*runtime::Date::from_ymd(std::stoi(body.substr(0, 4)), std::stoi(body.substr(5, 2)),
                                                     std::stoi(body.substr(8, 2))));
    case 'l':
      return runtime::Value(body == "1");
  }
  std::cerr << "unknown argument " << described << "\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<runtime::Argument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(parse(argv[i]));
  const runtime::Value result = MSGSTOP(runtime::Arguments(std::move(arguments)));
  std::cout << "returned " << result << "\n";
  return 0;
}

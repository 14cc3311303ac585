#include "host/cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <vector>

#include "host/cli/option_checks.h"
#include "host/cli/option_error.h"
#include "host/cli/option_table.h"
#include "host/cli/option_values.h"
#include "host/show/shown_name.h"

namespace qpwhost {

namespace {

// What getopt found wrong with an option, named as given: a value to an
// option that takes none, an abbreviation of several (with them all, as
// getopt lists them), or no option at all.
std::string UnknownOption(const std::string &given, int optopt,
                          const std::vector<struct option> &options) {
  const bool isLong = given.compare(0, 2, "--") == 0;
  if (!isLong) {
    return "unknown option -" + ShownName(std::string(1, static_cast<char>(optopt)));
  }
  const std::string name = given.substr(2, given.find('=') - 2);
  if (optopt != 0 && given.find('=') != std::string::npos) {
    return "--" + ShownName(name) + " takes no value (given as '" + ShownName(given) + "')";
  }
  std::string candidates;
  size_t count = 0;
  for (const struct option &o : options) {
    if (o.name != nullptr && !name.empty() &&
        std::string(o.name).compare(0, name.size(), name) == 0) {
      candidates += std::string(" '--") + o.name + "'";
      ++count;
    }
  }
  if (count > 1) {
    return "option '--" + ShownName(name) + "' is ambiguous; possibilities:" + candidates;
  }
  return "unknown option " + ShownName(given.substr(0, given.find('=')));
}

}  // namespace

bool ParseOptions(int argc, const char *const *argv, Options *o, std::string *error) {
  *o = Options{};
  // getopt_long permutes the array it is given: it gets a copy, after a
  // program name.
  std::vector<std::string> args(argv, argv + argc);
  std::string program = "qpwview";
  std::vector<char *> array{program.data()};
  for (std::string &a : args) {
    array.push_back(a.data());
  }
  array.push_back(nullptr);
  const int count = argc + 1;
  const std::vector<struct option> longOptions = LongOptions();
  opterr = 0;
  optind = 0;  // the scan starts anew
  for (;;) {
    const int id = getopt_long(count, array.data(), ":qvhrLj:", longOptions.data(), nullptr);
    if (id == -1) {
      break;
    }
    // On an error the scan has just stepped over the option as given.
    const std::string given = array[static_cast<size_t>(optind - 1)];
    const std::string name = given.substr(0, given.find('='));
    if (id == ':') {
      return Fail(error, ShownName(name) + " needs a value");
    }
    if (id == '?') {
      return Fail(error, UnknownOption(given, optopt, longOptions));
    }
    if (!ApplyOption(id, optarg != nullptr ? optarg : "", o, error)) {
      return false;
    }
  }
  for (int i = optind; i < count; ++i) {
    o->notebooks.push_back(array[static_cast<size_t>(i)]);
  }
  return CheckCombination(*o, error);
}

bool DrawsPictures(const Options &o) {
  return std::any_of(o.outputs.begin(), o.outputs.end(),
                     [](const FormOutput &out) { return out.form->draws; });
}

}  // namespace qpwhost

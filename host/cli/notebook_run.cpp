/*
 * Runs the program over all its inputs, from options to exit code. View lists the inputs, checks
 * them and their destinations, copies standard input if it is named, loads the library and only
 * then reads, so a refused command line costs no reading. Each input is handled by a pair of
 * steps: work reads it and keeps to its own Input, deliver passes its output on and updates the
 * shared worst code, totals and heading count. The manifest comes last, when the entries are
 * complete.
 */
#include "host/cli/notebook_run.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "host/cli/exit_status.h"
#include "host/cli/input.h"
#include "host/cli/job_runner.h"
#include "host/cli/manifest.h"
#include "host/cli/manifest_files.h"
#include "host/cli/notebook_outputs.h"
#include "host/cli/output_checks.h"
#include "host/cli/output_layout.h"
#include "host/cli/read_notebook.h"
#include "host/cli/standard_input.h"
#include "host/cli/stdout_lines.h"
#include "host/cli/tree_walk.h"
#include "host/library/filter_api.h"
#include "host/library/library_path.h"
#include "host/output/output_folder.h"
#include "host/output/removal.h"

namespace qpwhost {

namespace {

// Tries the paths in turn and stops at the first complete library. A library given by option is
// the only one tried, with no falling back on the defaults. When none will do, the reasons for all
// of them are said in one line.
int LoadLibrary(const Options &o, FilterApi *api) {
  std::vector<std::string> paths =
      o.library.empty() ? DefaultLibraryPaths(ProgramPath()) : std::vector<std::string>{o.library};
  std::string errors;
  for (const std::string &path : paths) {
    std::string error;
    if (LoadFilterLibrary(path.c_str(), api, &error)) {
      if (FilterApiComplete(*api)) {
        return kExitOk;
      }
      // Let go before the next path is tried, as api is filled again there.
      UnloadFilterLibrary(api);
      error = path + ": its entry table is incomplete";
    }
    errors += (errors.empty() ? "" : "; ") + error;
  }
  return Fail(kExitLibrary, "cannot load the filter library: " + errors);
}

// The inputs of the run, each with its folder in the output layout.
std::vector<Input> InputsOf(const Options &o, std::ostream &err) {
  WalkOptions walking;
  walking.recursive = o.recursive;
  walking.follow = o.follow;
  walking.include = o.include;
  walking.exclude = o.exclude;
  Walk walk = WalkInputs(o.notebooks, walking);
  if (!o.quiet) {
    for (const std::string &line : walk.passed) {
      Say(line, err);
    }
  }
  // Sized once: the manifest later holds pointers to the entries inside.
  std::vector<Input> inputs(walk.inputs.size());
  OutputLayout layout = StartLayout();
  for (size_t i = 0; i < inputs.size(); ++i) {
    Input &in = inputs[i];
    in.name = walk.inputs[i].path;
    in.found = walk.inputs[i].found;
    in.problem = walk.inputs[i].problem;
    // The layout is carried from one input to the next, so the folders are given out in input
    // order, before any splitting into parts or jobs.
    in.folder = PlaceNotebook(walk.inputs[i].relative, &layout);
  }
  return inputs;
}

// Why the run's inputs do not go with its options, or "".
std::string CheckInputs(const Options &o, size_t count) {
  if (count > 1 && std::string(o.form->name) == "html" && o.outputDir.empty() && !o.list &&
      !o.trace && !o.checkResume) {
    return "--format html makes the page of one notebook, and " + std::to_string(count) +
           " are given (--format json writes several, a line each)";
  }
  for (const FormOutput &output : o.outputs) {
    if (count > 1 && output.form->place == FormPlace::kFile && !FileFormFolder(output)) {
      return std::string(output.form->option) +
             " FILE takes one notebook (a folder, existing or ending in /, takes one a notebook)";
    }
  }
  return {};
}

// The outputs checked before anything is read: none replaces an input or
// another output (else a usage error), every file's folder is there and
// every folder replaced holds only what conversions write (else a file
// error). kExitOk, or the exit code with its line said.
int CheckOutputPlaces(const Options &o, const std::vector<Input> &inputs) {
  // Collects every place the run would replace, then checks in two rounds: clashes among the paths
  // first, then what stands on disk. Outputs to stdout and one-file forms aimed at a folder are
  // not collected.
  std::vector<Destination> destinations;
  std::vector<std::string> names;
  // A notebook's folder below an output folder that is not there yet is not
  // there either.
  const bool outputAbsent = !o.outputDir.empty() && Absent(o.outputDir);
  // Asked once for each form, not for each notebook; the index is that of o.outputs.
  std::vector<char> formAbsent;
  for (const FormOutput &output : o.outputs) {
    formAbsent.push_back(output.form->place == FormPlace::kFolder && Absent(output.path));
  }
  for (const Input &in : inputs) {
    names.push_back(in.name);
    if (!o.outputDir.empty()) {
      destinations.push_back({"--output", o.outputDir + "/" + in.folder, true, outputAbsent});
    }
    for (size_t k = 0; k < o.outputs.size(); ++k) {
      const FormOutput &output = o.outputs[k];
      const bool folder = output.form->place == FormPlace::kFolder;
      if (folder) {
        destinations.push_back(
            {output.form->option, output.path + "/" + in.folder, true, formAbsent[k] != 0});
      } else if (output.path != "-" && !FileFormFolder(output)) {
        destinations.push_back({output.form->option, output.path, false});
      }
    }
  }
  if (!o.report.empty()) {
    destinations.push_back({"--report", o.report, false});
  }
  if (std::string error = CheckDestinations(destinations, names); !error.empty()) {
    return Fail(kExitUsage, error);
  }
  for (const Destination &d : destinations) {
    if (d.absent) {
      continue;  // nothing there to be replaced
    }
    const std::string error =
        d.folder ? CheckReplaceable(d.path, ConversionFileName) : CheckFolderOf(d.path);
    if (!error.empty()) {
      return Fail(kExitFile, error);
    }
  }
  return kExitOk;
}

}  // namespace

int View(Options o) {
  std::vector<Input> inputs = InputsOf(o, std::cerr);
  if (const std::string error = CheckInputs(o, inputs.size()); !error.empty()) {
    Say(error + " (qpwview --help lists the options)");
    return kExitUsage;
  }
  if (const int code = CheckOutputPlaces(o, inputs); code != kExitOk) {
    return code;
  }
  // Stays open until all inputs are done, since in.fd is only borrowed from it.
  FILE *standardInput = nullptr;
  for (Input &in : inputs) {
    if (in.name == "-") {
      std::string error;
      standardInput = CopyStandardInput(o.maxInput, o.trace, &error);
      if (standardInput == nullptr) {
        return Fail(kExitFile, "-: " + error);
      }
      in.fd = fileno(standardInput);
    }
  }
  // hardware_concurrency may give 0 when the number is not known.
  if (o.jobs == 0) {
    o.jobs = std::max(1u, std::thread::hardware_concurrency());
  }
  const bool several = inputs.size() > 1;
  // One job means direct mode below, where the output goes straight to stdout and stderr instead
  // of through buffers.
  if (!several || o.trace || o.checkResume) {
    o.jobs = 1;
  }
  // An output folder asks for a manifest even without --report.
  const bool manifest = !o.report.empty() || !o.outputDir.empty();
  FilterApi api;
  int worst = LoadLibrary(o, &api);
  ManifestTotals totals;
  if (worst == kExitOk) {
    size_t headings = 0;
    const bool direct = o.jobs == 1;
    // Parts count from 1 and deal the inputs out in turn: part 2 of 3 takes indexes 1, 4, 7. The
    // index runs over all inputs, so parts given the same list do not overlap.
    auto ours = [&o](size_t i) { return o.partCount == 0 || i % o.partCount == o.part - 1; };
    auto work = [&](size_t i) {
      Input &in = inputs[i];
      if (!ours(i)) {
        return;
      }
      // Must be set before ViewOne, which gets the input with it.
      in.digest = manifest;
      if (direct) {
        in.code = ViewOne(o, &in, api, several, Streams{std::cout, std::cerr, &headings});
      } else {
        // The buffers belong to the Input because they outlive this call: deliver empties them
        // later, while the two streams end here and are flushed first.
        in.out = std::make_unique<SpillBuffer>();
        in.err = std::make_unique<SpillBuffer>();
        std::ostream out(in.out.get());
        std::ostream err(in.err.get());
        in.code = ViewOne(o, &in, api, several, Streams{out, err});
        out.flush();
        err.flush();
      }
      if (manifest) {
        // Hashes the input here only if the reading has not left a digest. Standard input has no
        // path of its own, so its copy is reached through the descriptor.
        if (!in.digested) {
          DigestInput(in.fd >= 0 ? "/dev/fd/" + std::to_string(in.fd) : in.name, &in.entry);
        }
        // Lists what is on disk, so it has to follow ViewOne.
        AccountOutputs(o, in, &in.entry);
        in.entry.folder = o.outputDir.empty() && o.outputs.empty() ? std::string() : in.folder;
        in.entry.exitCode = in.code;
      }
    };
    // Changes worst, totals and headings without a lock, so two calls must not overlap.
    auto deliver = [&](size_t i) {
      Input &in = inputs[i];
      if (!ours(i)) {
        return;
      }
      if (!direct) {
        // A buffered notebook cannot know while it is read whether one before it had a heading, so
        // what goes between them is added here. In direct mode ViewOne gets the count instead.
        if (in.headed && headings > 0) {
          std::cout << HeadingEnd(o);
        }
        in.out->CopyTo(std::cout);
        // Flushed before stderr is written, so a notebook's notes follow its output where both go
        // to one terminal.
        std::cout.flush();
        in.err->CopyTo(std::cerr);
        // Freed at once, so that delivered output does not pile up over a long run.
        in.out.reset();
        in.err.reset();
      }
      headings += in.headed ? 1 : 0;
      // A file passed over keeps its own code in the manifest but does not make the run fail.
      if (!in.entry.skipped) {
        worst = Worse(worst, in.code);
      }
      if (manifest) {
        AddToTotals(in.entry, &totals);
      }
    };
    RunInOrder(inputs.size(), o.jobs, 4 * size_t{o.jobs}, work, deliver);
  }
  if (standardInput != nullptr) {
    std::fclose(standardInput);
  }
  // Without a library nothing was read, and an existing manifest is left as it is.
  if (manifest && worst != kExitLibrary) {
    totals.exitCode = worst;
    std::vector<const ManifestEntry *> accounted;
    for (size_t i = 0; i < inputs.size(); ++i) {
      // The same choice as in ours: a part's manifest lists its own inputs only.
      if (o.partCount == 0 || i % o.partCount == o.part - 1) {
        accounted.push_back(&inputs[i].entry);
      }
    }
    std::vector<std::string> paths;
    // Parts sharing an output folder would replace each other's manifest there, each with its own
    // share, so a part writes one only where --report says.
    if (!o.outputDir.empty() && o.partCount == 0) {
      MakeFolders(o.outputDir);
      paths.push_back(o.outputDir + "/" + kManifestName);
    }
    if (!o.report.empty()) {
      paths.push_back(o.report);
    }
    for (const std::string &path : paths) {
      if (const std::string failure = WriteManifest(path, accounted, totals); !failure.empty()) {
        // Changes the code returned, not the one in the manifest, which was set before writing.
        // The other path is still tried.
        worst = Worse(worst, Fail(kExitFile, failure));
      }
    }
  }
  return worst;
}

}  // namespace qpwhost

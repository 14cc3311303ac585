#include "host/cli/notebook_outputs.h"

#include <sys/stat.h>

#include <thread>

#include "host/cli/manifest_files.h"
#include "host/output/removal.h"
#include "host/write/background_writer.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

// The notebook's own folder in `dir`, its parents made.
std::string DirectoryOf(const std::string &dir, const Input &in) {
  const std::string folder = dir + "/" + in.folder;
  MakeFolders(folder.substr(0, folder.rfind('/')));  // a failure shows at the folder's writer
  return folder;
}

// The file of a notebook under such a folder: DIR/FOLDER/NAME.FORM, NAME the
// folder's last part ("out/1990/sales/sales.xlsx").
std::string FileFormPath(const FormOutput &output, const Input &in) {
  const size_t slash = in.folder.rfind('/');
  std::string dir = output.path;
  while (dir.size() > 1 && dir.back() == '/') {
    dir.pop_back();
  }
  const std::string folder = DirectoryOf(dir, in);
  MakeFolders(folder);  // a failure shows as the file's
  return folder + "/" + (slash == std::string::npos ? in.folder : in.folder.substr(slash + 1)) +
         "." + output.form->name;
}

// Where a form's option writes for a notebook: its folder in DIR, its file
// in a folder, or the FILE as given.
std::string PathFor(const FormOutput &output, const Input &in) {
  if (output.form->place == FormPlace::kFolder) {
    return DirectoryOf(output.path, in);
  }
  return FileFormFolder(output) ? FileFormPath(output, in) : output.path;
}

// The folder that replaces `dir` at the end of the reading, one for every
// form that writes there.
OutputFolder *FolderOf(const std::string &dir, Outputs *out) {
  std::unique_ptr<OutputFolder> &folder = out->folders[dir];
  if (folder == nullptr) {
    folder = std::make_unique<OutputFolder>(dir, ConversionFileName);
  }
  return folder.get();
}

}  // namespace

bool FileFormFolder(const FormOutput &output) {
  struct stat info {};
  return output.form->place == FormPlace::kFile && output.path != "-" &&
         (output.path.back() == '/' ||
          (stat(output.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)));
}

std::string CommitOutputs(Outputs *out) {
  for (std::unique_ptr<OutputFile> &file : out->files) {
    if (std::string failure = file->Commit(); !failure.empty()) {
      return failure;
    }
  }
  for (auto &[dir, folder] : out->folders) {
    if (std::string failure = folder->Commit(); !failure.empty()) {
      return failure;
    }
  }
  return {};
}

// The processors are asked last: each asking reads a file of the system's.
bool ReadsOnThreads(const Options &o, bool several) {
  return !several && !DrawsPictures(o) && std::thread::hardware_concurrency() > 1;
}

void BuildOutputs(const Options &o, const Input &in, bool several, std::ostream &stdOut,
                  const std::vector<bool> *picked, Outputs *out) {
  auto add = [out](std::unique_ptr<Writer> w) {
    out->writers.push_back(w.get());
    out->owned.push_back(std::move(w));
  };
  if (o.trace) {
    add(MakeTraceWriter(stdOut));
    return;
  }
  FormSettings settings;
  settings.pngScale = o.pngScale;
  settings.xlsxGraphs = o.xlsxGraphs;
  bool stdoutTaken = false;
  for (const FormOutput &output : o.outputs) {
    const OutputForm &f = *output.form;
    if (f.place == FormPlace::kFolder) {
      add(f.folder(FolderOf(PathFor(output, in), out), settings));
    } else if (f.dashIsStdout && output.path == "-") {
      add(f.stream(stdOut, settings));
      stdoutTaken = true;
    } else {
      // Nothing is made before the library has taken the notebook.
      out->files.push_back(std::make_unique<OutputFile>(PathFor(output, in)));
      FormSettings file = settings;
      file.file = out->files.back().get();
      add(f.stream(file.file->stream(), file));
    }
  }
  if (!stdoutTaken) {
    add(o.outputDir.empty()
            ? o.form->stream(stdOut, settings)
            : o.form->folder(FolderOf(DirectoryOf(o.outputDir, in), out), settings));
    // A streamed form writes on a thread of its own while the reading goes on.
    Writer *form = out->writers.back();
    if (!form->NeedsMeasure() && !form->SeesCalls() && ReadsOnThreads(o, several)) {
      out->background = MakeBackgroundWriter({form});
      if (out->background != nullptr) {
        out->writers.back() = out->background.get();
      }
    }
  }
  if (picked != nullptr) {
    out->selection = std::make_unique<SectionSelection>(*picked, out->writers);
    out->writers.assign(1, out->selection.get());
  }
}

void AccountOutputs(const Options &o, const Input &in, ManifestEntry *e) {
  if (!o.outputDir.empty()) {
    AddFolderOutputs(o.outputDir + "/" + in.folder, &e->outputs);
  }
  for (const FormOutput &output : o.outputs) {
    if (output.form->place == FormPlace::kFolder) {
      AddFolderOutputs(output.path + "/" + in.folder, &e->outputs);
    } else if (output.path != "-") {
      AddFileOutput(FileFormFolder(output) ? FileFormPath(output, in) : output.path, &e->outputs);
    }
  }
}

}  // namespace qpwhost

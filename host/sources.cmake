# The host library's sources, for the native build (host/CMakeLists.txt) and
# the page's (web/CMakeLists.txt), each taking the groups it can build. A new
# host file is one line in its group here.
set(QPW_HOST_DIR ${CMAKE_CURRENT_LIST_DIR})

# Reading a notebook into the model, showing its values and the writers that
# need nothing but the C++ library: every build.
set(QPW_HOST_PORTABLE_SOURCES
    classify/file_check.cpp
    file/fd_file.cpp
    file/memory_file.cpp
    library/filter_api.cpp
    library/library_path.cpp
    model/drawing.cpp
    model/graph_description.cpp
    model/measure.cpp
    model/notebook_model.cpp
    model/notebook_read.cpp
    model/section_selection.cpp
    output/output_file.cpp
    output/output_folder.cpp
    output/removal.cpp
    output/terminal_output.cpp
    read/read_from.cpp
    read/read_status.cpp
    session/host_calls.cpp
    session/problems.cpp
    session/session.cpp
    show/code_page.cpp
    show/date_format.cpp
    show/decimal_digits.cpp
    show/escape.cpp
    show/raw_value.cpp
    show/shown_name.cpp
    show/value_format.cpp
    write/cell_json.cpp
    write/cells_writer.cpp
    write/csv_files_writer.cpp
    write/csv_writer.cpp
    write/forms.cpp
    write/graph_files_writer.cpp
    write/graph_json.cpp
    write/html_writer.cpp
    write/json_writer.cpp
    write/svg_geometry.cpp
    write/svg_output.cpp
    write/svg_style.cpp
    write/svg_writer.cpp
    write/text_writer.cpp
    write/writers.cpp
    write/xlsx_formats.cpp
    write/xlsx_names.cpp
    write/xlsx_text.cpp)

# The writers' own thread, the call trace and the resume check: the native
# build (the page reads in a worker of its own and has no trace).
set(QPW_HOST_NATIVE_SOURCES
    check/check_resume.cpp
    write/background_writer.cpp
    write/library_messages.cpp
    write/trace.cpp
    write/trace_writer.cpp)

# The PNG pictures, where librsvg and cairo are found.
set(QPW_HOST_PNG_SOURCES
    write/png_libraries.cpp
    write/png_output.cpp
    write/png_writer.cpp)

# The xlsx workbook (whose graphs are those pictures), where libxlsxwriter is
# found too.
set(QPW_HOST_XLSX_SOURCES
    write/xlsx_charts.cpp
    write/xlsx_exact_numbers.cpp
    write/xlsx_writer.cpp)

# In their place where their libraries are not found: writers that fail,
# saying so.
set(QPW_HOST_NO_PNG_SOURCES
    write/png_unbuilt.cpp)
set(QPW_HOST_NO_XLSX_SOURCES
    write/xlsx_unbuilt.cpp)

# The command line but its main(), which the tests link too.
set(QPW_CLI_SOURCES
    cli/address_space.cpp
    cli/exit_status.cpp
    cli/form_options.cpp
    cli/job_runner.cpp
    cli/manifest.cpp
    cli/manifest_files.cpp
    cli/named_json.cpp
    cli/notebook_finish.cpp
    cli/notebook_outputs.cpp
    cli/notebook_run.cpp
    cli/option_checks.cpp
    cli/option_table.cpp
    cli/option_values.cpp
    cli/options.cpp
    cli/output_checks.cpp
    cli/output_layout.cpp
    cli/read_notebook.cpp
    cli/safe_name.cpp
    cli/sha256.cpp
    cli/spill_buffer.cpp
    cli/standard_input.cpp
    cli/stdout_lines.cpp
    cli/tree_walk.cpp
    cli/usage_text.cpp)

# The headers installed for front ends elsewhere (under include/qpwhost/host,
# the umbrella qpwhost.h as include/qpwhost/qpwhost.h): qpwhost.h and all it
# includes.
set(QPW_HOST_PUBLIC_HEADERS
    classify/file_check.h
    library/filter_api.h
    library/library_path.h
    model/cells.h
    model/drawing.h
    model/graph_description.h
    model/notebook_read.h
    model/section_selection.h
    model/writer.h
    read/read_from.h
    read/read_status.h
    session/host_calls.h
    session/session.h
    show/code_page.h
    show/decimal_digits.h
    show/raw_value.h
    show/value_format.h
    write/forms.h
    write/writers.h)

foreach(group PORTABLE NATIVE PNG XLSX NO_PNG NO_XLSX)
  list(TRANSFORM QPW_HOST_${group}_SOURCES PREPEND ${QPW_HOST_DIR}/)
endforeach()
list(TRANSFORM QPW_CLI_SOURCES PREPEND ${QPW_HOST_DIR}/)

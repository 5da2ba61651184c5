"""Generator templates: one module per kind of output.

A template is a module of this package that defines

    OUTPUTS                   the files it writes, relative to the generated
                              root (known before it runs, so the build can
                              name them; a fixed number of parts when it
                              splits a long output)
    generate(data_dir, out_dir)
                              writes every file of OUTPUTS below out_dir,
                              reading what it needs from data_dir

and is registered by its module name in TEMPLATES below.  codegen/README.md
explains the function database API the templates use.
"""

TEMPLATES = [
    "extensions",
    "token_names",
    "interceptor",
    "function_table",
    "function_table_check",
    "loaders",
    "recording_interceptor",
    "opengl32",
    "opengl32_sweep",
    "tracer",
    "recorder",
    "error_checker",
    "checker_testing",
    "replay_harness",
]

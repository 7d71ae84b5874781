"""Where a generator writes and in what form.

Every generated file carries a "generated_by" key naming its generator, so a reader (and the
stale-content check) can tell it from a hand-written one. Files are written compactly: a list or
object that fits on one line stays on one line, so vectors, colours and small components read at a
glance and a diff shows the one value that changed."""
import json
import os
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
WIDTH = 110


def out_root():
    """The tree to write into: the first argument, else the repository itself."""
    return os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else REPO


def assets_dir():
    return os.path.join(out_root(), "assets")


def source(rel):
    """A hand-written asset a generator reads: always the repository's, whatever the output tree."""
    return os.path.join(REPO, "assets", rel)


def generator_name(script):
    return os.path.relpath(os.path.abspath(script), REPO).replace(os.sep, "/")


def dumps(value, indent=0, lead=0):
    """`indent` is the depth of the value's own lines, `lead` the width already used on its first line."""
    one = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (list, dict)) or not value or max(indent, lead) + len(one) <= WIDTH:
        return one
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(inner + dumps(v, indent + 2) for v in value) + "\n" + pad + "]"
    parts = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        parts.append(inner + key + dumps(v, indent + 2, indent + 2 + len(key)))
    return "{\n" + ",\n".join(parts) + "\n" + pad + "}"


def write(rel, data, script):
    """Writes assets/<rel> with the marker of the generator `script` (pass __file__)."""
    if not isinstance(data, dict):
        raise TypeError(f"{rel}: a generated file holds an object")
    marked = {"generated_by": generator_name(script)}
    marked.update((k, v) for k, v in data.items() if k != "generated_by")
    path = os.path.join(assets_dir(), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(marked))
        f.write("\n")

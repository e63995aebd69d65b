#!/usr/bin/env python3
"""The JSON Schemas in docs/schema stay in step with `stratum validate`.

The shipped designer files pass their schema, and every mutant of a shipped
field (a wrong type, a fraction, a value out of range) that the validator
refuses for its type or range is refused by the schema too.
Usage: SchemaTest.py STRATUM_EXE ASSETS_DIR SCHEMA_DIR
"""
import concurrent.futures
import copy
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import jsonschema

# The validator's rules about a value's own type or range (a bound that
# names another field is a rule across fields, which no schema states).
TYPE_OR_RANGE = re.compile(
    r"must be (a whole number|a number|a string|true or false|a colour|a point|an object|an array|"
    r"at least -?\d|at most -?\d|greater than -?\d)|must fit|must not be empty|must have at least|"
    r"must hold at most")


def leaves(value, path=""):
    """(path, value) of every leaf, arrays collapsed to their first element."""
    if isinstance(value, dict):
        for key, child in value.items():
            if key == "$schema":
                continue
            yield from leaves(child, f"{path}.{key}" if path else key)
    elif isinstance(value, list):
        if value and not isinstance(value[0], (int, float)) or (value and isinstance(value[0], bool)):
            yield from leaves(value[0], f"{path}[0]")
        else:
            yield path, value
    else:
        yield path, value


def set_at(document, path, new):
    parts = re.findall(r"[^.\[\]]+|\[\d+\]", path)
    node = document
    for part in parts[:-1]:
        node = node[int(part[1:-1])] if part.startswith("[") else node[part]
    last = parts[-1]
    if last.startswith("["):
        node[int(last[1:-1])] = new
    else:
        node[last] = new


def mutations(value):
    if isinstance(value, bool):
        return [1, "yes"]
    if isinstance(value, int):
        return ["3", 2.5, -1, value + 1000, 10**12]
    if isinstance(value, float):
        return ["x", -1.0, value + 1000.0, 1e12]
    if isinstance(value, str):
        return [5, ""]
    if isinstance(value, list):
        return ["x", [], value + [0]]
    return []


def main():
    exe, assets, schemas = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    game_schema = json.loads((schemas / "game.schema.json").read_text())
    level_schema = json.loads((schemas / "level.schema.json").read_text())
    failures = []

    files = {"game.json": game_schema}
    for level in sorted((assets / "levels").glob("*.json")):
        files[f"levels/{level.name}"] = level_schema
    for name, schema in files.items():
        document = json.loads((assets / name).read_text())
        for error in jsonschema.Draft202012Validator(schema).iter_errors(document):
            failures.append(f"shipped {name} fails its schema at {list(error.path)}: {error.message}")
        if "$schema" not in document:
            failures.append(f"shipped {name} names no $schema")

    # Mutants of game.json and of one level file (every level file shares one schema).
    cases = []
    for name in ("game.json", "levels/Meadow.json"):
        document = json.loads((assets / name).read_text())
        for path, value in leaves(document):
            for new in mutations(value):
                mutant = copy.deepcopy(document)
                set_at(mutant, path, new)
                cases.append((name, path, new, mutant))

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="stratum-schema-"))
    try:
        def run(index_case):
            index, (name, path, new, mutant) = index_case
            folder = scratch / str(index)
            shutil.copytree(assets, folder)
            (folder / name).write_text(json.dumps(mutant))
            result = subprocess.run([str(exe), "validate", str(folder)], capture_output=True, text=True)
            shutil.rmtree(folder)
            return index, result.returncode, result.stdout + result.stderr

        refused_for_type_or_range = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for index, code, output in pool.map(run, enumerate(cases)):
                name, path, new, mutant = cases[index]
                own = [line for line in output.splitlines()
                       if line.startswith("error: ") and f"{name}: {path}: " in line]
                if code == 0 or not any(TYPE_OR_RANGE.search(line) for line in own):
                    continue
                refused_for_type_or_range += 1
                schema = files[name]
                if jsonschema.Draft202012Validator(schema).is_valid(mutant):
                    failures.append(f"{name}: {path} = {json.dumps(new)}: the validator refuses it "
                                    f"({own[0]}) but the schema accepts it")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if refused_for_type_or_range < 100:
        failures.append(f"only {refused_for_type_or_range} mutants were refused for a type or range; "
                        "the mutants no longer reach the fields")
    for failure in failures:
        print(failure)
    print(f"{len(cases)} mutants, {refused_for_type_or_range} refused by the validator for a type or range")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

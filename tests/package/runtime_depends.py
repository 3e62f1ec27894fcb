"""Checks the shared libraries a running program has loaded against its package's Depends.

  runtime_depends.py DEPENDS PID [OPTIONAL...]
      DEPENDS is the package's Depends field, PID the running program. Every
      shared object mapped into the program, the plugins Qt loads at run time
      among them, must come from an installed package in reach of DEPENDS:
      named there, or depended on (Depends, Pre-Depends) by one in reach.
      OPTIONAL names packages whose libraries a library opens only when they
      are installed, working without them; they and what they reach count.
      Prints how many libraries came from how many packages; fails (status 1)
      naming each library that no such package holds.

Reads what dpkg says is installed (dpkg-query), so run it where the libraries
the program loaded are installed as packages.
"""
import re
import subprocess
import sys


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def relation_names(field):
    """The package names a Depends-style field names, every alternative included."""
    names = set()
    for alternative in re.split(r"[,|]", field):
        words = alternative.split()
        if words:
            names.add(words[0].split(":")[0])
    return names


def installed_packages():
    """Each installed package's dependencies, and who provides each virtual name."""
    listing = subprocess.run(
        ["dpkg-query", "-W", "-f", "${db:Status-Abbrev}\t${Package}\t${Provides}\t${Depends}, ${Pre-Depends}\n"],
        check=True, capture_output=True, text=True).stdout
    depends, providers = {}, {}
    for line in listing.splitlines():
        status, package, provides, needs = line.split("\t")
        if not status.startswith("ii"):
            continue
        depends[package] = relation_names(needs)
        for name in relation_names(provides) | {package}:
            providers.setdefault(name, set()).add(package)
    return depends, providers


def in_reach(names, depends, providers):
    """The installed packages that NAMES and their dependencies reach."""
    reached, pending = set(), list(names)
    while pending:
        for package in providers.get(pending.pop(), ()):
            if package not in reached:
                reached.add(package)
                pending.extend(depends[package])
    return reached


def loaded_libraries(pid):
    libraries = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(maxsplit=5)
            if len(fields) == 6 and re.search(r"\.so(\.[0-9]+)*$", fields[5].strip()):
                libraries.add(fields[5].strip())
    return sorted(libraries)


def owners(paths):
    """The packages that hold each path, also under its other name on a merged /usr."""
    def other_name(path):
        return path[4:] if path.startswith("/usr/") else "/usr" + path
    asked = paths + [other_name(path) for path in paths]
    found = subprocess.run(["dpkg-query", "-S", *asked], capture_output=True, text=True).stdout
    held = {}
    for line in found.splitlines():
        packages, _, path = line.partition(": ")
        if packages.startswith("diversion by"):
            continue
        for package in packages.split(", "):
            held.setdefault(path, set()).add(package.split(":")[0])
    return {path: held.get(path, set()) | held.get(other_name(path), set()) for path in paths}


def main():
    depends_field, pid, optional = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    depends, providers = installed_packages()
    reached = in_reach(relation_names(depends_field) | optional, depends, providers)
    libraries = loaded_libraries(pid)
    if not libraries:
        fail(f"process {pid} has no shared library mapped")
    held = owners(libraries)
    missing = [f"{path} ({', '.join(sorted(held[path])) or 'in no package'})"
               for path in libraries if not held[path] & reached]
    if missing:
        fail("loaded from packages out of reach of Depends: " + "; ".join(missing))
    packages = set().union(*held.values())
    print(f"{len(libraries)} libraries loaded, from {len(packages)} packages in reach of Depends"
          f"{' or of ' + ', '.join(sorted(optional)) if optional else ''}")


main()

"""Reads sway's tree (swaymsg -t get_tree) on stdin and prints the view of the
process whose id is the argument: its x, y, width and height on the output,
whether it floats, its app id and its title, separated by tabs. Prints nothing
while the process shows no view."""
import json
import sys


def views(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("pid") is not None:
            yield child
        yield from views(child)


pid = int(sys.argv[1])
for view in views(json.load(sys.stdin)):
    if view["pid"] == pid:
        rect = view["rect"]
        floating = "floating" if view["type"] == "floating_con" else "tiled"
        fields = [rect["x"], rect["y"], rect["width"], rect["height"], floating,
                  view.get("app_id") or "", view.get("name") or ""]
        print("\t".join(str(field) for field in fields))
        break

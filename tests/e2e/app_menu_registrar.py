"""A registrar of application menus on the session bus, as a desktop's global
menu runs one (KDE Plasma's global menu, Unity): it owns
com.canonical.AppMenu.Registrar, where Qt looks to decide whether a window's
menu bar goes to the desktop. Prints "ready" once it owns the name, then a
line "registered WINDOW PATH" for each window whose menu is handed to it and
"unregistered WINDOW" for each taken back.

Usage: app_menu_registrar.py
"""
import sys

from gi.repository import Gio, GLib

NAME = "com.canonical.AppMenu.Registrar"
INTERFACE = """
<node>
  <interface name="com.canonical.AppMenu.Registrar">
    <method name="RegisterWindow">
      <arg type="u" name="windowId" direction="in"/>
      <arg type="o" name="menuObjectPath" direction="in"/>
    </method>
    <method name="UnregisterWindow">
      <arg type="u" name="windowId" direction="in"/>
    </method>
    <method name="GetMenuForWindow">
      <arg type="u" name="windowId" direction="in"/>
      <arg type="s" name="service" direction="out"/>
      <arg type="o" name="menuObjectPath" direction="out"/>
    </method>
  </interface>
</node>
"""
menus = {}


def called(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterWindow":
        window, menu = parameters.unpack()
        menus[window] = (sender, menu)
        print(f"registered {window} {menu}", flush=True)
        invocation.return_value(None)
    elif method == "UnregisterWindow":
        window = parameters.unpack()[0]
        menus.pop(window, None)
        print(f"unregistered {window}", flush=True)
        invocation.return_value(None)
    else:
        sender, menu = menus.get(parameters.unpack()[0], ("", "/"))
        invocation.return_value(GLib.Variant("(so)", (sender, menu)))


def acquired(connection, name):
    print("ready", flush=True)


def lost(connection, name):
    sys.exit(f"could not own {name}")


def main():
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.register_object("/com/canonical/AppMenu/Registrar", node.interfaces[0], called)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, acquired, lost)
    GLib.MainLoop().run()


main()

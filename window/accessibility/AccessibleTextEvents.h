// The text boxes' accessibility events, with their positions in characters:
// Qt's text box tells of an edit in UTF-16 code units, which AT-SPI takes
// for characters (seen on Qt 6.4.2, not reported; no version gate).
// Built off Windows only: Qt's UI Automation bridge counts code units as Qt
// does, and tells of an edit with a bare TextChanged event, no position in it
// (qwindowsuiamainprovider.cpp's notifyTextChange, Qt 6.8.2).
#pragma once

// Installs, once, the handler of accessibility events that converts the
// program's text boxes' (TextBox) text events to characters, as
// AccessibleTextBox answers, before Qt hands them on to its AT-SPI bridge or
// to the handler installed before it. Every other event passes unchanged.
//
// Qt's text box reports an edit with its position in UTF-16 code units, and
// the bridge sends that position on as AT-SPI's offset, which counts
// characters (not reported; seen on Qt 6.4.2, and so do the bridge's sources
// of 6.6 and 6.11, hence no version gate). The length of inserted text is the
// one thing the bridge counts itself, in code units; an insertion with
// characters beyond U+FFFF keeps that count. qtsOwnTextEventsStillCountCodeUnits
// (tests/window/accessible_text_events_test.cpp) fails once a Qt release
// tells of edits in characters, and this can go.
void InstallTextEventConversion();
